#pragma once
// Draws a unit. Until the full unit presentation exists this is a coloured
// figure from the baked soldier frames, with the contract the battle relies on:
// the render state, the random formation offset, the gun point, the render
// container, the mask, blinking and the body's fade-out.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/data/Data.h"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine
class SceneItemBaseCtrl;

class SceneItemRenderHelperCtrl : public engine::Component {
public:
    engine::GameObject* RenderContainer = nullptr;  // template part: the drawn figure
    engine::GameObject* GunPoint = nullptr;         // template part, under the container
    engine::SpriteRenderer* Figure = nullptr;       // template part
    float randomPosX = 0.f, randomPosY = 0.f;

    void SetParent(SceneItemBaseCtrl* parent);
    void Unload();
    void SetState(Data::State state);
    Data::State GetState() const { return _state; }
    void WearMask(bool wear) { _mask = wear; }
    bool wearsMask() const { return _mask; }
    void Blink() { _blink = true; }
    void FadeOut(float time);
    engine::Vector3 GetGunPointPosition() const;
    void ShowContainer(bool show);
    void LateUpdate() override;

private:
    SceneItemBaseCtrl* _parent = nullptr;
    Data::State _state = Data::State::IDLE;
    float _stateTime = 0.f;
    bool _mask = false, _blink = false;
    float _fadeStart = -1.f, _fadeTime = 0.f;
};
