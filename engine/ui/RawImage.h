#pragma once
// A texture drawn over the element's rectangle through a uv rectangle (a
// render target shows a camera's picture this way).
#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class Texture;

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;
    Rect uvRect{0, 0, 1, 1};

    void Populate(UiDrawList& list, const UiDrawState& state) const override;
};

}  // namespace engine
