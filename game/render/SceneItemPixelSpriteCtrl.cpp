/*
 * Turns a sheet description into frame rectangles and named ranges, then shows one rectangle at a
 * time by moving texture coordinates. Create parses the text and SetData checks and stores it;
 * SetState picks a range by name, Play starts it, and LateUpdate works out the due frame from the
 * clock and hands it to SetFrame. SetFrame also counts finished plays, which is how a play-once
 * animation stops. Init and Unload undo what a previous user left on the quad.
 */
#include "game/render/SceneItemPixelSpriteCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Tween.h"
#include "engine/render/Animator.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RawImage.h"
#include "game/battle/units/SceneItemBaseCtrl.h"

namespace {
double Now() { return engine::Time::time(); }

// Leaves out untouched on failure. The limit of one million either way keeps sums such as x + w
// within an int when SetData compares them with the sheet.
bool IntAt(const nlohmann::ordered_json& o, const char* key, int& out) {
    if (!o.is_object() || !o.contains(key) || !o[key].is_number_integer()) return false;
    const auto v = o[key].get<long long>();
    if (v < -1000000 || v > 1000000) return false;
    out = int(v);
    return true;
}
}  // namespace

void SceneItemPixelSpriteCtrl::Awake() {
    if (!IsStaticPrefab && !RawImage) CreateRenderPlane();  // a preview draws on its raw image
    // Init puts this material back, since ApplyAsEnemy replaces the one on the renderer.
    if (meshRenderer) _material = meshRenderer->material;
}

void SceneItemPixelSpriteCtrl::Init() {
    // This comes first because it kills a pull-back still under way, which would otherwise go on
    // moving the quad after its position is set below.
    _ResetLook();
    // The pull-back of a dead unit and the other side's material go with the last user.
    if (renderPlane) {
        const auto p = renderPlane->transform().localPosition();
        renderPlane->transform().SetLocalPosition({0, 0, p.z});
    }
    if (meshRenderer && _material) meshRenderer->material = _material;
    // Play ignores a request for the animation already named here, so without this a reused
    // renderer that ended on "Idle" would not start it afresh.
    _currentAnimation.clear();
    _currentAnimationSet = nullptr;
    _currentFrame = -1;
    // The parent must be known before SetState, which writes to it, and before the check of its
    // side below.
    _parent = _FindParent();
    SetState(Data::State::IDLE);
    if (_parent && _parent->isEnemy) ApplyAsEnemy();
}

void SceneItemPixelSpriteCtrl::Unload() {
    _ResetLook();
    if (renderPlane) {
        const auto p = renderPlane->transform().localPosition();
        renderPlane->transform().SetLocalPosition({0, 0, p.z});
    }
    _parent = nullptr;
}

void SceneItemPixelSpriteCtrl::ApplyAsEnemy() {
    if (enemyMaterial && meshRenderer) meshRenderer->material = enemyMaterial;
}

// Everything is read into local lists and stored only after the last check, so a refused sheet
// leaves the earlier one playable.
bool SceneItemPixelSpriteCtrl::SetData(const nlohmann::ordered_json& data) {
    auto refuse = [&](const std::string& why) {
        engine::Log::Error("Pixel sheet of \"" + gameObject()->name() + "\" refused: " + why);
        return false;
    };
    if (!data.is_object() || !data.contains("meta") || !data["meta"].is_object()) return refuse("it has no \"meta\"");
    const auto& meta = data["meta"];
    int w = 0, h = 0;
    if (!meta.contains("size") || !IntAt(meta["size"], "w", w) || !IntAt(meta["size"], "h", h) || w <= 0 || h <= 0)
        return refuse("it has no sheet size");
    if (!data.contains("frames") || !data["frames"].is_array() || data["frames"].empty())
        return refuse("it has no frames");
    std::vector<FrameData> fr;
    for (const auto& f : data["frames"]) {
        FrameData d;
        const auto* r = f.is_object() && f.contains("frame") ? &f["frame"] : nullptr;
        if (!r || !IntAt(*r, "x", d.x) || !IntAt(*r, "y", d.y) || !IntAt(*r, "w", d.w) || !IntAt(*r, "h", d.h))
            return refuse("frame " + std::to_string(fr.size()) + " has no rectangle");
        // Sizes must be positive and the far edges may touch the sheet's border: on a sheet 128
        // wide, x = 96 with w = 32 passes and x = 97 does not.
        if (d.x < 0 || d.y < 0 || d.w <= 0 || d.h <= 0 || d.x + d.w > w || d.y + d.h > h)
            return refuse("frame " + std::to_string(fr.size()) + " lies outside the sheet");
        fr.push_back(d);
    }
    std::vector<AnimationData> an;
    if (meta.contains("frameTags")) {
        if (!meta["frameTags"].is_array()) return refuse("its tags are not a list");
        for (const auto& t : meta["frameTags"]) {
            AnimationData a;
            if (!t.is_object() || !t.contains("name") || !t["name"].is_string() || !IntAt(t, "from", a.from) ||
                !IntAt(t, "to", a.to))
                return refuse("a tag has no name or range");
            a.name = t["name"].get<std::string>();
            // Both ends are inclusive, so from = to is a valid range of one frame.
            if (a.to < a.from || a.from < 0 || a.to >= int(fr.size()))
                return refuse("tag \"" + a.name + "\" has a range that is empty or outside the frames");
            an.push_back(a);
        }
    }
    width = w, height = h;
    frames = std::move(fr);
    animations = std::move(an);
    // This points into the list just replaced and would dangle; the next Play finds its range
    // again.
    _currentAnimationSet = nullptr;
    _currentAnimation.clear();
    _currentFrame = -1;
    return true;
}

bool SceneItemPixelSpriteCtrl::Create() {
    const auto data = nlohmann::ordered_json::parse(SpriteSheetData, nullptr, false);
    if (data.is_discarded()) {
        engine::Log::Error("Pixel sheet of \"" + gameObject()->name() + "\" refused: it is not JSON");
        return false;
    }
    if (!SetData(data)) return false;
    // One world unit takes pixelsPerUnit pixels: a first frame of 64 by 48 at 100 gives a quad of
    // 0.64 by 0.48. Later frames of another size are stretched to the same quad.
    if (renderPlane && !frames.empty() && pixelsPerUnit > 0)
        renderPlane->transform().SetLocalScale(
            {float(frames[0].w) / float(pixelsPerUnit), float(frames[0].h) / float(pixelsPerUnit), 1});
    return true;
}

const SceneItemPixelSpriteCtrl::AnimationData* SceneItemPixelSpriteCtrl::_Find(const std::string& name) const {
    for (const auto& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}

// A play count of 0 repeats without end, and 1 plays once and holds the last frame. The animator,
// when there is one, gets the same name as its trigger.
void SceneItemPixelSpriteCtrl::SetState(Data::State state) {
    _currentState = state;
    std::string name;
    switch (state) {
        case Data::State::IDLE: Play(name = "Idle", 0, false); break;
        case Data::State::WALK: Play(name = "Run", 0, true); break;
        case Data::State::ATTACK: Play(name = "Attack", 1, false); break;
        case Data::State::RELOAD: Play(name = "Reload", 1, false); break;
        case Data::State::DESTROYED:
            name = _dieAnimations[_Pick(2)];
            Play(name, loopDeathAnimation ? 0 : 1, false);
            break;
        default: break;
    }
    if (_parent) _parent->DeadStateParticleInstantiatePosition = engine::Ref<engine::GameObject>(gameObject());
    if (Animator) Animator->SetTrigger(name);
}

// A sheet without "DieBack" falls back to "Die" and is not pulled back. The requested name is
// remembered, not the substitute, so asking for "DieBack" again does not restart it.
void SceneItemPixelSpriteCtrl::Play(const std::string& requested, int playTimes, bool startRandomFrame) {
    if (requested == _currentAnimation) return;
    std::string animation = requested;
    if (animation == "DieBack") {
        if (_Find("DieBack")) DeadPullBack();
        else animation = "Die";
    }
    _playTimes = playTimes;
    const AnimationData* a = _Find(animation);
    if (!a) return;
    _currentAnimation = requested;
    _currentAnimationSet = a;
    // Shifting the start up to 2 s into the past puts units that set off together out of step. At
    // 12 fps a shift of 1.5 s starts at index 18, the third frame of a range of eight.
    _playStartTime = Now() - (startRandomFrame ? double(_Pick(2001)) / 1000.0 : 0.0);
    // SetFrame skips a frame equal to the current one, so the value must differ from the -1 passed
    // next.
    _currentFrame = -2;
    SetFrame(-1);
}

// A frame of -1 means start over: the play count is cleared and the first frame of the range is
// shown. Any other frame lower than the current one means the range has wrapped, which counts as
// one finished play.
void SceneItemPixelSpriteCtrl::SetFrame(int frame) {
    if (IsStaticPrefab || frame == _currentFrame) return;
    if (frame == -1) {
        _currentPlayTimes = 0;
        _currentFrame = -1;
        frame = _currentAnimationSet ? _currentAnimationSet->from : 0;
    } else if (frame < _currentFrame) {
        ++_currentPlayTimes;
    }
    // Returning before the coordinates change holds the last frame. With frames 4 to 7 played
    // once, the step from 7 back to 4 raises the count to 1 and 7 stays on show.
    if (_playTimes > 0 && _currentPlayTimes >= _playTimes) return;
    if (frame < 0 || size_t(frame) >= frames.size() || width <= 0 || height <= 0) return;
    const FrameData& r = frames[size_t(frame)];
    // The sheet counts y from the top, texture coordinates from the bottom. On a 256 by 128 sheet,
    // a 32 by 32 frame at x = 64, y = 32 gives left 0.25, bottom 0.5, right 0.375, top 0.75.
    const float W = float(width), H = float(height);
    const float left = float(r.x) / W, bottom = float(H - float(r.y) - float(r.h)) / H;
    const float right = left + float(r.w) / W, top = bottom + float(r.h) / H;
    if (RawImage) RawImage->uvRect = {left, bottom, right - left, top - bottom};
    _SetUVs(left, bottom, right, top);
    _currentFrame = frame;
}

void SceneItemPixelSpriteCtrl::LateUpdate() {
    if (IsStaticPrefab || frames.empty() || !_currentAnimationSet) return;
    const auto* a = _currentAnimationSet;
    const int count = a->to - a->from + 1;  // at least 1: refused otherwise when read
    // Play has already shown the only frame.
    if (count <= 1) return;
    // The frame follows from elapsed time, so a slow update skips frames instead of slowing the
    // animation. At 12 fps, 0.5 s gives index 6; in a range of four starting at 8 that is frame
    // 10.
    const int index = int((Now() - _playStartTime) * double(fps));
    SetFrame(a->from + (index < 0 ? 0 : index) % count);
}

void SceneItemPixelSpriteCtrl::StartBlink() {
    if (!IsStaticPrefab) SceneItemQuadRendererCtrl::StartBlink();
}

void SceneItemPixelSpriteCtrl::FadeOut(float time) {
    if (!IsStaticPrefab) SceneItemQuadRendererCtrl::FadeOut(time);
}

void SceneItemPixelSpriteCtrl::DeadPullBack() {
    // The move is relative to where the quad stands; Init and Unload set x back to 0 for the next
    // use.
    if (!renderPlane) return;
    engine::Tween::MoveLocalX(renderPlane, renderPlane->transform().localPosition().x - 1.0f, 0.8f)
        .SetEase(engine::Ease::InOutSine);
}
