#pragma once
// Draws a unit: takes one renderer from the battle director's pools by the
// unit record's render settings (pixel sprite, sprite sheet or skeletal
// template, the first name set), puts it in the render container with the
// formation offset, mirrors enemy units, gives it its depth and drives it for
// the unit's life: state, gas mask, blink, fade-out after death, gun point.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/battle/units/SceneItemPresentation.h"
#include "game/data/Data.h"

namespace engine {
class GameObject;
}
class SceneItemBaseCtrl;
class SceneItemPixelSpriteCtrl;
class SceneItemSpriteCtrl;
class SceneItemPrefabCtrl;

class SceneItemRenderHelperCtrl : public SceneItemPresentation {
public:
    static constexpr int sortingOrderStartIndex = 20;

    engine::Ref<SceneItemPixelSpriteCtrl> pixelSpriteInstance;
    engine::Ref<SceneItemSpriteCtrl> spriteInstance;
    engine::Ref<SceneItemPrefabCtrl> prefabInstance;

    void SetParent(SceneItemBaseCtrl* parent) override;
    void Init();
    void SetState(Data::State state) override;
    Data::State GetCurrentState() const { return _currentState; }
    Data::State GetState() const override { return _currentState; }
    void WearMask(bool isTrue) override;
    void SetSortingOrder(int sortingOrder) override;
    void SetRandomizedPosition(float posX, float posY);
    void Flip(bool isTrue);
    void Blink() override;
    void FadeOut(float time) override;
    void DeadFall() override;
    engine::Vector3 GetGunPointPosition() const override;
    void Unload() override;
    void ShowContainer(bool show) override;
    void SetOnScreen(bool onScreen) override;

    // Depth of a unit at a world height: one rule for every renderer.
    static int DepthFor(float worldY) { return int(worldY * 1000.f); }

private:
    engine::Routine _FadeOut(float time);
    SceneItemBaseCtrl* _parent = nullptr;
    Data::State _currentState = Data::State::IDLE;
    engine::RoutineHandle _fadeRoutine{};
    bool _fadeRunning = false;
    bool _hiddenForGhost = false, _offScreen = false;
};
