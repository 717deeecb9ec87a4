#pragma once
// The tutorial's windows: the modal card that explains a resource or a
// gesture (caption, description, one of four pictures; it may pause the
// battle), and the short message strip that slides away before it closes.
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/ui/windows/ClosableWindowCtrl.h"
#include "game/ui/windows/WindowOptions.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Text;
class UiImage;
}  // namespace engine

class TutorialWindowCtrl : public ClosableWindowCtrl {
public:
    static TutorialWindowCtrl* instance;
    static constexpr const char* kTemplate = "TutorialWindow";
    static constexpr float kDimAlpha = 0.45f;
    static constexpr float kTextShift = 90;  // the texts' offset beside a picture

    engine::Ref<engine::Text> Title, Description;
    engine::Ref<engine::GameObject> MoneyResourceThumb, DragNDropThumb, RagePointsResourceThumb, SwipeThumb;
    engine::Ref<engine::UiImage> BG;          // takes taps only while a tap closes the window
    engine::Ref<engine::GameObject> TapHint;  // "tap to continue", shown with it
    // Run once per close; the scripts add their next step and clear it.
    engine::Event<> OnClose;

    void Awake() override;
    void OnDestroy() override;
    void SetOptions(ClosableWindowOptionsPtr options) override;
    void Close() override;
    void EnableCloseOnOutsideClick(bool on);
    bool closesOnOutsideClick() const { return _closeOnOutsideClick; }
    const TutorialWindowOptions* tutorialOptions() const { return _options.get(); }

private:
    std::shared_ptr<TutorialWindowOptions> _options;
    bool _closeOnOutsideClick = true;
};

class TutorialMessageWindowCtrl : public ClosableWindowCtrl {
public:
    static TutorialMessageWindowCtrl* instance;
    static constexpr const char* kTemplate = "TutorialMessageWindow";
    static constexpr double kHideSeconds = 0.25;  // the strip's hide animation, real time

    engine::Ref<engine::CanvasGroup> Animator;  // what the hide animation fades
    engine::Ref<engine::Text> MessageText;

    void OnDestroy() override;
    void SetOptions(ClosableWindowOptionsPtr options) override;
    // Starts the hide animation; its end closes the window.
    void Close() override;
    void OnAnimationEndEvent();
    bool hiding() const { return _hiding; }

private:
    engine::Routine _Hide();
    engine::RoutineHandle _hideRoutine{};
    bool _hiding = false;
};
