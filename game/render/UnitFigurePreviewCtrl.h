#pragma once
// A unit's preview in a window: its baked figure drawn standing at ease, a few
// frames of its idle animation drawn once per unit kind and played on an
// interface image.
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class UiImage;
struct Sprite;
}  // namespace engine

class UnitFigurePreviewCtrl : public engine::Component {
public:
    std::vector<std::shared_ptr<const engine::Sprite>> frames;
    engine::UiImage* image = nullptr;
    float fps = 8;

    void Update() override;

    // The idle frames of a figure ("anim/units/NAME.json"), cropped to what
    // they cover; empty when there is no such figure. Drawn once per name.
    static const std::vector<std::shared_ptr<const engine::Sprite>>& Frames(const std::string& figure);
    // Puts the figure into `box` (keeping its proportions) as a child image;
    // false when the figure has no frames.
    static bool Build(engine::GameObject& box, const std::string& figure, float width, float height);
};
