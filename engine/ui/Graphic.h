#pragma once
// Base of every interface element that draws: a colour, whether it catches
// pointer raycasts, and a tint that button transitions animate. The element's
// rectangle is the RectTransform on its object (added when missing).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;

    // Multiplied into the colour when drawn (selectable transitions drive it).
    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }

    // Adds this element's commands. The default draws nothing.
    virtual void Populate(UiDrawList& list, const UiDrawState& state) const;
    // Whether a screen point hits the element: inside its rectangle (the
    // event system's raycast tests the same rectangle as its walk places it).
    bool Raycast(Vector2 screenPoint) const;
    // Preferred size in canvas units for layout; negative: none.
    virtual Vector2 preferredSize() const { return {-1, -1}; }

    void Awake() override;

protected:
    // colour × tint × alpha of the state.
    Color FinalColor(const UiDrawState& state) const;
    UiDrawCommand MakeCommand(UiDrawCommand::Kind kind, const UiDrawState& state) const;

private:
    Color tint_ = Color::White();
};

}  // namespace engine
