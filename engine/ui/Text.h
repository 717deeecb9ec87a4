#pragma once
// A text label: DejaVu Sans (or Bold), or another family of the build's fonts
// (`font`), at a size in canvas units, coloured,
// aligned in its rectangle, wrapped at the rectangle's width when asked, and
// optionally shrunk to fit (best fit between minSize and maxSize). A text
// without best fit that would spill out of its rectangle is drawn smaller
// (`shrinkToFit`, down to `shrinkMinSize`). Rendering goes through the shared
// text cache, at the canvas's pixel scale.
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextCache.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 24;
    bool bold = false;
    std::string font;  // a family of the build's fonts (TextCache); empty: DejaVu Sans
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;  // wrap at the rectangle's width; off: one line per paragraph, may overflow
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    float lineSpacing = 1;
    // Drawn smaller when it would spill out of its rectangle: the largest size
    // from shrinkMinSize (0: 60% of fontSize, at least 8) up to fontSize that
    // fits. A rectangle of no width or height is no box: nothing shrinks.
    bool shrinkToFit = true;
    int shrinkMinSize = 0;
    // A drop shadow under the glyphs (zero offset: none), in canvas units.
    Vector2 shadowOffset{0, 0};
    Color shadowColor{0, 0, 0, 0.5f};

    void SetText(std::string s) { text = std::move(s); }

    // The size the text is drawn at for the current rectangle (best fit applied), canvas units.
    int EffectiveFontSize(float pixelScale = 1) const;

    void Populate(UiDrawList& list, const UiDrawState& state) const override;
    // Unwrapped size of the text at fontSize, canvas units.
    Vector2 preferredSize() const override;
    // Size of the text as drawn (effective size, wrapped at the rectangle), canvas units.
    Vector2 DrawnSize(float pixelScale = 1) const;
    // Whether the text as drawn spills out of its rectangle: wider than it, or
    // taller by more than a fifth of the font size (the line's own leading).
    bool Overflows(float pixelScale = 1) const;

private:
    TextRequest Request(int fontSize, float pixelScale, float rectWidth) const;
    int FittedSize(float pixelScale, Vector2 box) const;
    // The last shrink-to-fit answer, kept while its inputs stay the same.
    struct FitMemo {
        std::string text, font;
        int fontSize = -1, minSize = 0;
        bool bold = false, wrap = true;
        float lineSpacing = 1, scale = 0;
        Vector2 box{-1, -1};
        int size = 0;
    };
    mutable FitMemo fitMemo_;
};

}  // namespace engine
