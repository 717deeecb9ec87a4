/*
 * Applies a unit's state to the parts of its template: sprites, gun, extra objects and armature.
 * Awake notes how the template looked when made, and Init, run for each use, finds the unit,
 * restores that look, enters idle and colours the skin. A death changes parts that later states do
 * not change back, so a reused template depends on that restore. The sorting order, mask and gun
 * direction are set by separate calls and are not touched by Init.
 */
#include "game/render/SceneItemPrefabCtrl.h"

#include <cmath>

#include "engine/anim/Armature.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battle/units/SceneItemBaseCtrl.h"
#include "game/data/SceneItemData.h"
#include "game/render/PresentationPick.h"
#include "game/render/SpriteChangerCtrl.h"
#include "game/storage/LocalStore.h"

using engine::Vector3;

namespace {
constexpr int kSniperTower = 90, kMgTower = 115;
}

// Must run before the first Init, because _RestoreLook writes these values back without checking
// that they were taken.
void SceneItemPrefabCtrl::Awake() {
    if (MainSprite) _mainSpriteAtCreation = MainSprite->sprite;
    if (Gun) _gunShownAtCreation = Gun->activeSelf();
    if (Armature) _armatureActiveAtCreation = Armature->gameObject()->activeSelf();
}

void SceneItemPrefabCtrl::_FindParent() { _parent = gameObject()->GetComponentInParent<SceneItemBaseCtrl>(); }

// ExtraObjects are left out because SetState shows or hides them on every call.
void SceneItemPrefabCtrl::_RestoreLook() {
    if (MainSprite) MainSprite->sprite = _mainSpriteAtCreation;
    if (Gun) Gun->SetActive(_gunShownAtCreation);
    if (Armature) Armature->gameObject()->SetActive(_armatureActiveAtCreation);
}

void SceneItemPrefabCtrl::Init() {
    _FindParent();
    // An armature hidden by an earlier death must be active again before SetState, which plays
    // nothing on a hidden one.
    _RestoreLook();
    SetState(Data::State::IDLE);
    RefreshSkin();
}

engine::Color SceneItemPrefabCtrl::SkinColor(int index) {
    switch (Data::SkinColor(index)) {
        case Data::SkinColor::YELLOW: return engine::Color::Rgba8(236, 214, 120);
        case Data::SkinColor::RED: return engine::Color::Rgba8(214, 120, 110);
        case Data::SkinColor::BLUE: return engine::Color::Rgba8(130, 160, 220);
        default: return engine::Color::White();
    }
}

void SceneItemPrefabCtrl::RefreshSkin() {
    // Without a store the skin keeps its present colour.
    if (!skin || !LocalStore::instance) return;
    skin->color = SkinColor(LocalStore::instance->GetSelectedSkin());
}

void SceneItemPrefabCtrl::SetState(Data::State state) {
    _currentState = state;
    const bool destroyed = state == Data::State::DESTROYED;
    if (destroyed) {
        if (MainSprite && DestroyedStateSprite) MainSprite->sprite = DestroyedStateSprite;
        if (Gun) Gun->SetActive(false);
    }
    for (auto* o : ExtraObjects)
        if (o) o->SetActive(!destroyed);
    // Besides an armature hidden by a death, this covers a template made with its armature
    // switched off. Sprite, gun and extra objects are already handled above.
    if (Armature && !Armature->gameObject()->activeSelf()) return;
    if (Armature && Armature->hasSkeleton()) {
        switch (state) {
            case Data::State::ENTRY: Armature->Play("Entry", 0); break;
            case Data::State::IDLE: Armature->Play("Idle", 0); break;
            case Data::State::WALK: Armature->Play("Run", 0); break;
            case Data::State::SHAKE: Armature->Play("Shake", 0); break;
            case Data::State::ATTACK: Armature->Play("Attack", 1); break;
            case Data::State::DESTROYED: {
                // An animation made for destruction wins over the two falls. Otherwise the fall is
                // picked from the unit's id, its use and a counter, so the same unit with the same
                // history falls the same way; without a parent it is "FallBack".
                if (Armature->animation().HasAnimation("Destroy")) Armature->Play("Destroy", 0);
                else
                    Armature->Play(
                        _fallAnimations[size_t(
                            _parent ? PresentationPick(_parent->instanceId, _parent->useSerial(), _picks, 2) : 0)],
                        1);
                const int id = _parent && _parent->itemData ? _parent->itemData->itemId : -1;
                // For these two items the armature vanishes at once, leaving the destroyed sprite,
                // if one is set, to show the remains.
                if (id == kMgTower || id == kSniperTower) Armature->gameObject()->SetActive(false);
                break;
            }
            default: break;
        }
    }
    if (DeadStateParticleInstantiatePosition && _parent)
        _parent->DeadStateParticleInstantiatePosition =
            engine::Ref<engine::GameObject>(DeadStateParticleInstantiatePosition);
}

void SceneItemPrefabCtrl::WearMask(bool isTrue) {
    if (Mask) Mask->SetActive(isTrue);
}

void SceneItemPrefabCtrl::SetSortingOrder(int sortingOrder) {
    _sortingOrder = sortingOrder;
    auto& t = transform();
    const auto p = t.localPosition();
    // Only depth changes: an order of 250 gives a local z of 0.25, while x and y stay.
    t.SetLocalPosition({p.x, p.y, float(sortingOrder) / 1000.f});
}

void SceneItemPrefabCtrl::ChangeSprites(int spriteIndex) {
    std::vector<SpriteChangerCtrl*> changers;
    gameObject()->GetComponentsInChildren<SpriteChangerCtrl>(changers, true);
    for (auto* c : changers) c->ChangeSprite(spriteIndex);
}

// Turns the gun about z only, from the positions at the time of the call, so a moving target needs
// repeated calls.
void SceneItemPrefabCtrl::SetGunTarget(engine::GameObject* target) {
    if (!Gun || !target) return;
    const Vector3 g = Gun->transform().position(), t = target->transform().position();
    const float dx = g.x - t.x, dy = g.y - t.y;
    // The template's right direction follows its mirroring.
    const float rx = transform().lossyScale().x < 0 ? -1.f : 1.f;
    // Signed angle from (gun - target) to the right direction, about (0, 0, -1).
    const float from = std::atan2(dy, dx), to = std::atan2(0.f, rx);
    // The vector runs from target to gun, so an unmirrored gun at rest points left. For a gun at
    // (0, 0) and a target at (-3, -3) it is (3, 3): from is 45 degrees, to is 0, a is -45 and the
    // gun turns by 45, down and to the left.
    float a = (to - from) * engine::math::kRad2Deg;
    while (a > 180) a -= 360;
    while (a < -180) a += 360;
    Gun->transform().SetLocalRotationZ(-a);
}

Vector3 SceneItemPrefabCtrl::GetGunPointPosition() const {
    // A template without a gun point answers with its own position.
    return GunPoint ? GunPoint->transform().position() : transform().position();
}
