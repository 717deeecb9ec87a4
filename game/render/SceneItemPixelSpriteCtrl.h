#pragma once
// The pixel-sprite renderer: plays named frame ranges of one pixel-art sheet
// (described in the array form of the common sprite-sheet export: "frames"
// with their rectangles, "meta"."size", "meta"."frameTags") on one quad, or
// on an interface raw image for previews.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/Material.h"
#include "game/render/SceneItemQuadRendererCtrl.h"

namespace engine {
class Animator;
class RawImage;
}  // namespace engine

class SceneItemPixelSpriteCtrl : public SceneItemQuadRendererCtrl {
public:
    struct FrameData {
        int x = 0, y = 0, w = 0, h = 0;
    };
    struct AnimationData {
        std::string name;
        int from = 0, to = 0;
    };

    bool IsStaticPrefab = false;
    engine::Animator* Animator = nullptr;
    std::string SpriteSheetData;  // the description's text
    engine::RawImage* RawImage = nullptr;
    int pixelsPerUnit = 100;
    int fps = 12;
    bool loopDeathAnimation = false;
    engine::MaterialPtr enemyMaterial;
    engine::GameObject* GunPoint = nullptr;

    int width = 0, height = 0;
    std::vector<FrameData> frames;
    std::vector<AnimationData> animations;

    void Awake() override;
    void LateUpdate() override;

    void Init();
    void SetState(Data::State state) override;
    void Play(const std::string& animation, int playTimes, bool startRandomFrame);
    void SetFrame(int frame);
    void ApplyAsEnemy();
    void WearMask(bool) {}
    void StartBlink() override;
    void FadeOut(float time) override;
    void DeadPullBack();
    void Unload();
    // Reads the description; false (logged, nothing changed) when it has no
    // sheet size, a frame outside the sheet or a tag whose range is empty or
    // outside the frames.
    bool SetData(const nlohmann::ordered_json& data);
    // Parses SpriteSheetData and sizes the quad to the first frame.
    bool Create();

    const std::string& currentAnimation() const { return _currentAnimation; }
    int currentFrame() const { return _currentFrame; }

private:
    const AnimationData* _Find(const std::string& name) const;

    std::string _currentAnimation;
    const AnimationData* _currentAnimationSet = nullptr;
    int _currentFrame = -1;
    int _currentPlayTimes = 0, _playTimes = 0;
    double _playStartTime = 0;
    engine::MaterialPtr _material;  // the one it was made with
    const char* _dieAnimations[2] = {"Die", "DieBack"};
};
