/*
 * Turns an element's rectangle and colour into what drawing and pointer tests need. Awake adds a
 * missing RectTransform, which Raycast and MakeCommand look up again on each call. MakeCommand
 * fills the shared command fields and leaves the rest to a Populate override.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return gameObject() ? gameObject()->GetComponent<RectTransform>() : nullptr;
}

void Graphic::Awake() {
    if (!rectTransform()) gameObject()->AddComponent<RectTransform>();
}

void Graphic::Populate(UiDrawList&, const UiDrawState&) const {}

bool Graphic::Raycast(Vector2 p) const {
    RectTransform* rt = rectTransform();
    if (!rt) return false;
    Rect r = rt->worldRect();
    return p.x >= r.x && p.x <= r.xMax() && p.y >= r.y && p.y <= r.yMax();
}

Color Graphic::FinalColor(const UiDrawState& state) const {
    Color c = color * tint_;
    c.a *= state.alpha;
    return c;
}

UiDrawCommand Graphic::MakeCommand(UiDrawCommand::Kind kind, const UiDrawState& state) const {
    UiDrawCommand c;
    c.kind = kind;
    // Without a RectTransform the command keeps its default rectangle.
    if (RectTransform* rt = rectTransform()) c.rect = rt->worldRect();
    c.clip = state.clip;
    c.clipped = state.clipped;
    c.color = FinalColor(state);
    c.source = gameObject();
    return c;
}

}  // namespace engine
