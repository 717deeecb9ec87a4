/*
 * Turns battle events into JSON actions and hands them to the multiplayer hooks. The specialised
 * emitters each build an object that carries the local player's id, then pass it to
 * EmitRoomAction, which wraps it and emits it as a "roomAction" event. The constructor subscribes
 * to incoming actions and keeps the token that Release later gives back.
 */
#include "game/battle/stage/StageMultiplayerHelperCtrl.h"

#include <nlohmann/json.hpp>

#include "game/battle/director/BattleHooks.h"
#include "game/battle/director/SceneController.h"
#include "game/battle/units/SceneItemBaseCtrl.h"
#include "game/battle/units/SceneItemPresentation.h"
#include "game/data/SceneItemData.h"

StageMultiplayerHelperCtrl::StageMultiplayerHelperCtrl(std::string room, Data::UserData user, Data::UserData opponent)
    : _room(std::move(room)), _user(std::move(user)), _opponent(std::move(opponent)) {
    const BattleHooks& hooks = BattleHooks::Get();
    // The handler captures this, so it has to be removed before the object dies; the destructor
    // sees to that through Release. With no hook set the token stays 0, which stands for "not
    // subscribed".
    if (hooks.multiplayerAddRoomActionHandler)
        _handlerToken = hooks.multiplayerAddRoomActionHandler([this](const Json& data) { _OnRoomAction(data); });
}

StageMultiplayerHelperCtrl::~StageMultiplayerHelperCtrl() { Release(); }

void StageMultiplayerHelperCtrl::Release() {
    // Makes a second call harmless: the stage may release early and the destructor then finds
    // nothing to do.
    if (_handlerToken == 0) return;
    CallHook(BattleHooks::Get().multiplayerRemoveRoomActionHandler, _handlerToken);
    _handlerToken = 0;
}

// Room actions of the peer change nothing on this side's stage.
void StageMultiplayerHelperCtrl::_OnRoomAction(const Json&) {}

void StageMultiplayerHelperCtrl::EmitRoomAction(const std::string& actionName, const Json& data) {
    Json action = Json::object();
    action["actionName"] = actionName;
    action["data"] = data;
    CallHook(BattleHooks::Get().multiplayerEmitEvent, std::string("roomAction"), action, true);
}

void StageMultiplayerHelperCtrl::EmitRoomActionForDropUnit(const SceneItemBaseCtrl& unit) {
    EmitRoomActionForDropUnit(unit, 999, 999);
}

void StageMultiplayerHelperCtrl::EmitRoomActionForDropUnit(const SceneItemBaseCtrl& unit, float posX, float posY) {
    Json data = Json::object();
    data["userId"] = _user.id;
    data["instanceId"] = unit.instanceId;
    // A unit without item data is sent with an itemId of -1.
    data["itemId"] = unit.itemData ? unit.itemData->itemId : -1;
    data["randomParameter"] = unit.randomParameter;
    data["randomPosX"] = unit.RenderHelper ? unit.RenderHelper->randomPosX : 0.f;
    data["randomPosY"] = unit.RenderHelper ? unit.RenderHelper->randomPosY : 0.f;
    data["useMask"] = SceneController::instance && SceneController::instance->isMaskActivatedUser;
    // One coordinate of 999 is enough to leave out both, so the peer gets a full position or none.
    if (posX != 999 && posY != 999) {
        data["posX"] = posX;
        data["posY"] = posY;
    }
    EmitRoomAction("dropUnit", data);
}

void StageMultiplayerHelperCtrl::EmitRoomActionForUseMask() {
    Json data = Json::object();
    data["userId"] = _user.id;
    EmitRoomAction("activateMask", data);
}

void StageMultiplayerHelperCtrl::EmitRoomActionForDeactivateMask() {
    Json data = Json::object();
    data["userId"] = _user.id;
    EmitRoomAction("deactivateMask", data);
}

void StageMultiplayerHelperCtrl::EmitRoomActionForUnitEvents(const std::string& instanceId,
                                                             const std::string& actionName, const Json* extra) {
    Json data = Json::object();
    data["userId"] = _user.id;
    data["instanceId"] = instanceId;
    if (extra) data["data"] = *extra;
    EmitRoomAction(actionName, data);
}
