/*
 * Adds a panel or label component to the object of an existing rectangle and fills in its look in
 * one call.
 */
#include "engine/ui/UiBuilders.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

namespace engine {

UiImage* MakePanel(RectTransform* rt, Color color, float radius, float shade, float border, Color borderColor,
                   float shadow, bool raycastTarget) {
    auto* img = rt->gameObject()->AddComponent<UiImage>();
    img->color = color;
    img->style.cornerRadius = radius;
    img->style.shade = shade;
    img->style.borderWidth = border;
    img->style.borderColor = borderColor;
    // Canvas y points up, so a shadow of 3 becomes {0, -3}, below the panel; 0 means no shadow.
    img->style.shadowOffset = {0, -shadow};
    img->style.innerGlow = border > 0 ? 0.12f : 0;
    img->raycastTarget = raycastTarget;
    return img;
}

Text* MakeLabel(RectTransform* rt, const std::string& text, int size, Color color, TextAnchor align, bool bold) {
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->alignment = align;
    t->bold = bold;
    // Leaves pointer hits to whatever lies under the label, such as a button's panel.
    t->raycastTarget = false;
    t->shadowOffset = {0, -1.5f};
    t->shadowColor = Color{0, 0, 0, 0.55f};
    return t;
}

}  // namespace engine
