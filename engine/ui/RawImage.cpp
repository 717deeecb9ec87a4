#include "engine/ui/RawImage.h"

namespace engine {

void RawImage::Populate(UiDrawList& list, const UiDrawState& state) const {
    UiDrawCommand c = MakeCommand(UiDrawCommand::Kind::Textured, state);
    if (c.color.a <= 0 || c.rect.width <= 0 || c.rect.height <= 0) return;
    c.texture = texture;  // none: a flat rectangle of the colour
    c.uv = uvRect;
    list.Add(std::move(c));
}

}  // namespace engine
