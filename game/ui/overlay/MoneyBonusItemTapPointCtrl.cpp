/*
 * Lays an invisible tap area over a money-bonus box and pays courage points when it is tapped.
 * Create builds the object and hands it to SetData, which ties it to the box and subscribes to the
 * camera's pan event, so the area is placed again whenever the scene pans. A tap checks that the
 * box is still the same live one, kills it and adds the bonus to the director's points. OnDestroy
 * ends the subscription.
 */
#include "game/ui/overlay/MoneyBonusItemTapPointCtrl.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiImage.h"
#include "game/battle/director/SceneController.h"
#include "game/battle/stage/CameraController.h"
#include "game/battle/units/SceneItemBaseCtrl.h"
#include "game/battle/units/SceneItemUIHelperCtrl.h"
#include "game/data/Items.h"
#include "game/data/ResourceItemData.h"
#include "game/sound/SoundController.h"
#include "game/ui/overlay/OverlayTapPlacement.h"

using namespace engine;

namespace {
constexpr Color kCourageColor{1.f, 0.85f, 0.25f, 1.f};
}

MoneyBonusItemTapPointCtrl* MoneyBonusItemTapPointCtrl::Create(engine::RectTransform& middle, SceneItemBaseCtrl& box) {
    GameObject* object = GameObject::Create(kTemplate, middle.gameObject());
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->sizeDelta = {90, 90};
    object->AddComponent<UiImage>()->color = Color{1, 1, 1, 0};  // takes the tap, shows nothing
    auto* point = object->AddComponent<MoneyBonusItemTapPointCtrl>();
    point->RectTransform = rect;
    point->SetData(box);
    return point;
}

// Remembers the box together with its use serial, so that a reused object can be told apart at tap
// time. The token check keeps a second call from subscribing twice, and the area is placed at once
// instead of waiting for the first pan.
void MoneyBonusItemTapPointCtrl::SetData(SceneItemBaseCtrl& parent) {
    if (!RectTransform) RectTransform = gameObject()->GetComponent<engine::RectTransform>();
    _parent = &parent;
    _parentSerial = parent.useSerial();
    if (CameraController* camera = CameraController::instance; camera && !_panToken)
        _panToken = camera->OnUpdateScenePan.Add([this] { OnUpdateScenePan(); });
    OnUpdateScenePan();
}

void MoneyBonusItemTapPointCtrl::OnUpdateScenePan() {
    SceneItemBaseCtrl* box = _parent.Get();
    // Hidden areas are not moved, and a box that is gone leaves the area where it was.
    if (!box || !RectTransform || !gameObject()->activeInHierarchy()) return;
    OverlayTapPlacement::Place(*RectTransform, box->transform().position());
}

void MoneyBonusItemTapPointCtrl::OnClickThis() {
    SceneItemBaseCtrl* box = _parent.Get();
    // A box already taken (or its object serving another unit) grants nothing.
    if (!box || box->useSerial() != _parentSerial || box->isDestroyed || !box->IsLive()) return;
    box->Kill();
    // Without an Items instance the bonus is 0; the box is still killed and the sound still plays.
    const int bonus = Items::instance ? Items::instance->moneyBonusThresholdLimit : 0;
    if (box->UIHelper)
        box->UIHelper->ShowRaisingText(std::to_string(bonus), kCourageColor, "courage_points_icon", 2, true);
    if (SceneController* director = SceneController::instance) {
        const Data::ResourceItemData* courage =
            Items::instance ? Items::instance->GetResourceItem(SceneController::kCourage) : nullptr;
        // The record's maximum caps the total: 90 points plus a bonus of 25 with a maximum of 100
        // gives 100. Without a record the limit becomes the sum itself, 115, so the whole bonus is
        // kept.
        const int max = courage ? courage->max : director->currentCouragePoints() + bonus;
        director->SetCurrentCouragePoints(std::clamp(director->currentCouragePoints() + bonus, 0, max));
    }
    if (SoundController::instance) SoundController::instance->PlaySoundEffect("cashbox_pickup", false, 0.7f);
}

// The pan callback captures this object, so it must be removed before the object goes. A zero
// token means there is no subscription, and a camera that is already gone needs no removal.
void MoneyBonusItemTapPointCtrl::OnDestroy() {
    if (CameraController* camera = CameraController::instance; camera && _panToken)
        camera->OnUpdateScenePan.Remove(_panToken);
    _panToken = 0;
}
