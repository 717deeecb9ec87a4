#pragma once
// Base of the interactive elements (buttons, toggles, input fields): whether
// it takes input (its own flag and every canvas group above it), its visual
// state (normal, highlighted, pressed, disabled) and the transition to each
// state, animated in unscaled time: a colour tint on the target graphic, a
// scale of the element, or an animation trigger ("Normal", "Highlighted",
// "Pressed", "Disabled") raised for an animator to play.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {

class Graphic;

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };
enum class SelectableTransition { None, ColorTint, Scale, Animation };

struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    SelectableTransition transition = SelectableTransition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;  // defaults to the graphic on the same object
    float highlightedScale = 1.03f;
    float pressedScale = 0.94f;
    float disabledScale = 1;
    float scaleDuration = 0.08f;
    // Animation transition: the trigger of each state change.
    Event<const std::string&> animationTrigger;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    // Own flag and every canvas group above.
    bool IsInteractable() const;
    SelectionState currentState() const { return state_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

protected:
    Graphic* Target() const;
    SelectionState Evaluate() const;
    void ApplyState(SelectionState s, bool instant);

private:
    bool interactable_ = true;
    bool isPointerDown_ = false;
    bool isPointerInside_ = false;
    SelectionState state_ = SelectionState::Normal;
    Color targetTint_ = Color::White();
    float targetScale_ = 1;
    Vector2 baseScale_{1, 1};
    bool haveBase_ = false;
};

}  // namespace engine
