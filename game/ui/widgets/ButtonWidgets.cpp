/*
 * Gives buttons their shared behaviour: a switch between enabled and disabled looks, a
 * notification badge, and a click response of animation, sound and analytics event. The three
 * components do not depend on each other, and they skip optional parts that are absent.
 */
#include "game/ui/widgets/ButtonWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ShineEffect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/battle/director/BattleHooks.h"
#include "game/sound/SoundController.h"

using namespace engine;

// Looks only on its own object, where either part may be missing. Before this has run, ChangeState
// has nothing to change.
void StateChangerCtrl::Awake() {
    _image = Ref<UiImage>(gameObject()->GetComponent<UiImage>());
    _text = Ref<Text>(gameObject()->GetComponent<Text>());
}

void StateChangerCtrl::ChangeState(bool isEnable) {
    if (UiImage* image = _image.Get()) {
        // Sprites are swapped only when both are set, so a button with just one never loses its
        // picture; the colour changes either way.
        if (EnabledSprite && DisabledSprite) image->sprite = isEnable ? EnabledSprite : DisabledSprite;
        image->color = isEnable ? EnabledSpriteColor : DisabledSpriteColor;
    }
    if (Text* text = _text.Get()) text->color = isEnable ? EnabledTextColor : DisabledTextColor;
}

// Starts with the badge off and its text empty, which also undoes a notification shown before
// Awake.
void NotifyButtonCtrl::Awake() { ShowNotificationComponent(false, ""); }

void NotifyButtonCtrl::ShowNotificationComponent(bool isTrue, const std::string& text) {
    if (NotificationComponent) NotificationComponent->SetActive(isTrue);
    if (Glow) Glow->SetActive(isTrue);
    if (NotificationText) NotificationText->SetText(text);
    if (UIShiny) UIShiny->SetEnabled(isTrue);
}

void DefaultButtonCtrl::Awake() {
    GameObject* object = gameObject();
    if (!object->GetComponent<CanvasGroup>()) object->AddComponent<CanvasGroup>();
    auto* animator = object->AddComponent<Animator>();
    // Unscaled time lets the press animation play on while the game's time scale is zero.
    animator->updateMode = AnimatorUpdateMode::UnscaledTime;
    // Read only here, so it has to be assigned before Awake runs.
    if (AnimatorController) AnimatorController(*animator);
    if (auto* button = object->GetComponent<Button>()) {
        button->transition = SelectableTransition::Animation;
        // The callbacks hold references instead of bare pointers, so they can tell when the
        // animator or this component is gone.
        Ref<Animator> anim(animator);
        button->animationTrigger.Add([anim](const std::string& trigger) {
            if (anim) anim->SetTrigger(trigger);
        });
        Ref<DefaultButtonCtrl> self(this);
        button->onClick.Add([self] {
            if (self) self->OnClickThis();
        });
    }
}

void DefaultButtonCtrl::OnClickThis() {
    // An empty event name sends no analytics, but the tap sound still plays.
    if (!analyticsEventName.empty()) CallHook(BattleHooks::Get().track, analyticsEventName);
    if (SoundController::instance) SoundController::instance->PlaySoundEffect("button_tap", false, 0.3f);
}
