#pragma once
// Draws a unit: takes one renderer from the battle director's pools by the
// unit record's render settings (pixel sprite, sprite sheet or skeletal
// template, the first name set), puts it in the render container with the
// formation offset, mirrors enemy units, gives it its depth and drives it for
// the unit's life: state, gas mask, blink, fade-out after death, gun point.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/data/Data.h"

namespace engine {
class GameObject;
}
class SceneItemBaseCtrl;
class SceneItemPixelSpriteCtrl;
class SceneItemSpriteCtrl;
class SceneItemPrefabCtrl;

class SceneItemRenderHelperCtrl : public engine::Component {
public:
    static constexpr int sortingOrderStartIndex = 20;

    engine::GameObject* RenderContainer = nullptr;  // template part
    engine::Ref<SceneItemPixelSpriteCtrl> pixelSpriteInstance;
    engine::Ref<SceneItemSpriteCtrl> spriteInstance;
    engine::Ref<SceneItemPrefabCtrl> prefabInstance;
    float randomPosX = 0.f, randomPosY = 0.f;
    int sortingOrder = 0;

    void SetParent(SceneItemBaseCtrl* parent);
    void Init();
    void SetState(Data::State state);
    Data::State GetCurrentState() const { return _currentState; }
    Data::State GetState() const { return _currentState; }
    void WearMask(bool isTrue);
    void SetSortingOrder(int sortingOrder);
    void SetRandomizedPosition(float posX, float posY);
    void Flip(bool isTrue);
    void Blink();
    void FadeOut(float time);
    void DeadFall();
    engine::Vector3 GetGunPointPosition() const;
    void Unload();
    // Shows or hides the drawn figure while a ghost attacker shows for it.
    void ShowContainer(bool show);
    // The off-screen probes: a figure out of view is neither drawn nor animated.
    void SetOnScreen(bool onScreen);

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
