/*
 * Turns an image into at most one draw command: a sprite, a mirrored sprite or a plain panel, or
 * nothing when it would not be visible.
 */
#include "engine/ui/UiImage.h"

#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void UiImage::Populate(UiDrawList& list, const UiDrawState& state) const {
    UiDrawCommand c = MakeCommand(sprite ? UiDrawCommand::Kind::Textured : UiDrawCommand::Kind::Panel, state);
    if (c.color.a <= 0 || c.rect.width <= 0 || c.rect.height <= 0) return;
    if (type == ImageType::Filled) {
        if (fillAmount_ <= 0) return;
        // A full image is sent as an ordinary uncut one.
        c.filled = fillAmount_ < 1;
        c.fillMethod = fillMethod;
        c.fillAmount = fillAmount_;
        c.fillOrigin = fillOrigin;
        c.fillClockwise = fillClockwise;
    }
    const RectTransform* rt = rectTransform();
    if (sprite && rt && rt->LocalToWorld({1, 0}).x < rt->LocalToWorld({0, 0}).x) {
        // Mirrored by a negative x scale: the picture is drawn flipped.
        Rect uv = sprite->uvRect();
        // Starts at the far edge and runs back: x 0.25 and width 0.5 become x 0.75 and width -0.5.
        // The command's sprite is left unset because the renderer would then use the sprite's own
        // uvRect.
        uv.x += uv.width;
        uv.width = -uv.width;
        c.texture = sprite->texture;
        c.uv = uv;
    } else if (sprite) {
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
