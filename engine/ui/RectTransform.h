#pragma once
// The rectangle of an interface element, placed inside its parent's rectangle
// by anchors (fractions of the parent's rectangle), a pivot (fraction of its
// own), an anchored position (pivot offset from the anchor reference point) and
// a size delta (size beyond the anchors' span). Scale is the object's local
// scale, applied around the pivot. Sibling order is draw order.
//
// "World" for an interface element is canvas screen space: pixels with the
// origin at the bottom-left corner of the screen and y growing upwards.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;

enum class RectAxis { Horizontal = 0, Vertical = 1 };
enum class RectEdge { Left, Right, Top, Bottom };

class RectTransform : public Component {
public:
    // A new interface object with a rectangle, under parent.
    static RectTransform* Create(const std::string& name, GameObject* parent);

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};

    // Sets anchors, pivot, position and size in one call (builders use it).
    RectTransform* Set(Vector2 aMin, Vector2 aMax, Vector2 pivot, Vector2 anchoredPos, Vector2 sizeDelta);
    // Stretches over the whole parent with the given insets (left, bottom, right, top).
    RectTransform* Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // The parent's rectangle transform (null for a root or a non-interface parent).
    RectTransform* parentRect() const;

    // Local rectangle, relative to the pivot, in this element's own units.
    Rect rect() const;
    Vector2 size() const {
        Rect r = rect();
        return {r.width, r.height};
    }

    Vector2 localScale() const;
    void SetLocalScale(Vector2 s);

    // Distances of the lower-left / upper-right corner from its anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    // Anchors to one parent edge and places the element inset from it (layout groups use it).
    void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);

    // Screen space: the pivot's position, the scale from local units to pixels,
    // the whole rectangle, and conversions of points.
    Vector2 position() const;
    void SetPosition(Vector2 screen);
    Vector2 lossyScale() const;
    Rect worldRect() const;
    Vector2 LocalToWorld(Vector2 local) const;
    Vector2 WorldToLocal(Vector2 world) const;

    // The canvas this element belongs to (nearest canvas up the tree, itself included).
    Canvas* canvas() const;

    // Where an element sits on screen: its local rectangle, the screen
    // position of its pivot and the scale from local units to pixels.
    struct Frame {
        Rect rect;
        Vector2 offset;
        Vector2 scale;
        Rect worldRect() const;
    };
    // This element's frame, computed up the tree.
    Frame frame() const;
    // This element's frame from its parent's (null when the parent has no
    // rectangle) and its own canvas (null when it has none). Tree walks use it
    // to place each element once, from the frame of the element above.
    Frame FrameUnder(const Frame* parent, const Canvas* ownCanvas) const;

private:
    struct Placement {
        Vector2 offset;  // screen position of the pivot
        Vector2 scale;   // local units to pixels
    };
    Placement World() const;
    // Size of the parent's rectangle and the reference point of the anchors, in parent-local units.
    void ParentFrame(Rect& parentRect) const;
};

}  // namespace engine
