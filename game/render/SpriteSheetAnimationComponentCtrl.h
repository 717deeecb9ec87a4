#pragma once
// A grid animation on a quad: frame f of a tilesX x tilesY sheet, advanced
// with game time at fps, looping over framesCount frames.
#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {
class GameObject;
class MeshFilter;
}  // namespace engine

class SpriteSheetAnimationComponentCtrl : public engine::Component {
public:
    engine::MaterialPtr material;
    engine::GameObject* container = nullptr;
    engine::GameObject* renderPlane = nullptr;
    engine::MeshFilter* meshFilter = nullptr;
    int tilesX = 1, tilesY = 1, framesCount = 1;
    float fps = 12;

    void Awake() override;
    void Update() override;
    void SetTextureSheetData(int tilesX, int tilesY, int frames, float fps);
    void CreateRenderPlane();
    void SetFrame(int frame);
    int currentFrame() const { return _currentFrame; }

private:
    int _currentFrame = -1;
    double _playStartTime = 0;
};
