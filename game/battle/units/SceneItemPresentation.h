#pragma once
// What the battle asks of a unit's drawn figure. The drawing floor (game/render)
// implements it (SceneItemRenderHelperCtrl) and fills `hooks` when it is
// installed (`SceneItemRenderTemplates::Install`), so the battle never includes
// the drawing code: unit templates get their figure and off-screen probes, and
// the director its renderer templates, through them.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/data/Data.h"

namespace engine {
class GameObject;
}
class SceneItemBaseCtrl;

class SceneItemPresentation : public engine::Component {
public:
    engine::GameObject* RenderContainer = nullptr;  // template part
    float randomPosX = 0.f, randomPosY = 0.f;
    int sortingOrder = 0;

    virtual void SetParent(SceneItemBaseCtrl* parent) = 0;
    virtual void SetState(Data::State state) = 0;
    virtual Data::State GetState() const = 0;
    virtual void WearMask(bool isTrue) = 0;
    virtual void SetSortingOrder(int sortingOrder) = 0;
    virtual void Blink() = 0;
    virtual void FadeOut(float time) = 0;
    virtual void DeadFall() = 0;
    virtual engine::Vector3 GetGunPointPosition() const = 0;
    virtual void Unload() = 0;
    // Shows or hides the drawn figure while a ghost attacker shows for it.
    virtual void ShowContainer(bool show) = 0;
    // The off-screen probes: a figure out of view is neither drawn nor animated.
    virtual void SetOnScreen(bool onScreen) = 0;

    struct Hooks {
        // Adds the figure's component to a unit template's root.
        std::function<SceneItemPresentation*(engine::GameObject& root)> addFigure;
        // Adds the off-screen probes of `unit` under its template's root.
        std::function<void(engine::GameObject& root, SceneItemBaseCtrl* unit)> addProbes;
        // Renderer templates by a unit record's name: true when one is (now) registered.
        std::function<bool(const std::string&name)> ensureSpriteTemplate, ensurePrefabTemplate, hasPixelSpriteTemplate;
    };
    static Hooks& hooks() {
        static Hooks h;
        return h;
    }
};
