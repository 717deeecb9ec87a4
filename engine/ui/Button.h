#pragma once
// A button: a click on it (press and release over it without a drag) runs its
// click listeners when it is interactable.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    // Runs the listeners as a click would (when active and interactable).
    void Press();
    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace engine
