/*
 * Picks the size a label is drawn at and emits its draw commands. EffectiveFontSize chooses
 * between best fit, shrinking and the plain size by measuring candidates through the shared text
 * cache; Populate then renders that size and places the bitmap in the rectangle. Sizes and boxes
 * are in canvas units, while the cache works in pixels: Request multiplies by the pixel scale and
 * the callers divide measurements by it.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
// Relies on TextAnchor listing its values row by row and on the order of TextHAlign: MiddleRight
// is 5, so column 2 (right) and row 1 (middle).
TextHAlign HAlign(TextAnchor a) { return TextHAlign(int(a) % 3); }
int VRow(TextAnchor a) { return int(a) / 3; }  // 0 upper, 1 middle, 2 lower
}  // namespace

TextRequest Text::Request(int size, float pixelScale, float rectWidth) const {
    TextRequest r;
    r.text = text;
    r.pixelSize = std::max(1, int(std::lround(float(size) * pixelScale)));
    r.bold = bold;
    // Rounded down so that lines stay within the rectangle, and at least 1 because 0 would switch
    // wrapping off.
    r.wrapWidth = wrap ? std::max(1, int(std::floor(rectWidth * pixelScale))) : 0;
    r.align = HAlign(alignment);
    r.lineSpacing = lineSpacing;
    r.font = font;
    return r;
}

namespace {
bool FitsBox(Vector2 drawn, Vector2 box, int size) {
    // The height may exceed the box by a fifth of the font size: at size 24, a box 30 high accepts
    // up to 35.3.
    return drawn.x <= box.x + 0.5f && drawn.y <= box.y + 0.5f + 0.2f * float(size);
}

// The largest size from `from` to `to` for which `fits(size)` holds (sizes that
// fit are all smaller than those that do not), or -1.
template <typename Fits>
int LargestFitting(int from, int to, Fits&& fits) {
    // Binary search; an empty range (from above to) gives -1 without a measurement.
    int best = -1, lo = from, hi = to;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (fits(mid)) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return best;
}
}  // namespace

int Text::FittedSize(float pixelScale, Vector2 box) const {
    const int floor = shrinkMinSize > 0 ? std::min(shrinkMinSize, fontSize) : std::max(8, int(float(fontSize) * 0.6f));
    FitMemo& m = fitMemo_;
    // A hit needs every input that affects the measurement to match, so a new one must be added
    // here and to FitMemo. Alignment is left out because it does not change the measured size.
    if (m.fontSize == fontSize && m.minSize == floor && m.bold == bold && m.wrap == wrap &&
        m.lineSpacing == lineSpacing && m.scale == pixelScale && m.box.x == box.x && m.box.y == box.y &&
        m.text == text && m.font == font)
        return m.size;
    TextCache& cache = TextCache::Shared();
    auto fits = [&](int size, bool wrapped) {
        TextRequest r = Request(size, pixelScale, box.x);
        if (!wrapped) r.wrapWidth = 0;
        return FitsBox(cache.Measure(r) / pixelScale, box, size);
    };
    auto largest = [&](int from, int to, bool wrapped) {
        return LargestFitting(from, to, [&](int size) { return fits(size, wrapped); });
    };
    int best = fontSize;
    if (!fits(fontSize, true)) {
        // A short caption stays on one line, a little smaller, rather than
        // breaking in two; a longer text wraps at the size that fits.
        const int oneLine = text.find('\n') == std::string::npos
                                ? largest(std::max(floor, int(std::ceil(float(fontSize) * 0.7f))), fontSize - 1, false)
                                : -1;
        best = oneLine > 0 ? oneLine : largest(floor, fontSize - 1, true);
        if (best < 0) best = floor;
    }
    m = FitMemo{text, font, fontSize, floor, bold, wrap, lineSpacing, pixelScale, box, best};
    return best;
}

int Text::EffectiveFontSize(float pixelScale) const {
    RectTransform* rt = rectTransform();
    if (!resizeTextForBestFit) {
        if (!shrinkToFit || !rt || text.empty() || fontSize <= 1) return fontSize;
        const Vector2 box = rt->size();
        if (box.x <= 1 || box.y <= 1) return fontSize;
        return FittedSize(pixelScale, box);
    }
    if (!rt) return fontSize;
    const Vector2 box = rt->size();
    // A maximum below the minimum is raised to it, leaving a single candidate size.
    const int lo = std::max(1, resizeTextMinSize), hi = std::max(lo, resizeTextMaxSize);
    TextCache& cache = TextCache::Shared();
    // The largest size whose text fits the rectangle, else the smallest.
    const int best = LargestFitting(lo, hi, [&](int size) {
        const Vector2 m = cache.Measure(Request(size, pixelScale, box.x)) / pixelScale;
        return m.x <= box.x + 0.5f && m.y <= box.y + 0.5f;
    });
    return best < 0 ? lo : best;
}

void Text::Populate(UiDrawList& list, const UiDrawState& state) const {
    if (text.empty()) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const float k = state.scale > 0 ? state.scale : 1.f;
    const Rect box = rt->worldRect();
    // The world rectangle is in pixels, so its width is divided by k here and Request multiplies
    // it back.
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
    // Whole-pixel positions keep the bitmap's pixels aligned with the screen's.
    c.rect = {std::round(x), std::round(y), w, h};
    c.text = bmp;
    if (shadowOffset.x != 0 || shadowOffset.y != 0) {
        // Copied before c is moved away and added first, so that the shadow lies under the glyphs.
        // Its alpha follows the text's: 0.5 under a text of alpha 0.5 becomes 0.25.
        UiDrawCommand s = c;
        s.color = shadowColor;
        s.color.a *= state.alpha * color.a;
        s.rect.x += std::round(shadowOffset.x * k);
        s.rect.y += std::round(shadowOffset.y * k);
        list.Add(std::move(s));
    }
    list.Add(std::move(c));
}

Vector2 Text::DrawnSize(float pixelScale) const {
    RectTransform* rt = rectTransform();
    if (text.empty() || !rt) return {0, 0};
    const float k = pixelScale > 0 ? pixelScale : 1.f;
    return TextCache::Shared().Measure(Request(EffectiveFontSize(k), k, rt->size().x)) / k;
}

bool Text::Overflows(float pixelScale) const {
    RectTransform* rt = rectTransform();
    if (text.empty() || !rt) return false;
    const Vector2 box = rt->size();
    if (box.x <= 1 || box.y <= 1) return false;
    // Uses the same tolerance as the shrinking search, so a size accepted there by its wrapped
    // measurement is not reported here.
    return !FitsBox(DrawnSize(pixelScale), box, EffectiveFontSize(pixelScale));
}

Vector2 Text::preferredSize() const {
    TextRequest r = Request(fontSize, 1, 0);
    r.wrapWidth = 0;
    return TextCache::Shared().Measure(r);
}

}  // namespace engine
