/*
 * Poses a skeleton frame by frame, renders each pose and notes the points that belong to it, then
 * packs the collected sets into an atlas and writes it. The work is a single routine, started by
 * Start or by ComposeSprite. Each way out of that routine passes through _Finish, so whoever polls
 * finished() or waits for the callback gets an answer on failure too.
 */
#include "game/render/SpriteSheetComposer.h"

#include "engine/anim/Armature.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/render/RenderCameraCtrl.h"
#include "game/render/SceneItemPrefabCtrl.h"

void SpriteSheetComposer::Start() {
    if (autoStart) ComposeSprite();
}

void SpriteSheetComposer::ComposeSprite() {
    // A composer runs once; a later call is ignored, even after a failure.
    if (_started) return;
    _started = true;
    StartRoutine(_Compose());
}

void SpriteSheetComposer::_Finish(bool ok) {
    // The flags are set first, so the callback already sees the final state.
    _finished = true;
    _succeeded = ok;
    if (onFinished) onFinished(ok);
}

engine::Routine SpriteSheetComposer::_Compose() {
    SceneItemPrefabCtrl* prefab = Prefab.Get();
    RenderCameraCtrl* cam = Rendercamera ? Rendercamera : RenderCameraCtrl::instance;
    if (!prefab || !prefab->Armature || !prefab->Armature->hasSkeleton() || !cam || !cam->camera() || framesCount < 1) {
        engine::Log::Error("Sprite sheet composer: no template, armature or render camera");
        _Finish(false);
        co_return;
    }
    // The mask must not be baked into the frames; its transform is still read for the mask point.
    if (prefab->Mask) prefab->Mask->SetActive(false);
    SpriteGroup group(prefab->gameObject()->name());
    auto& player = prefab->Armature->animation();
    // Frozen, so the waits below cannot move the pose between setting and rendering it.
    player.timeScale = 0;
    const int ss = std::max(1, cam->supersample);
    // Converts from supersampled to frame pixels: at a factor of 2, screen x 112 becomes 56. A
    // missing object gives the point of the world origin.
    auto screen = [&](engine::GameObject* o) {
        const engine::Vector3 p = cam->camera()->WorldToScreenPoint(o ? o->transform().position() : engine::Vector3{});
        return engine::Vector2{p.x / float(ss), p.y / float(ss)};
    };
    bool ok = true;
    for (const auto& name : animations) {
        if (!player.HasAnimation(name)) continue;  // the skeleton lacks it: no set
        const float duration = player.Duration(name);
        // Written as a negation so that NaN is rejected too; the duration is a divisor below.
        if (!(duration > 0)) {
            engine::Log::Error("Sprite sheet \"" + group.name + "\": animation \"" + name + "\" has no duration");
            ok = false;
            continue;
        }
        std::vector<engine::Image> frames;
        std::vector<float> parameters;
        for (int f = 0; f < framesCount; ++f) {
            co_await engine::WaitForSeconds(0.01);
            // The template may have been destroyed during the wait, which would leave the plain
            // pointer dangling.
            if (!Prefab) {
                _Finish(false);
                co_return;
            }
            player.GotoAndStopByProgress(name, float(f) / float(framesCount));
            // The points follow the new pose only after this, so it comes before they are read.
            prefab->Armature->SyncPoints();
            frames.push_back(cam->Render());
            const auto mask = screen(prefab->Mask);
            const float maskRotation = prefab->Mask ? prefab->Mask->transform().rotationZ() : 0.f;
            const auto gun = screen(prefab->GunPoint);
            const auto head = screen(prefab->DeadStateParticleInstantiatePosition);
            // Seven numbers a frame, matching SpriteSet::kParametersPerFrame; the order is part of
            // the stored format.
            parameters.insert(parameters.end(), {mask.x, mask.y, maskRotation, gun.x, gun.y, head.x, head.y});
        }
        // Truncated to whole frames: 8 frames over 0.75 s give 10.
        const int fps = int(float(framesCount) / duration);
        if (!group.AddSpriteSet(name, std::move(frames), 5, fps, std::move(parameters))) ok = false;
    }
    if (group.spriteSets.empty()) {
        engine::Log::Error("Sprite sheet \"" + group.name + "\": none of the animations could be captured");
        _Finish(false);
        co_return;
    }
    atlas = Atlas(std::move(group));
    // Packing runs even after an earlier failure, but one failed set is enough to keep the files
    // from being written.
    ok = atlas.PackTextures() && ok;
    ok = ok && atlas.Write(outputFolder);
    _Finish(ok);
}
