#pragma once
// What the two flat unit renderers share: the quad ("Container/RenderPlane"
// with its own mesh), the vertex colour, and the blink and fade routines that
// run on the battle director's object (so they go on while the renderer is
// inactive) and are stopped by StopBlink, a new fade and Unload.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/data/Data.h"

namespace engine {
class GameObject;
class MeshFilter;
class MeshRenderer;
}  // namespace engine
class SceneItemBaseCtrl;

class SceneItemQuadRendererCtrl : public engine::Component {
public:
    engine::GameObject* container = nullptr;
    engine::GameObject* renderPlane = nullptr;
    engine::MeshFilter* meshFilter = nullptr;
    engine::MeshRenderer* meshRenderer = nullptr;

    // Builds the quad when missing: a child "Container" holding "RenderPlane"
    // with a mesh renderer and a mesh of its own.
    void CreateRenderPlane();
    virtual void SetState(Data::State state) = 0;
    Data::State GetCurrentState() const { return _currentState; }
    // Every vertex colour of the quad; nothing while the object is inactive.
    void SetColor(engine::Color color);
    engine::Color color() const { return _color; }
    // Depth: farther up the field draws farther back (local z = sortingOrder / 1000).
    void SetSortingOrder(int sortingOrder);
    virtual void StartBlink();
    virtual void StopBlink();
    virtual void FadeOut(float time);
    bool isBlinking() const { return _blinkStarted; }

protected:
    // Back to the look of a fresh renderer: white, opaque, no blink or fade,
    // the quad where the frame puts it, no move under way.
    void _ResetLook();
    void _StopFade();
    SceneItemBaseCtrl* _FindParent() const;
    // Sets the four texture coordinates (lower-left, upper-right, lower-right, upper-left order).
    void _SetUVs(float left, float bottom, float right, float top);
    // A presentation choice in [0, n) (see PresentationPick).
    int _Pick(int n);

    Data::State _currentState = Data::State::IDLE;
    SceneItemBaseCtrl* _parent = nullptr;
    bool _blinkStarted = false;

private:
    std::uint32_t _picks = 0;
    engine::Routine _Blink(engine::Ref<SceneItemQuadRendererCtrl> self, float time);
    engine::Routine _Fade(engine::Ref<SceneItemQuadRendererCtrl> self, float time);
    engine::Component* _RoutineHost();
    void _Stop(engine::Ref<engine::Component>& host, engine::RoutineHandle& handle);

    engine::Color _color = engine::Color::White();
    engine::Ref<engine::Component> _blinkHost, _fadeHost;
    engine::RoutineHandle _blinkRoutine{}, _fadeRoutine{};
};
