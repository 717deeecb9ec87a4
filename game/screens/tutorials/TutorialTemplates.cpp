/*
 * Builds the object trees of the tutorial's explaining window, its message strip and a tooltip
 * bubble in code, and registers each builder under a template name. Every builder follows the same
 * order: lay out the nodes, switch taps off across the finished tree, then add the controller
 * component and hand it references to the parts it drives. Texts start empty except the fixed tap
 * hint, so the content has to come through those references.
 */
#include "game/screens/tutorials/TutorialTemplates.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/screens/tutorials/TutorialWindowCtrl.h"
#include "game/ui/widgets/PopupComponentCtrl.h"
#include "game/ui/windows/WindowStyle.h"

using namespace engine;
using S = WindowStyle;

namespace {

// Only what is named takes taps; the rest lets them through.
void NoTaps(GameObject& root) {
    // Reaches only the graphics that exist at the time of the call, so the builders run it after
    // their last panel, picture or label.
    for (Graphic* g : root.GetComponentsInChildren<Graphic>(true)) g->raycastTarget = false;
}

// The dimmed background and the card are siblings under a stretched root. Background first, card
// second, so the card draws on top.
void BuildTutorialWindow(GameObject& root) {
    root.AddComponent<RectTransform>()->Stretch();
    // Full screen behind the card: a tap anywhere closes the window while it may.
    RectTransform* bg = S::Node("BG", &root)->Stretch();
    UiImage* bgImage =
        S::Panel(bg, Color{0.04f, 0.05f, 0.05f, TutorialWindowCtrl::kDimAlpha}, 0, 0, 0, S::kBrass, 0, true);
    // The card keeps to the upper part of the screen, clear of the lanes and the unit row.
    RectTransform* frame = S::Node("Frame", &root)->Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -96}, {700, 230});
    S::Panel(frame, S::kSlateDark, 16, 0.18f, 3, S::kBrass, 8);
    GameObject* f = frame->gameObject();
    // All four pictures share one size and spot at the card's left edge, so they are meant to be
    // shown one at a time.
    const Vector2 thumbSize{150, 150};
    const Vector2 thumbAt{100, 0};
    GameObject* courage =
        S::Picture(f, "MoneyResourceThumb", "courage_resource_thumb", thumbSize, thumbAt, {0, 0.5f}, S::kBrass)
            ->gameObject();
    GameObject* drag =
        S::Picture(f, "DragNDropThumb", "drag_n_drop_thumb", thumbSize, thumbAt, {0, 0.5f})->gameObject();
    GameObject* rage =
        S::Picture(f, "RagePointsResourceThumb", "rage_points_resource_thumb", thumbSize, thumbAt, {0, 0.5f}, S::kRust)
            ->gameObject();
    GameObject* swipe = S::Picture(f, "SwipeThumb", "swipe_thumb", thumbSize, thumbAt, {0, 0.5f})->gameObject();
    // The text column starts right of the picture: on the 700 wide card the width is 700 - 220 =
    // 480, shifted by 90, so it runs from 200 to 680. Downwards, the title takes 20 to 68, the
    // description 69 to 189 and the hint 192 to 218 of the card's 230, so a change to one height
    // affects its neighbour.
    RectTransform* titleRt = S::Node("Title", f)->Set({0, 1}, {1, 1}, {0.5f, 1}, {90, -20}, {-220, 48});
    Text* title = S::Label(titleRt, "", 32, S::kBrassLight, TextAnchor::MiddleLeft, true);
    RectTransform* descRt = S::Node("Description", f)->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {90, -14}, {-220, -110});
    Text* description = S::Label(descRt, "", 24, S::kKhaki, TextAnchor::UpperLeft);
    description->wrap = true;
    RectTransform* hintRt = S::Node("TapHint", f)->Set({0, 0}, {1, 0}, {0.5f, 0}, {90, 12}, {-220, 26});
    S::Label(hintRt, "TAP TO CONTINUE", 16, S::kKhakiDim, TextAnchor::MiddleLeft, true);

    auto* window = root.AddComponent<TutorialWindowCtrl>();
    NoTaps(root);
    // Must come after NoTaps, which has just cleared this flag too; the button added to the same
    // node below needs a graphic that takes taps.
    bgImage->raycastTarget = true;
    window->BG = Ref<UiImage>(bgImage);
    window->Title = Ref<Text>(title);
    window->Description = Ref<Text>(description);
    window->MoneyResourceThumb = Ref<GameObject>(courage);
    window->DragNDropThumb = Ref<GameObject>(drag);
    window->RagePointsResourceThumb = Ref<GameObject>(rage);
    window->SwipeThumb = Ref<GameObject>(swipe);
    window->TapHint = Ref<GameObject>(hintRt->gameObject());
    auto* button = bg->gameObject()->AddComponent<Button>();
    button->transition = SelectableTransition::None;
    Ref<TutorialWindowCtrl> self(window);
    // The handler holds a Ref and tests it before use, and a tap does nothing while
    // closesOnOutsideClick() is false.
    window->BindButton(button, [self] {
        if (self && self->closesOnOutsideClick()) self->Close();
    });
    // A new window starts with no picture showing; the references stored above still reach the
    // hidden objects.
    for (GameObject* picture : {courage, drag, rage, swipe}) picture->SetActive(false);
}

// Unlike the window above, no graphic gets its taps back, so the strip never blocks the battle
// under it.
void BuildTutorialMessageWindow(GameObject& root) {
    root.AddComponent<RectTransform>()->Stretch();
    RectTransform* strip = S::Node("Strip", &root)->Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -150}, {820, 76});
    S::Panel(strip, S::kOliveDark.WithAlpha(0.94f), 14, 0.3f, 3, S::kBrass, 6);
    // The group sits on the strip, above the text node, so fading it fades plate and text
    // together.
    auto* group = strip->gameObject()->AddComponent<CanvasGroup>();
    RectTransform* textRt = S::Node("MessageText", strip->gameObject())->Stretch(24, 6, 24, 6);
    Text* text = S::Label(textRt, "", 24, S::kKhaki, TextAnchor::MiddleCenter, true);
    text->wrap = true;
    NoTaps(root);
    auto* window = root.AddComponent<TutorialMessageWindowCtrl>();
    window->Animator = Ref<CanvasGroup>(group);
    window->MessageText = Ref<Text>(text);
}

// The facade's tooltip bubble: a short line on a small brass-edged plate.
void BuildToolTipComponent(GameObject& root) {
    auto* rt = root.AddComponent<RectTransform>();
    // Only the size is set here, not a position. The insets leave the text 252 by 46.
    rt->sizeDelta = {280, 54};
    UiImage* box = S::Panel(rt, S::kOliveDark.WithAlpha(0.96f), 12, 0.3f, 2, S::kBrassLight, 4);
    Text* text =
        S::Label(S::Node("Text", &root)->Stretch(14, 4, 14, 4), "", 20, S::kKhaki, TextAnchor::MiddleCenter, true);
    text->wrap = true;
    NoTaps(root);
    auto* tip = root.AddComponent<ToolTipComponentCtrl>();
    tip->BoxImage = Ref<UiImage>(box);
    tip->Text = Ref<Text>(text);
}

}  // namespace

void RegisterTutorialTemplates() {
    Templates::Register(TutorialWindowCtrl::kTemplate, BuildTutorialWindow);
    Templates::Register(TutorialMessageWindowCtrl::kTemplate, BuildTutorialMessageWindow);
    // A tooltip template registered earlier under this name is kept; the two windows are
    // registered without such a check.
    if (!Templates::Has("ToolTipComponent")) Templates::Register("ToolTipComponent", BuildToolTipComponent);
}
