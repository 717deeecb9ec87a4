#pragma once
// The interface image (UiImage, as engine::Image is the renderer's pixel
// buffer): a sprite tinted by the colour, or, with no sprite, a plain panel
// (rounded, shaded, bordered, with a drop shadow) so screens look finished
// without bitmap art. A filled image shows only fillAmount of itself, cut
// horizontally, vertically or as a clockwise/anticlockwise sweep (radial).
#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

struct Sprite;

enum class ImageType { Simple, Filled };

class UiImage : public Graphic {
public:
    std::shared_ptr<const Sprite> sprite;
    ImageType type = ImageType::Simple;
    UiFillMethod fillMethod = UiFillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    PanelStyle style;  // in canvas units; used when there is no sprite

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float v) { fillAmount_ = math::Clamp01(v); }

    void Populate(UiDrawList& list, const UiDrawState& state) const override;

private:
    float fillAmount_ = 1;
};

}  // namespace engine
