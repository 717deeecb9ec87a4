// The reward windows, built from the canvas toolkit in the look of the
// general windows.
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/battle/director/BattleHooks.h"
#include "game/screens/shop/RewardWindows.h"
#include "game/screens/shop/ShopWindows.h"
#include "game/services/AdController.h"
#include "game/ui/widgets/CollectItemCtrl.h"
#include "game/ui/windows/UIController.h"
#include "game/ui/windows/WindowStyle.h"

using namespace engine;
using S = WindowStyle;

namespace {

// The window builders call this first, so their root fills its parent and anchors below it are
// fractions of the whole area. The item builders give their root a fixed size instead.
RectTransform* Root(GameObject& root) { return root.AddComponent<RectTransform>()->Stretch(); }

// Lays children out side by side around the middle. Size control and forced expansion are both
// off, so each child keeps the size set on its own rect and spare width stays empty at the two
// ends.
HorizontalLayoutGroup* Row(RectTransform* rt, float spacing) {
    auto* row = rt->gameObject()->AddComponent<HorizontalLayoutGroup>();
    row->spacing = spacing;
    row->childAlignment = TextAnchor::MiddleCenter;
    row->childControlWidth = row->childControlHeight = false;
    row->childForceExpandWidth = row->childForceExpandHeight = false;
    return row;
}

// An icon with its count under it.
void BuildResourceItem(GameObject& root) {
    auto* rt = root.AddComponent<RectTransform>();
    // The size is given twice: a group like the one from Row goes by the rect, while the
    // LayoutElement serves a group that controls its children. Change both together.
    rt->sizeDelta = {110, 120};
    auto* le = root.AddComponent<LayoutElement>();
    le->preferredWidth = 110;
    le->preferredHeight = 120;
    // ShowPair fills an entry through GetComponentInChildren, so this item relies on having one
    // image and one text. A second picture or label placed ahead of these could receive the icon
    // or the count instead.
    S::Picture(&root, "Icon", "", {84, 84}, {0, 16}, {0.5f, 0.5f}, S::kSlateLight);
    S::Label(S::Node("CountText", &root)->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 34}), "", 26, S::kKhaki,
             TextAnchor::MiddleCenter, true);
}

// Builds one day's card and hands its parts to SevenDaysRewardItemCtrl. The parts are created
// whatever the day holds; SetData later fills the empty texts and pictures and switches the
// reward, linked reward and tick on or off.
void BuildSevenDaysRewardItem(GameObject& root) {
    auto* rt = root.AddComponent<RectTransform>();
    rt->sizeDelta = {112, 190};
    auto* le = root.AddComponent<LayoutElement>();
    le->preferredWidth = 112;
    le->preferredHeight = 190;
    auto* item = root.AddComponent<SevenDaysRewardItemCtrl>();
    UiImage* bg = S::Panel(S::Node("BG", &root)->Stretch(), Color::White(), 10, 0.25f, 2, S::kBrass, 4);
    item->BG = Ref<UiImage>(bg);
    // SetData tints the background by status: FinishedColor for a collected day, plain white for
    // the one ready to claim, ActiveColor for the rest.
    item->ActiveColor = S::kSlate;
    item->FinishedColor = S::kOliveDark;
    item->DayText = Ref<Text>(S::Label(S::Node("DayText", &root)->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -6}, {0, 32}), "",
                                       22, S::kKhaki, TextAnchor::MiddleCenter, true));
    RectTransform* res =
        S::Node("ResourceItem", &root)->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -4}, {100, 110});
    item->ResourceItem = Ref<GameObject>(res->gameObject());
    item->ResourceIcon = Ref<UiImage>(S::Picture(res->gameObject(), "Icon", "", {72, 72}, {0, 14}));
    item->ResourceText =
        Ref<Text>(S::Label(S::Node("CountText", res->gameObject())->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 30}), "",
                           24, S::kKhaki, TextAnchor::MiddleCenter, true));
    RectTransform* linked = S::Node("LinkedRewardPanel", &root)->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 6}, {-12, 30});
    S::Panel(linked, S::kRust, 6, 0.2f);
    item->LinkedRewardPanel = Ref<GameObject>(linked->gameObject());
    item->LinkedRewardIcon =
        Ref<UiImage>(S::Picture(linked->gameObject(), "LinkedRewardIcon", "", {26, 26}, {16, 0}, {0, 0.5f}));
    item->LinkedRewardText = Ref<Text>(S::Label(S::Node("LinkedRewardText", linked->gameObject())->Stretch(32, 0, 4, 0),
                                                "", 16, S::kKhaki, TextAnchor::MiddleCenter, true));
    UiImage* tick = S::Picture(&root, "TickMark", "crosshair", {56, 56}, {0, -4}, {0.5f, 0.5f}, S::kOliveLight);
    tick->color = S::kOliveLight;
    item->TickMark = Ref<GameObject>(tick->gameObject());
}

// Builds the frame with an empty row of days on top, today's or tomorrow's reward at the bottom
// and the claim button beside it. DailyRewardsWindowCtrl fills these in once its options are set.
void BuildDailyRewardsWindow(GameObject& root) {
    Root(root);
    S::Dimmer(&root);
    RectTransform* frame = S::Frame(&root, {900, 520}, "DAILY REWARDS");
    // The frame is 900 wide and the row takes 40 less, so 860. Seven cards of 112 with six gaps of
    // 10 need 844 and fit; an eighth would need 966.
    RectTransform* list = S::Node("DailyRewardsDataListComponent", frame->gameObject())
                              ->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -84}, {-40, 200});
    Row(list, 10);
    RectTransform* panel = S::Node("TodaysAndTomorrowsRewardPanel", frame->gameObject())
                               ->Set({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {-120, 30}, {480, 180});
    S::Panel(panel, S::kSlate, 12, 0.2f, 2, S::kBrass);
    auto* window = root.AddComponent<DailyRewardsWindowCtrl>();
    window->TodaysAndTomorrowsRewardPanel = Ref<GameObject>(panel->gameObject());
    window->TodaysAndTomorrowsRewardPanelText =
        Ref<Text>(S::Label(S::Node("TodaysAndTomorrowsRewardPanelText", panel->gameObject())
                               ->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -6}, {0, 36}),
                           "", 24, S::kBrassLight, TextAnchor::MiddleCenter, true));
    RectTransform* res = S::Node("TodaysAndTomorrowsRewardPanelResourceItem", panel->gameObject())
                             ->Set({0, 0}, {0, 0}, {0, 0}, {30, 10}, {110, 120});
    window->TodaysAndTomorrowsRewardPanelResourceItem = Ref<GameObject>(res->gameObject());
    window->TodaysAndTomorrowsRewardPanelResourceIcon =
        Ref<UiImage>(S::Picture(res->gameObject(), "Icon", "", {80, 80}, {0, 16}));
    window->TodaysAndTomorrowsRewardPanelResourceText =
        Ref<Text>(S::Label(S::Node("CountText", res->gameObject())->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 32}), "",
                           26, S::kKhaki, TextAnchor::MiddleCenter, true));
    RectTransform* linked = S::Node("TodaysAndTomorrowsRewardPanelLinkedRewardItem", panel->gameObject())
                                ->Set({1, 0}, {1, 0}, {1, 0}, {-20, 10}, {300, 120});
    window->TodaysAndTomorrowsRewardPanelLinkedRewardItem = Ref<GameObject>(linked->gameObject());
    window->TodaysAndTomorrowsRewardPanelLinkedRewardIcon = Ref<UiImage>(S::Picture(
        linked->gameObject(), "TodaysAndTomorrowsRewardPanelLinkedRewardIcon", "", {90, 90}, {50, 10}, {0, 0.5f}));
    window->TodaysAndTomorrowsRewardPanelLinkedRewardText = Ref<Text>(
        S::Label(S::Node("TodaysAndTomorrowsRewardPanelLinkedRewardText", linked->gameObject())->Stretch(100, 0, 0, 0),
                 "", 22, S::kKhaki, TextAnchor::MiddleLeft, true));
    Button* claim =
        S::MakeButton(frame->gameObject(), "ClaimButton", "CLAIM", {240, 80}, {300, 80}, S::ButtonKind::Primary);
    window->ClaimButton = Ref<Button>(claim);
    // Passed on empty. _LoadRewardItems destroys whatever children the list has before it adds the
    // cards, so nothing permanent may be placed under it.
    window->DailyRewardsDataListComponent = Ref<GameObject>(list->gameObject());
    // The handlers hold a bare window pointer, which relies on the buttons sitting under the
    // window's own root and going with it.
    window->BindButton(claim, [window] { window->OnClickClaimButton(); });
    window->BindButton(S::CloseButton(frame), [window] { window->OnClickBackButton(); });
}

// Has no button: the window ends through the timer its controller starts in SetOptions, which also
// fills the empty row.
void BuildCollectRewardsWindow(GameObject& root) {
    Root(root);
    S::Dimmer(&root, 0.4f);
    RectTransform* frame = S::Frame(&root, {720, 300}, "REWARDS");
    RectTransform* panel = S::Node("RewardsPanel", frame->gameObject())->Stretch(20, 80, 20, 30);
    Row(panel, 16);
    auto* window = root.AddComponent<CollectRewardsWindowCtrl>();
    window->RewardsPanel = Ref<GameObject>(panel->gameObject());
}

void BuildCrateCollectItem(GameObject& root) {
    auto* rt = root.AddComponent<RectTransform>();
    // The centre anchors must match those of the crate button, because _Open places the piece by
    // adding an offset to the button's anchoredPosition.
    rt->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {104, 124});
    auto* piece = root.AddComponent<CrateCollectItemCtrl>();
    UiImage* glow = S::Panel(S::Node("Glow", &root)->Stretch(-8, -8, -8, -8), S::kBrassLight.WithAlpha(0.3f), 40, 0, 0,
                             S::kBrass, 0, true);
    piece->Glow = Ref<GameObject>(glow->gameObject());
    piece->ItemImage = Ref<UiImage>(S::Picture(&root, "ItemImage", "", {84, 84}, {0, 16}));
    piece->CountText = Ref<Text>(S::Label(S::Node("CountText", &root)->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 32}),
                                          "", 26, S::kKhaki, TextAnchor::MiddleCenter, true));
    // A tap collects the piece.
    auto* button = root.AddComponent<Button>();
    // The handler keeps a Ref and tests it, since a piece can be destroyed on its own when the
    // next crate opens while the window lives on.
    Ref<CrateCollectItemCtrl> self(piece);
    button->onClick.Add([self] {
        if (self) self->Collect();
    });
}

void BuildCrateFlyingIcon(GameObject& root) {
    auto* rt = root.AddComponent<RectTransform>();
    // Same anchors as a crate piece, because _SendIcons copies the piece's anchoredPosition to
    // start the flight from there.
    rt->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 40});
    UiImage* image = S::Picture(&root, "Icon", "coin_icon", {40, 40}, {0, 0});
    // Icons fly over the crate and the other pieces; as raycast targets they would catch the taps
    // meant for those.
    image->raycastTarget = false;
    // It flies to the counter of what was collected and goes on arrival.
    root.AddComponent<CollectItemCtrl>()->Image = Ref<UiImage>(image);
}

void BuildCrateOpenWindow(GameObject& root) {
    Root(root);
    S::Dimmer(&root, 0.7f);
    RectTransform* stage = S::Centered("Stage", &root, {900, 560});
    UiImage* glow = S::Panel(
        S::Node("Glow", stage->gameObject())->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -80}, {280, 280}),
        S::kBrassLight.WithAlpha(0.25f), 140, 0);
    RectTransform* crate = S::Node("CrateButton", stage->gameObject())
                               ->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -80}, {200, 200});
    UiImage* crateImage = S::Panel(crate, S::kSlateLight, 8, 0.2f);
    // The Button on this object gets its taps through this image, so the image has to be hit by
    // raycasts.
    crateImage->raycastTarget = true;
    auto* crateButton = crate->gameObject()->AddComponent<Button>();
    S::Label(S::Node("Hint", stage->gameObject())->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 40}),
             "TAP THE CRATE, THEN EACH PRIZE", 22, S::kKhakiDim, TextAnchor::MiddleCenter, true);
    auto* window = root.AddComponent<CrateOpenWindowCtrl>();
    window->CrateButton = Ref<Button>(crateButton);
    window->CrateImage = Ref<UiImage>(crateImage);
    window->Glow = Ref<GameObject>(glow->gameObject());
    // Pieces become siblings of the crate, so both positions are measured from the same stage
    // centre. With the crate at (0, -80) and a radius of 250, the highest piece is centred at 170
    // and reaches 232, inside the stage's upper limit of 280.
    window->PiecesParent = Ref<GameObject>(stage->gameObject());
    window->BindButton(crateButton, [window] { window->OnClickCrate(); });
}

void BuildFuelRewardAdWindow(GameObject& root) {
    Root(root);
    S::Dimmer(&root);
    RectTransform* frame = S::Frame(&root, {620, 360}, "FREE FUEL");
    S::Picture(frame->gameObject(), "FuelIcon", "fuel_can", {110, 110}, {-180, 10});
    // The amount comes from the same constant that OnClickWatchButton credits, so the message and
    // the payment cannot drift apart.
    S::Label(S::Node("MessageText", frame->gameObject())->Stretch(250, 90, 40, 90),
             "Watch a short ad for +" + std::to_string(FuelRewardAdWindowCtrl::kFuelForAd) + " fuel.", 26, S::kKhaki,
             TextAnchor::MiddleLeft);
    auto* window = root.AddComponent<FuelRewardAdWindowCtrl>();
    window->BindButton(
        S::MakeButton(frame->gameObject(), "WatchButton", "WATCH", {240, 76}, {0, 40}, S::ButtonKind::Primary),
        [window] { window->OnClickWatchButton(); });
    window->BindButton(S::CloseButton(frame), [window] { window->Close(); });
}

// Builds one window for both kinds of ad. SetOptions shows the finish button only when the options
// carry a callback; otherwise the window closes by itself.
void BuildAdWindow(GameObject& root) {
    Root(root);
    S::Panel(S::Node("Backdrop", &root)->Stretch(), S::kSlateDark, 0, 0.4f, 0, S::kBrass, 0, true);
    S::Picture(&root, "Emblem", "emblem", {180, 180}, {0, 80});
    S::Label(S::Node("Caption", &root)->Set({0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, -60}, {0, 60}), "AD BREAK", 48,
             S::kKhaki, TextAnchor::MiddleCenter, true);
    auto* window = root.AddComponent<AdWindowCtrl>();
    Button* finish = S::MakeButton(&root, "FinishButton", "FINISH", {260, 80}, {0, 90}, S::ButtonKind::Primary);
    window->FinishButton = Ref<GameObject>(finish->gameObject());
    window->BindButton(finish, [window] { window->OnClickFinishButton(); });
    RectTransform* corner = S::Node("CloseCorner", &root)->Set({0, 1}, {0, 1}, {0, 1}, {90, -20}, {80, 80});
    window->BindButton(S::CloseButton(corner), [window] { window->OnClickCloseButton(); });
}

}  // namespace

// Templates are found by name, so this has to run before any of these windows or items is
// instantiated.
void RegisterRewardWindowTemplates() {
    // An earlier ResourceItem registration is kept; the names below are registered without asking.
    if (!Templates::Has("ResourceItem")) Templates::Register("ResourceItem", BuildResourceItem);
    Templates::Register("SevenDaysRewardItem", BuildSevenDaysRewardItem);
    Templates::Register("DailyRewardsWindow", BuildDailyRewardsWindow);
    Templates::Register("CollectRewardsWindow", BuildCollectRewardsWindow);
    Templates::Register("CrateCollectItem", BuildCrateCollectItem);
    Templates::Register("CrateFlyingIcon", BuildCrateFlyingIcon);
    Templates::Register("CrateOpenWindow", BuildCrateOpenWindow);
    Templates::Register("FuelRewardAdWindow", BuildFuelRewardAdWindow);
    Templates::Register("adWindow", BuildAdWindow);
    RegisterShopWindowTemplates();
    // Lets AdController open the ad window through UIController. With no UIController nothing
    // opens and the callback is not run, so no reward is given.
    AdController::hooks.showAdWindow = [](AdController::Callback callback) {
        if (UIController::instance) UIController::instance->ShowAdWindow(std::move(callback));
    };
}
