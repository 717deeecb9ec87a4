#pragma once
// The LOCAL_WIFI side of a session: one host or one client scene object.
#include <string>

#include "engine/core/Object.h"

namespace engine {
class GameObject;
}
class LocalServerObjectCtrl;
class LocalClientObjectCtrl;

class MC_LocalHelperCtrl {
public:
    bool isServer = false;
    const std::string serverId = "1";
    const std::string clientId = "2";
    engine::Ref<LocalServerObjectCtrl> _serverObject;
    engine::Ref<LocalClientObjectCtrl> _clientObject;

    // Replaces an earlier host or client by a new "_ServerController" or
    // "_ClientController" object.
    void CreateQuickGame(bool isServer);
    void DestroyQuickGame();
    void SendMessage(const std::string& text, bool isReliable);
    void Pump();
    const std::string& ownId() const { return isServer ? serverId : clientId; }
    const std::string& peerId() const { return isServer ? clientId : serverId; }
};
