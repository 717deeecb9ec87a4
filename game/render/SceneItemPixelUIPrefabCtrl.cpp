/*
 * Keeps one preview loop going: Play stops the running routine before it starts another, so
 * enabling the object again does not leave two loops choosing animations.
 */
#include "game/render/SceneItemPixelUIPrefabCtrl.h"

#include "engine/core/Random.h"
#include "game/render/SceneItemPixelSpriteCtrl.h"

void SceneItemPixelUIPrefabCtrl::Play() {
    if (_running) StopRoutine(_routine);
    _running = true;
    _routine = StartRoutine(_Preview());
}

engine::Routine SceneItemPixelUIPrefabCtrl::_Preview() {
    co_await engine::EndOfFrame{};
    auto& fx = engine::Random::Fx();  // a window's preview changes no battle
    for (;;) {
        if (Armature && !animations.empty())
            Armature->Play(animations[size_t(fx.Range(0, int(animations.size())))], 0, true);
        // Range on ints leaves out its upper end, so the wait is 3, 4 or 5 seconds.
        co_await engine::WaitForSeconds(fx.Range(3, 6));
    }
}
