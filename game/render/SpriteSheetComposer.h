#pragma once
// The authoring tool: steps each chosen animation of a skeletal unit template
// through a fixed number of frames, renders every frame with the render
// camera, records the gas-mask, gun and death-effect points, and writes the
// atlas ("Texture.png" and "TextureData.json") into a folder named like the
// template inside the streaming-assets folder.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/render/Atlas.h"

class RenderCameraCtrl;
class SceneItemPrefabCtrl;

class SpriteSheetComposer : public engine::Component {
public:
    RenderCameraCtrl* Rendercamera = nullptr;
    engine::Ref<SceneItemPrefabCtrl> Prefab;
    std::vector<std::string> animations;
    int framesCount = 8;
    Atlas atlas;
    std::string outputFolder;  // empty: the streaming-assets folder
    bool autoStart = true;

    // Called once the routine ends: true when both files were written.
    std::function<void(bool ok)> onFinished;
    bool finished() const { return _finished; }
    bool succeeded() const { return _succeeded; }

    void Start() override;
    void ComposeSprite();

private:
    engine::Routine _Compose();
    void _Finish(bool ok);
    bool _finished = false, _succeeded = false, _started = false;
};
