#pragma once
// Small button behaviours: the two-state look switcher, the notification
// badge and the default button (press animation in unscaled time, tap sound,
// analytics event).
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class GameObject;
class ShineEffect;
class Text;
class UiImage;
struct Sprite;
}  // namespace engine

class StateChangerCtrl : public engine::Component {
public:
    std::shared_ptr<const engine::Sprite> EnabledSprite, DisabledSprite;
    engine::Color EnabledSpriteColor = engine::Color::White(), DisabledSpriteColor = engine::Color::White();
    engine::Color EnabledTextColor = engine::Color::White(), DisabledTextColor = engine::Color::White();

    void Awake() override;
    void ChangeState(bool isEnable);

private:
    engine::Ref<engine::UiImage> _image;
    engine::Ref<engine::Text> _text;
};

class NotifyButtonCtrl : public engine::Component {
public:
    engine::Ref<engine::GameObject> NotificationComponent, Glow;
    engine::Ref<engine::Text> NotificationText;
    engine::Ref<engine::ShineEffect> UIShiny;

    void Awake() override;
    void ShowNotificationComponent(bool isTrue, const std::string& text);
};

class DefaultButtonCtrl : public engine::Component {
public:
    // Fills the press animation's states and transitions (the template sets it).
    std::function<void(engine::Animator&)> AnimatorController;
    std::string analyticsEventName;

    void Awake() override;
    void OnClickThis();
};
