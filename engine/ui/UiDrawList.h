#pragma once
// What the interface draws in a frame, in draw order, independent of any
// renderer: rounded shaded rectangles, textured quads (sprites, raw textures,
// rendered text), filled images and shine bands, each with a clip rectangle.
// Rectangles are in canvas screen space (pixels, origin bottom-left, y up). A
// renderer backend turns the commands into triangles (UiTessellator) and draws.
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct Sprite;
class Texture;
struct TextBitmap;
class GameObject;

enum class UiFillMethod { Horizontal, Vertical, Radial360 };

// Panel look for an image without a sprite (or behind one).
struct PanelStyle {
    float cornerRadius = 0;
    float shade = 0;  // top lighter and bottom darker by this fraction (0..1)
    float borderWidth = 0;
    Color borderColor{0, 0, 0, 0.6f};
    Vector2 shadowOffset{0, 0};  // pixels at scale 1; zero: no shadow
    Color shadowColor{0, 0, 0, 0.35f};
    float innerGlow = 0;  // a lighter line just inside the top edge (0..1)
};

struct UiDrawCommand {
    enum class Kind { Panel, Textured, Text, Shine };
    Kind kind = Kind::Panel;
    Rect rect;  // screen pixels
    Rect clip;  // screen pixels; only used when clipped
    bool clipped = false;
    Color color = Color::White();  // tint (and, for panels, the fill)
    PanelStyle style;              // panels; scaled to pixels already
    // Textured: the sprite, or a texture with a uv rectangle.
    std::shared_ptr<const Sprite> sprite;
    std::shared_ptr<Texture> texture;
    Rect uv{0, 0, 1, 1};
    // Text: the rendered bitmap (white, tinted by color).
    std::shared_ptr<const TextBitmap> text;
    // Filled images.
    bool filled = false;
    UiFillMethod fillMethod = UiFillMethod::Horizontal;
    float fillAmount = 1;
    int fillOrigin =
        0;  // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right, 2 top, 3 left
    bool fillClockwise = true;
    // Shine: the band's centre across the rect (0..1, may run outside) and width (fraction of rect width).
    float shinePosition = 0;
    float shineWidth = 0.25f;
    const GameObject* source = nullptr;  // the element that drew it (tests, debugging)
};

class UiDrawList {
public:
    void Clear() { commands_.clear(); }
    UiDrawCommand& Add(UiDrawCommand c) {
        commands_.push_back(std::move(c));
        return commands_.back();
    }
    const std::vector<UiDrawCommand>& commands() const { return commands_; }
    bool empty() const { return commands_.empty(); }

private:
    std::vector<UiDrawCommand> commands_;
};

// Drawing state handed down the tree while the list is built.
struct UiDrawState {
    float alpha = 1;       // canvas groups multiplied down
    bool clipped = false;  // masks intersected down
    Rect clip;
    float scale = 1;  // pixels per canvas unit of the canvas being drawn
};

}  // namespace engine
