#pragma once
// The look of the game's windows, shared by every window builder: the field
// palette of the loading screen, framed panels with a title plate, buttons
// with a caption, labels, and pictures from the baked interface art
// (<assets>/art/ui, names listed in docs/ARCHITECTURE.md).
//
// Windows are laid out in canvas units for the window canvas (1280 x 720,
// width and height blended): every screen from square to 20:9 shows at least
// 960 x 640 units, so a window no larger than 900 x 560 that is anchored to the
// centre fits every aspect ratio.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
struct Sprite;
class UiImage;
}  // namespace engine

class WindowStyle {
public:
    static constexpr engine::Color kSky = engine::Color::Rgba8(52, 60, 62);
    static constexpr engine::Color kSlateDark = engine::Color::Rgba8(27, 33, 35);
    static constexpr engine::Color kSlate = engine::Color::Rgba8(43, 52, 55);
    static constexpr engine::Color kSlateLight = engine::Color::Rgba8(60, 71, 72);
    static constexpr engine::Color kOliveDark = engine::Color::Rgba8(58, 66, 38);
    static constexpr engine::Color kOlive = engine::Color::Rgba8(88, 98, 54);
    static constexpr engine::Color kOliveLight = engine::Color::Rgba8(128, 138, 82);
    static constexpr engine::Color kKhaki = engine::Color::Rgba8(206, 193, 150);
    static constexpr engine::Color kKhakiDim = engine::Color::Rgba8(160, 150, 116);
    static constexpr engine::Color kBrass = engine::Color::Rgba8(186, 150, 70);
    static constexpr engine::Color kBrassLight = engine::Color::Rgba8(222, 186, 104);
    static constexpr engine::Color kRust = engine::Color::Rgba8(146, 70, 48);
    static constexpr engine::Color kShadow = engine::Color::Rgba8(10, 12, 12, 170);

    // A new rectangle under parent.
    static engine::RectTransform* Node(const std::string& name, engine::GameObject* parent);
    // A centred rectangle of the given size.
    static engine::RectTransform* Centered(const std::string& name, engine::GameObject* parent, engine::Vector2 size,
                                           engine::Vector2 offset = {0, 0});

    static engine::UiImage* Panel(engine::RectTransform* rt, engine::Color color, float radius, float shade,
                                  float border = 0, engine::Color borderColor = kBrass, float shadow = 0,
                                  bool raycastTarget = false);
    // A label filling rt (shadowed glyphs).
    static engine::Text* Label(engine::RectTransform* rt, const std::string& text, int size, engine::Color color,
                               engine::TextAnchor align, bool bold = false);

    // The window body: a dark framed panel with a brass border that takes the
    // pointer (taps do not fall through to the battle). With a title, an olive
    // plate across the top carries it (its text object is "TitleText").
    static engine::RectTransform* Frame(engine::GameObject* root, engine::Vector2 size, const std::string& title,
                                        engine::Text** titleText = nullptr);
    // A screen-wide dimmer that takes the pointer, under a modal window.
    static engine::RectTransform* Dimmer(engine::GameObject* root, float alpha = 0.55f);

    // A button named `name` with its caption in a child "Text". primary: the
    // brighter olive with a brass light border; danger: rust.
    enum class ButtonKind { Normal, Primary, Danger };
    static engine::Button* MakeButton(engine::GameObject* parent, const std::string& name, const std::string& caption,
                                      engine::Vector2 size, engine::Vector2 pos, ButtonKind kind = ButtonKind::Normal,
                                      engine::Vector2 anchor = {0.5f, 0}, engine::Text** captionText = nullptr);
    // A square close button ("X") at the frame's top-right corner, named "CloseButton".
    static engine::Button* CloseButton(engine::RectTransform* frame);

    // The baked interface picture `name` (null with a warning when missing);
    // pictures are loaded once and shared.
    static std::shared_ptr<const engine::Sprite> Art(const std::string& name);
    // An image of a baked picture on a new rectangle; without the picture, a
    // plain panel of `fallback` colour stands in.
    static engine::UiImage* Picture(engine::GameObject* parent, const std::string& name, const std::string& art,
                                    engine::Vector2 size, engine::Vector2 pos, engine::Vector2 anchor = {0.5f, 0.5f},
                                    engine::Color fallback = kSlateLight);
};
