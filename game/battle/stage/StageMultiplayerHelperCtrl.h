#pragma once
// The stage's side of a multiplayer battle: the two players and the room
// actions the battle sends to the peer ("dropUnit", "activateMask",
// "deactivateMask", "unitKilled"). The session (MultiplayerController) is
// reached through the battle hooks; without it nothing is sent or heard.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "game/data/UserData.h"

class SceneItemBaseCtrl;

class StageMultiplayerHelperCtrl {
public:
    using Json = nlohmann::ordered_json;

    StageMultiplayerHelperCtrl(std::string room, Data::UserData user, Data::UserData opponent);
    ~StageMultiplayerHelperCtrl();
    StageMultiplayerHelperCtrl(const StageMultiplayerHelperCtrl&) = delete;
    StageMultiplayerHelperCtrl& operator=(const StageMultiplayerHelperCtrl&) = delete;

    // Leaves the session's room actions (the stage calls it when it goes; also the destructor).
    void Release();

    void EmitRoomAction(const std::string& actionName, const Json& data);
    // A position of 999 is no position: "posX" and "posY" are left out.
    void EmitRoomActionForDropUnit(const SceneItemBaseCtrl& unit);
    void EmitRoomActionForDropUnit(const SceneItemBaseCtrl& unit, float posX, float posY);
    void EmitRoomActionForUseMask();
    void EmitRoomActionForDeactivateMask();
    // `data`, when given, joins the action's object as "data".
    void EmitRoomActionForUnitEvents(const std::string& instanceId, const std::string& actionName, const Json* data);

    const std::string& room() const { return _room; }
    const Data::UserData& user() const { return _user; }
    const Data::UserData& opponent() const { return _opponent; }

private:
    void _OnRoomAction(const Json& data);

    std::string _room;
    Data::UserData _user, _opponent;
    int _handlerToken = 0;
};
