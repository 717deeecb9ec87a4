/*
 * Plays the animations of one atlas on a quad by moving its texture coordinates. SetData loads the
 * sets, SetState picks an animation for a battle state, Play selects the set and start time, and
 * LateUpdate turns the elapsed time into a frame for SetFrame, which also moves the mask and the
 * points. Frame -1 asks for a fresh start and -2 marks that nothing of the set is shown yet.
 * SetData has to succeed before Play finds anything.
 */
#include "game/render/SceneItemSpriteCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Tween.h"
#include "engine/render/Animator.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/director/SceneController.h"
#include "game/battle/units/SceneItemBaseCtrl.h"
#include "game/render/Atlas.h"

using engine::Vector3;

namespace {
double Now() { return engine::Time::time(); }
}  // namespace

void SceneItemSpriteCtrl::Awake() { CreateRenderPlane(); }

void SceneItemSpriteCtrl::Init() {
    // A pooled renderer may come back faded, pulled aside or tinted.
    _ResetLook();
    // Without clearing the name, Play would take the idle animation of the last use for the one
    // asked for and return at once. The parent is looked up before SetState, which hands it the
    // head point.
    _currentAnimation.clear();
    _currentSpriteSet = -1;
    _currentFrame = -1;
    _parent = _FindParent();
    if (Mask) Mask->SetActive(false);
    SetState(Data::State::IDLE);
}

void SceneItemSpriteCtrl::Unload() {
    _ResetLook();
    _parent = nullptr;
}

const SpriteSet* SceneItemSpriteCtrl::currentSpriteSet() const {
    if (_currentSpriteSet < 0 || size_t(_currentSpriteSet) >= spriteGroup.spriteSets.size()) return nullptr;
    return &spriteGroup.spriteSets[size_t(_currentSpriteSet)];
}

// When two sets have the same name, the later one wins.
void SceneItemSpriteCtrl::_BuildMap() {
    _animationToSpriteSetMap.clear();
    for (size_t i = 0; i < spriteGroup.spriteSets.size(); ++i)
        _animationToSpriteSetMap[spriteGroup.spriteSets[i].name] = int(i);
}

bool SceneItemSpriteCtrl::SetData(const nlohmann::ordered_json& data) {
    // The data is read into a local atlas and moved over only when it is accepted, so a refused
    // sheet leaves the present one playing.
    Atlas atlas;
    std::string error;
    if (!Atlas::FromJson(data, atlas, &error)) {
        engine::Log::Error("Sprite sheet \"" +
                           (data.is_object() && data.contains("name") && data["name"].is_string()
                                ? data["name"].get<std::string>()
                                : std::string("?")) +
                           "\" refused: " + error);
        return false;
    }
    itemName = atlas.name;
    spriteGroup = std::move(atlas.spriteGroup);
    animations.clear();
    for (const auto& s : spriteGroup.spriteSets) animations.push_back(s.name);
    if (!meshRenderer) CreateRenderPlane();
    meshRenderer->material = material;
    _BuildMap();
    // The old index belongs to the replaced sets; until the next Play there is no current set and
    // LateUpdate does nothing.
    _currentAnimation.clear();
    _currentSpriteSet = -1;
    _currentFrame = -1;
    return true;
}

// Play count 0 loops, 1 plays through once and rests. Idle and run start on a random frame, so
// units side by side do not move in step. A repeated ATTACK does not restart the animation,
// because Play ignores the name it already plays.
void SceneItemSpriteCtrl::SetState(Data::State state) {
    _currentState = state;
    if (Gun) Gun->SetActive(state != Data::State::WALK && state != Data::State::DESTROYED);
    std::string trigger;
    switch (state) {
        case Data::State::ENTRY: Play("Entry", 0, false), trigger = "Entry"; break;
        case Data::State::IDLE: Play("Idle", 0, true), trigger = "Idle"; break;
        case Data::State::WALK: Play("Run", 0, true), trigger = "Run"; break;
        case Data::State::ATTACK: Play("Attack", 1, false), trigger = "Attack"; break;
        case Data::State::DESTROYED: {
            if (Mask) Mask->SetActive(false);
            const bool boss =
                SceneController::instance && SceneController::instance->currentMissionType == Data::MissionType::BOSSES;
            trigger = boss ? "FallBack" : _fallAnimations[_Pick(2)];
            Play(trigger, 1, false);
            break;
        }
        default: break;
    }
    // The unit's death effect thus appears at the head of the frame shown; the render helper
    // clears the ref in Unload.
    if (HeadPoint && _parent)
        _parent->DeadStateParticleInstantiatePosition = engine::Ref<engine::GameObject>(HeadPoint);
    if (Animator) Animator->SetTrigger(trigger);
}

void SceneItemSpriteCtrl::Play(const std::string& requested, int playTimes, bool startRandomFrame) {
    if (requested == _currentAnimation) return;
    if (_animationToSpriteSetMap.empty()) _BuildMap();
    std::string animation = requested;
    // An atlas may have just one of the two falls, which then stands in for the other.
    if (animation == "FallFront" && !_animationToSpriteSetMap.count("FallFront")) animation = "FallBack";
    else if (animation == "FallBack" && !_animationToSpriteSetMap.count("FallBack")) animation = "FallFront";
    _playTimes = playTimes;
    auto it = _animationToSpriteSetMap.find(animation);
    if (it == _animationToSpriteSetMap.end()) return;
    _currentAnimation = requested;
    _UseSet(it->second);
    _playStartTime = Now();
    const SpriteSet& set = spriteGroup.spriteSets[size_t(it->second)];
    if (startRandomFrame && set.frames > 1) {
        const int frame = _Pick(set.frames);
        // Later steps go on from this frame.
        _playStartTime = Now() - (set.fps > 0 ? double(frame) / double(set.fps) : 0.0);
        _currentPlayTimes = 0;
        _currentFrame = -2;  // anything but the frame to show
        SetFrame(frame);
    } else {
        SetFrame(-1);
    }
}

// Sizes and places the quad at 100 pixels a unit, so the cut-out block lies where it was in the
// full frame. With originalWidth 100, posX 20 and width 40 the quad is 0.4 wide and its centre is
// at (20 + 20 - 50) / 100 = -0.1.
void SceneItemSpriteCtrl::_UseSet(int index) {
    _currentSpriteSet = index;
    _currentFrame = -2;
    const SpriteSet& s = spriteGroup.spriteSets[size_t(index)];
    if (renderPlane) {
        renderPlane->transform().SetLocalScale({float(s.width) / 100.f, float(s.height) / 100.f, 1});
        renderPlane->transform().SetLocalPosition(
            {(float(s.posX) + float(s.width) / 2 - float(s.originalWidth) / 2) / 100.f,
             (float(s.posY) + float(s.height) / 2 - float(s.originalHeight) / 2) / 100.f, 0});
    }
    _textureRectStartPos = {s.rect.x, s.rect.y};
}

void SceneItemSpriteCtrl::SetFrame(int frame) {
    const SpriteSet* set = currentSpriteSet();
    if (!set || frame == _currentFrame) return;
    if (frame == -1) {
        _currentPlayTimes = 0;
        _currentFrame = -1;
        frame = 0;
    } else if (frame < _currentFrame) {
        ++_currentPlayTimes;
    }
    if (_playTimes > 0 && _currentPlayTimes >= _playTimes) return;  // rests on its last frame
    if (frame < 0 || frame >= set->frames) return;
    const float cw = set->rect.width / float(set->rows), ch = set->rect.height / float(set->columns);
    const int c = frame % set->rows, l = set->columns - 1 - frame / set->rows;
    const float u = cw * float(c) + _textureRectStartPos.x, v = ch * float(l) + _textureRectStartPos.y;
    // The cell holds the block with its margin all round: show the block only,
    // so the quad (sized to the block) draws it at its own size.
    const float sheetW = float(set->rows * (set->width + 2 * set->spacing));
    const float sheetH = float(set->columns * (set->height + 2 * set->spacing));
    // The margin as a share of the atlas: with spacing 1, width 30 and 4 cells across, the sheet
    // is 128 pixels wide and iu is 1/128 of the set's rect.
    const float iu = float(set->spacing) * set->rect.width / sheetW,
                iv = float(set->spacing) * set->rect.height / sheetH;
    _SetUVs(u + iu, v + iv, u + cw - iu, v + ch - iv);
    _currentFrame = frame;
    const size_t f = size_t(frame);
    // The mask is moved even while it is switched off, so it sits right as soon as WearMask shows
    // it.
    if (Mask && f < set->maskPositions.size()) {
        Vector3 p = set->maskPositions[f];
        p.z = -0.1f;
        Mask->transform().SetLocalPosition(p);
        Mask->transform().SetLocalRotationZ(set->maskRotations[f].z);
    }
    if (GunPoint && f < set->gunPointPositions.size())
        GunPoint->transform().SetLocalPosition(set->gunPointPositions[f]);
    if (HeadPoint && f < set->headPositions.size()) HeadPoint->transform().SetLocalPosition(set->headPositions[f]);
}

void SceneItemSpriteCtrl::LateUpdate() {
    const SpriteSet* set = currentSpriteSet();
    if (!set || set->frames <= 1) return;
    // Works from elapsed time, so a slow game skips frames and keeps the speed: 0.7 seconds at 8
    // fps gives 5, which is frame 1 of four.
    const int index = int((Now() - _playStartTime) * double(set->fps));
    SetFrame(index % set->frames);
}

void SceneItemSpriteCtrl::WearMask(bool isTrue) {
    if (Mask) Mask->SetActive(isTrue);
}

// Slides only the quad, by 0.3 to 3 units along its local x within a second. The distance comes
// from the effects stream, so it takes no draw from the battle's.
void SceneItemSpriteCtrl::DeadFall() {
    if (!renderPlane) return;
    const float by = engine::Random::Fx().Range(0.3f, 3.f);
    engine::Tween::MoveLocalX(renderPlane, renderPlane->transform().localPosition().x + by, 1.f)
        .SetEase(engine::Ease::InOutSine);
}

Vector3 SceneItemSpriteCtrl::GetGunPointPosition() const {
    return GunPoint ? GunPoint->transform().position() : transform().position();
}

Vector3 SceneItemSpriteCtrl::GetHeadPosition() const {
    return HeadPoint ? HeadPoint->transform().position() : transform().position();
}
