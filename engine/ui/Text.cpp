/*
 * Lays out a string through the shared text cache and queues the resulting bitmap, with an
 * optional shadow, aligned in the element's screen rectangle. Font sizes and boxes are in local
 * units; requests carry pixels.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
// Anchors are numbered row by row in threes: value 5 gives column 2 (right) and row 1 (middle).
TextHAlign HAlign(TextAnchor a) { return TextHAlign(int(a) % 3); }
int VRow(TextAnchor a) { return int(a) / 3; }  // 0 upper, 1 middle, 2 lower
}  // namespace

TextRequest Text::Request(int size, float pixelScale, float rectWidth) const {
    TextRequest r;
    r.text = text;
    r.pixelSize = std::max(1, int(std::lround(float(size) * pixelScale)));
    r.bold = bold;
    // Zero means no wrapping, so a wrapped width is kept at 1 or more.
    r.wrapWidth = wrap ? std::max(1, int(std::floor(rectWidth * pixelScale))) : 0;
    r.align = HAlign(alignment);
    r.lineSpacing = lineSpacing;
    r.font = font;
    return r;
}

int Text::EffectiveFontSize(float pixelScale) const {
    if (!resizeTextForBestFit) return fontSize;
    RectTransform* rt = rectTransform();
    if (!rt) return fontSize;
    const Vector2 box = rt->size();
    int lo = std::max(1, resizeTextMinSize), hi = std::max(lo, resizeTextMaxSize), best = lo;
    TextCache& cache = TextCache::Shared();
    // Binary search, which assumes larger sizes never measure smaller. If none fits, best remains
    // the minimum size.
    while (lo <= hi) {  // largest size whose text fits the rectangle
        int mid = (lo + hi) / 2;
        // Measured in pixels, then divided back into local units to compare with the box.
        Vector2 m = cache.Measure(Request(mid, pixelScale, box.x)) / pixelScale;
        if (m.x <= box.x + 0.5f && m.y <= box.y + 0.5f) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

void Text::Populate(UiDrawList& list, const UiDrawState& state) const {
    if (text.empty()) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const float k = state.scale > 0 ? state.scale : 1.f;
    const Rect box = rt->worldRect();
    // The box is already in pixels, so its width is divided by k because Request multiplies by it
    // again.
    auto bmp = TextCache::Shared().Render(Request(EffectiveFontSize(k), k, box.width / k));
    if (!bmp) return;
    UiDrawCommand c = MakeCommand(UiDrawCommand::Kind::Text, state);
    if (c.color.a <= 0) return;
    const float w = float(bmp->width), h = float(bmp->height);
    float x = box.x, y = box.yMax() - h;  // upper left
    const int col = int(alignment) % 3, row = VRow(alignment);
    if (col == 1) x = box.x + (box.width - w) / 2;
    if (col == 2) x = box.xMax() - w;
    if (row == 1) y = box.y + (box.height - h) / 2;
    if (row == 2) y = box.y;
    // Whole-pixel corners keep the bitmap aligned with the screen's pixels.
    c.rect = {std::round(x), std::round(y), w, h};
    c.text = bmp;
    if (shadowOffset.x != 0 || shadowOffset.y != 0) {
        UiDrawCommand s = c;
        s.color = shadowColor;
        // The shadow fades along with the text's own alpha and the inherited one.
        s.color.a *= state.alpha * color.a;
        s.rect.x += std::round(shadowOffset.x * k);
        s.rect.y += std::round(shadowOffset.y * k);
        list.Add(std::move(s));
    }
    list.Add(std::move(c));
}

Vector2 Text::preferredSize() const {
    TextRequest r = Request(fontSize, 1, 0);
    // With wrap on, Request turns the zero width into 1, so wrapping is cleared to measure
    // unwrapped lines.
    r.wrapWidth = 0;
    return TextCache::Shared().Measure(r);
}

}  // namespace engine
