#pragma once
// A unit preview in a window: a pixel-sprite renderer drawing on an interface
// raw image, which plays a random one of idle, attack and run, and changes
// every 3 to 5 seconds while the preview is shown.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class SceneItemPixelSpriteCtrl;

class SceneItemPixelUIPrefabCtrl : public engine::Component {
public:
    int itemId = -1;
    SceneItemPixelSpriteCtrl* Armature = nullptr;
    std::vector<std::string> animations{"Idle", "Attack", "Run"};

    void OnEnable() override { Play(); }
    void Play();

private:
    engine::Routine _Preview();
    engine::RoutineHandle _routine{};
    bool _running = false;
};
