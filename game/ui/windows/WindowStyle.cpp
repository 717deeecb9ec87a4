/*
 * Builds the shared pieces of a window as small trees of rectangles, panels, labels and buttons
 * under a parent the caller supplies. Node makes every rectangle here, and the larger helpers put
 * panels and labels on top of it. Buttons and pictures ask Art for a baked sprite first and draw a
 * plain panel when there is none, so a window still works without its art. The sprite cache inside
 * Art is the only state kept between calls.
 */
#include "game/ui/windows/WindowStyle.h"

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilders.h"
#include "engine/ui/UiImage.h"

using namespace engine;

RectTransform* WindowStyle::Node(const std::string& name, GameObject* parent) {
    return RectTransform::Create(name, parent);
}

RectTransform* WindowStyle::Centered(const std::string& name, GameObject* parent, Vector2 size, Vector2 offset) {
    // Both anchors and the pivot are the middle, so offset runs from the parent's centre to this
    // rectangle's centre.
    return Node(name, parent)->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, offset, size);
}

UiImage* WindowStyle::Panel(RectTransform* rt, Color color, float radius, float shade, float border, Color borderColor,
                            float shadow, bool raycastTarget) {
    return MakePanel(rt, color, radius, shade, border, borderColor, shadow, raycastTarget);
}

Text* WindowStyle::Label(RectTransform* rt, const std::string& text, int size, Color color, TextAnchor align,
                         bool bold) {
    Text* t = MakeLabel(rt, text, size, color, align, bold);
    t->shadowOffset = {0, -2};
    return t;
}

// Children are added from back to front: grain first, then the title plate. Callers add their own
// content to the returned frame afterwards, so it lands above both.
RectTransform* WindowStyle::Frame(GameObject* root, Vector2 size, const std::string& title, Text** titleText) {
    RectTransform* frame = Centered("Frame", root, size);
    Panel(frame, kSlateDark, 16, 0.18f, 3, kBrass, 8, true)->style.innerGlow = 0;
    // The canvas grain of the baked panel, faint over the slate.
    if (auto grain = Art("panel_grain")) {
        // The inset of 6 keeps the grain off the 3-unit brass border.
        RectTransform* g = Node("Grain", frame->gameObject())->Stretch(6, 6, 6, 6);
        auto* img = g->gameObject()->AddComponent<UiImage>();
        img->sprite = grain;
        img->color = Color{1, 1, 1, 0.18f};
        // The frame's own panel already takes the pointer, so the grain stays out of hit tests.
        img->raycastTarget = false;
    }
    // With an empty title no plate is made and *titleText is left unwritten, so a caller should
    // start its pointer at null. To get a plate whose text is set later, pass a title that is not
    // empty, such as a single space.
    if (!title.empty()) {
        RectTransform* plate =
            Node("TitlePlate", frame->gameObject())->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -6}, {-12, 64});
        Panel(plate, kOliveDark, 12, 0.28f);
        Panel(Node("Trim", plate->gameObject())->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 3}), kBrass, 0, 0.4f);
        RectTransform* t = Node("TitleText", plate->gameObject())->Stretch(24, 4, 24, 0);
        Text* text = Label(t, title, 30, kKhaki, TextAnchor::MiddleCenter, true);
        text->shadowOffset = {0, -3};
        if (titleText) *titleText = text;
    }
    return frame;
}

RectTransform* WindowStyle::Dimmer(GameObject* root, float alpha) {
    RectTransform* dim = Node("Dimmer", root)->Stretch();
    Panel(dim, Color{0.04f, 0.05f, 0.05f, alpha}, 0, 0, 0, kBrass, 0, true);
    return dim;
}

Button* WindowStyle::MakeButton(GameObject* parent, const std::string& name, const std::string& caption, Vector2 size,
                                Vector2 pos, ButtonKind kind, Vector2 anchor, Text** captionText) {
    // The pivot is the centre, so pos places the button's middle relative to the anchor, not its
    // edge. A 70-high button at y = 64 on the bottom anchor covers 29 to 99.
    RectTransform* rt = Node(name, parent)->Set(anchor, anchor, {0.5f, 0.5f}, pos, size);
    // The baked frame of its kind; a drawn panel of the same colours without it.
    const char* frame = kind == ButtonKind::Primary  ? "frame_button_primary"
                        : kind == ButtonKind::Danger ? "frame_button_danger"
                                                     : "frame_button";
    if (auto sprite = Art(frame)) {
        auto* img = rt->gameObject()->AddComponent<UiImage>();
        img->sprite = sprite;
    } else {
        const Color face = kind == ButtonKind::Primary ? kOlive : kind == ButtonKind::Danger ? kRust : kOliveDark;
        Panel(rt, face, 12, 0.3f, 3, kind == ButtonKind::Primary ? kBrassLight : kBrass, 4, true);
    }
    auto* b = rt->gameObject()->AddComponent<Button>();
    b->transition = SelectableTransition::Scale;
    // Inside the frame's rivets; a long caption shrinks to fit between them.
    const float inset = size.x >= 200 ? 32.f : 18.f;
    // A 240-wide button leaves 240 - 2 * 32 = 176 units for its caption; a 180-wide one leaves 180
    // - 2 * 18 = 144.
    RectTransform* t = Node("Text", rt->gameObject())->Stretch(inset, 4, inset, 4);
    Text* text = Label(t, caption, size.y >= 64 ? 28 : 24, kKhaki, TextAnchor::MiddleCenter, true);
    if (captionText) *captionText = text;
    return b;
}

Button* WindowStyle::CloseButton(RectTransform* frame) {
    // A tall frame's button sits lower on its edge, clear of the resource
    // counters along the screen's top.
    const float inset = frame->sizeDelta.y >= 600 ? -44.f : -14.f;  // a frame that reaches the top strip
    // The height test reads sizeDelta, which is the real height only while the frame's anchors
    // coincide, as Centered sets them. With the usual -14 the 52-unit button sticks out 12 past
    // the top edge; with -44 its top lies 18 below it.
    RectTransform* rt =
        Node("CloseButton", frame->gameObject())->Set({1, 1}, {1, 1}, {0.5f, 0.5f}, {-14, inset}, {52, 52});
    Panel(rt, kRust, 26, 0.35f, 3, kBrassLight, 3, true);
    auto* b = rt->gameObject()->AddComponent<Button>();
    b->transition = SelectableTransition::Scale;
    Label(Node("Text", rt->gameObject())->Stretch(), "X", 26, kKhaki, TextAnchor::MiddleCenter, true);
    return b;
}

std::shared_ptr<const Sprite> WindowStyle::Art(const std::string& name) {
    static std::map<std::string, std::shared_ptr<const Sprite>> cache;
    if (name.empty()) return nullptr;
    const std::string path = io::Join(io::AssetsPath(), "art/ui/" + name + ".png");
    auto it = cache.find(path);
    // A hit may be a null sprite: failures are cached too, so a missing picture warns once and is
    // not looked for again until the process restarts.
    if (it != cache.end()) return it->second;
    std::shared_ptr<const Sprite> sprite;
    // A file that exists but does not load takes the same path as a missing one.
    if (auto texture = io::Exists(path) ? Texture::LoadPng(path) : nullptr) {
        auto s = Sprite::Create(texture);
        s->name = name;
        sprite = s;
    } else {
        Log::Warning("No interface picture \"" + name + "\" in " + path);
    }
    cache[path] = sprite;
    return sprite;
}

// Returns an image in either case, so callers can set its fields without a null check. Neither the
// picture nor the fallback panel takes the pointer.
UiImage* WindowStyle::Picture(GameObject* parent, const std::string& name, const std::string& art, Vector2 size,
                              Vector2 pos, Vector2 anchor, Color fallback) {
    RectTransform* rt = Node(name, parent)->Set(anchor, anchor, {0.5f, 0.5f}, pos, size);
    if (auto sprite = Art(art)) {
        auto* img = rt->gameObject()->AddComponent<UiImage>();
        img->sprite = sprite;
        img->raycastTarget = false;
        return img;
    }
    return Panel(rt, fallback, 10, 0.2f);
}
