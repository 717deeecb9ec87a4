#include "engine/ui/UiImage.h"

namespace engine {

void UiImage::Populate(UiDrawList& list, const UiDrawState& state) const {
    UiDrawCommand c = MakeCommand(sprite ? UiDrawCommand::Kind::Textured : UiDrawCommand::Kind::Panel, state);
    if (c.color.a <= 0 || c.rect.width <= 0 || c.rect.height <= 0) return;
    if (type == ImageType::Filled) {
        if (fillAmount_ <= 0) return;
        c.filled = fillAmount_ < 1;
        c.fillMethod = fillMethod;
        c.fillAmount = fillAmount_;
        c.fillOrigin = fillOrigin;
        c.fillClockwise = fillClockwise;
    }
    if (sprite) {
        c.sprite = sprite;
    } else {
        PanelStyle s = style;
        const float k = state.scale;
        s.cornerRadius *= k;
        s.borderWidth *= k;
        s.shadowOffset = s.shadowOffset * k;
        s.borderColor.a *= state.alpha;
        s.shadowColor.a *= state.alpha;
        c.style = s;
    }
    list.Add(std::move(c));
}

}  // namespace engine
