#pragma once
// Small helpers for screens built in code: a shaded, rounded panel and a label
// on an existing rectangle.
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace engine {

class RectTransform;
class UiImage;

// A panel (no sprite) on rt's object: colour, corner radius, shade, an optional
// border and drop shadow. Not a raycast target unless asked.
UiImage* MakePanel(RectTransform* rt, Color color, float radius, float shade, float border = 0,
                   Color borderColor = Color::Rgba8(186, 150, 70), float shadow = 0, bool raycastTarget = false);

// A label on rt's object, with a soft shadow under the glyphs.
Text* MakeLabel(RectTransform* rt, const std::string& text, int size, Color color, TextAnchor align, bool bold = false);

}  // namespace engine
