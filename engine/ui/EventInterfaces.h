#pragma once
// Pointer events and the handler interfaces a component implements to receive
// them. The event system sends each event to the first object, from the hit
// element up through its parents, that has an active component implementing
// the interface (every such component on that object gets it).
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Graphic;

struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    int depth = -1;  // draw index: larger is on top
    Vector2 screenPosition;
    bool valid() const { return bool(gameObject); }
};

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;  // screen pixels, origin bottom-left
    Vector2 delta;     // moved since the previous frame
    Vector2 pressPosition;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;  // receives up and click
    Ref<GameObject> pointerDrag;   // receives the drag events
    bool pressed = false;
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
    bool used = false;
    void Use() { used = true; }
};

// A class name cannot be parenthesised.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define TW_UI_HANDLER(Name, Method)                   \
    class Name {                                      \
    public:                                           \
        virtual ~Name() = default;                    \
        virtual void Method(PointerEventData& e) = 0; \
    }
// NOLINTEND(bugprone-macro-parentheses)

TW_UI_HANDLER(IPointerEnterHandler, OnPointerEnter);
TW_UI_HANDLER(IPointerExitHandler, OnPointerExit);
TW_UI_HANDLER(IPointerDownHandler, OnPointerDown);
TW_UI_HANDLER(IPointerUpHandler, OnPointerUp);
TW_UI_HANDLER(IPointerClickHandler, OnPointerClick);
TW_UI_HANDLER(IInitializePotentialDragHandler, OnInitializePotentialDrag);
TW_UI_HANDLER(IBeginDragHandler, OnBeginDrag);
TW_UI_HANDLER(IDragHandler, OnDrag);
TW_UI_HANDLER(IEndDragHandler, OnEndDrag);
TW_UI_HANDLER(ISelectHandler, OnSelect);
TW_UI_HANDLER(IDeselectHandler, OnDeselect);

#undef TW_UI_HANDLER

}  // namespace engine
