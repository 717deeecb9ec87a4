#pragma once
// The receiver's table: what each received message name does, and from whom
// and when it is taken. A message that fails its check is refused (false)
// and changes nothing.
#include <functional>
#include <map>
#include <string>

#include "game/multiplayer/MultiplayerController.h"

class MultiplayerEventHelperCtrl {
public:
    using Json = MultiplayerController::Json;
    using Sender = MultiplayerController::Sender;
    // Returns false, with `why` set, to refuse the message.
    using Handler = std::function<bool(MultiplayerController& mc, const Json& data, Sender sender, std::string& why)>;

    MultiplayerEventHelperCtrl();

    // Runs the handler of `actionName`; false (with `why`) when there is none
    // or it refused the message.
    bool Dispatch(MultiplayerController& mc, const std::string& actionName, const Json& data, Sender sender,
                  std::string& why) const;
    bool Knows(const std::string& actionName) const { return _handlers.count(actionName) != 0; }

private:
    std::map<std::string, Handler> _handlers;
};
