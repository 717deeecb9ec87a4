#pragma once
// Turns pointer samples into interface events on the topmost raycast target:
// down, up, click, begin-drag, drag, end-drag (and enter/exit for hover, select
// and deselect for focus). A press becomes a drag once the pointer has moved
// pixelDragThreshold pixels from where it went down; a press that turned into
// a drag is no click. Samples come once a frame from a PointerSource (the
// engine's input) or straight from a test through Process().
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {

class GameObject;

// One pointer in one frame: a mouse or a finger, in screen pixels (origin
// bottom-left, y up), and whether it is held.
struct PointerSample {
    int id = 0;
    Vector2 position;
    bool down = false;
};

class PointerSource {
public:
    virtual ~PointerSource() = default;
    // Appends this frame's pointers.
    virtual void Read(std::vector<PointerSample>& out) = 0;
};

class EventSystem {
public:
    // The event system of the current engine's interface system (null without one).
    static EventSystem* current();

    float pixelDragThreshold = 10;

    // One frame of pointers. A pointer held last frame and missing now is released.
    void Process(const std::vector<PointerSample>& samples);

    // Every raycast target under a screen point, topmost first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;
    // Whether the point is over an interface element. With excludedLayer set
    // (not -1), false when the topmost element is on that layer.
    bool IsPointOverGameObject(Vector2 screenPoint, int excludedLayer = -1) const;
    // The same at the last known position of any pointer (false with none).
    bool IsPointerOverGameObject(int excludedLayer = -1) const;
    // Last known position of the pointer that moved last; false when none was seen.
    bool lastPointerPosition(Vector2& out) const;

    GameObject* currentSelectedGameObject() const { return selected_.Get(); }
    void SetSelectedGameObject(GameObject* obj);

    // A pointer's state (null when unknown).
    const PointerEventData* pointer(int id) const;
    // Forgets all pointers (no events are sent).
    void Reset();

private:
    void Press(PointerEventData& p);
    void Release(PointerEventData& p);
    void Move(PointerEventData& p);
    void UpdateHover(PointerEventData& p, GameObject* over);

    std::map<int, PointerEventData> pointers_;
    Ref<GameObject> selected_;
    Vector2 lastPosition_;
    bool anyPointer_ = false;
};

}  // namespace engine
