#pragma once
// The sprite-sheet renderer: plays one packed grid per animation out of an
// atlas made by the authoring tool, on one quad, with the gas mask, the gun
// point and the head point following each frame.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/Material.h"
#include "game/render/SceneItemQuadRendererCtrl.h"
#include "game/render/SpriteGroup.h"

namespace engine {
class Animator;
}

class SceneItemSpriteCtrl : public SceneItemQuadRendererCtrl {
public:
    engine::Animator* Animator = nullptr;
    engine::GameObject* Mask = nullptr;
    engine::GameObject* GunPoint = nullptr;
    engine::GameObject* HeadPoint = nullptr;
    engine::GameObject* Gun = nullptr;
    engine::MaterialPtr material;

    std::string itemName;
    SpriteGroup spriteGroup;
    std::vector<std::string> animations;

    void Awake() override;
    void LateUpdate() override;

    void Init();
    void SetState(Data::State state) override;
    void Play(const std::string& animation, int playTimes, bool startRandomFrame);
    void SetFrame(int frame);
    void WearMask(bool isTrue);
    void DeadFall();
    engine::Vector3 GetGunPointPosition() const;
    engine::Vector3 GetHeadPosition() const;
    void Unload();
    // Reads an atlas description ("TextureData.json"); false (logged, nothing
    // changed) for data that is incomplete or does not agree.
    bool SetData(const nlohmann::ordered_json& data);

    const std::string& currentAnimation() const { return _currentAnimation; }
    int currentFrame() const { return _currentFrame; }
    const SpriteSet* currentSpriteSet() const;

private:
    void _BuildMap();
    void _UseSet(int index);

    std::string _currentAnimation;
    int _currentFrame = -1;
    double _playStartTime = 0;
    int _playTimes = 0, _currentPlayTimes = 0;
    int _currentSpriteSet = -1;
    engine::Vector2 _textureRectStartPos{};
    std::map<std::string, int> _animationToSpriteSetMap;
    const char* _fallAnimations[2] = {"FallBack", "FallFront"};
};
