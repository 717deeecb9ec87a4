/*
 * Builds the battle windows as trees of nodes and hands them to the game by name. Each builder
 * receives an empty root object, lays out frames, labels and buttons, then fills the references of
 * a controller component on that root and, where there are buttons, binds clicks to its methods.
 * Positions are fixed numbers measured from a parent's edge or centre, so neighbouring offsets
 * depend on each other. RegisterBattleWindowTemplates stores the builders and passes on a pair of
 * functions that connect and disconnect the battle's window hooks. Through those hooks the battle
 * asks for a window without knowing UIController.
 */
#include "game/screens/battle/BattleWindowTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/battle/director/BattleHooks.h"
#include "game/battle/director/SceneController.h"
#include "game/battle/stage/StageItemBaseCtrl.h"
#include "game/screens/battle/MissionLoadingWindowCtrl.h"
#include "game/screens/battle/NewRankWindowCtrl.h"
#include "game/screens/battle/PauseWindowCtrl.h"
#include "game/screens/battle/ResultWindowCtrl.h"
#include "game/screens/battle/ResultWindowMultiplayerCtrl.h"
#include "game/ui/widgets/ProgressPanelCtrl.h"
#include "game/ui/windows/UIController.h"
#include "game/ui/windows/WindowStyle.h"

using namespace engine;
using S = WindowStyle;

namespace {

// Gives a window's root a rectangle that fills its parent. Builders call it before creating
// children, because the children's anchors are measured against this rectangle.
RectTransform* Root(GameObject& root) { return root.AddComponent<RectTransform>()->Stretch(); }

// A label across a frame, `top` units below its top edge.
Text* Line(GameObject* parent, const std::string& name, const std::string& text, float top, float height, int size,
           Color color, bool bold = false) {
    // The anchors span the parent's top edge, so the width is the parent's less 48, or 24 free on
    // either side. In a frame 760 wide the label is 712 wide. A positive `top` moves it down,
    // hence the minus sign.
    RectTransform* rt = S::Node(name, parent)->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -top}, {-48, height});
    return S::Label(rt, text, size, color, TextAnchor::MiddleCenter, bold);
}

// A fuel price beside a button's caption: the fuel can and the count.
Text* FuelPrice(Button* button) {
    // Both pieces hang from the middle of the button's right edge, so they stay at that end if the
    // button's width changes. The count starts empty and is returned so that the caller can give
    // it to its window; its right edge lies 44 inside the button, leaving room for the icon.
    GameObject* b = button->gameObject();
    S::Picture(b, "FuelIcon", "fuel_icon", {34, 34}, {-22, 0}, {1, 0.5f}, S::kBrass);
    RectTransform* rt = S::Node("ResourceItem", b)->Set({1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-44, 0}, {40, 34});
    return S::Label(rt, "", 20, S::kKhaki, TextAnchor::MiddleRight, true);
}

// The window shown while a mission loads: a bordered panel with the mission number, a hint below
// it and a progress bar at the bottom. The widgets come first and the controller last, once there
// is something for each of its references to point to.
void BuildMissionLoadingWindow(GameObject& root) {
    Root(root);
    S::Panel(S::Node("Backdrop", &root)->Stretch(), S::kSky, 0, 0.45f, 0, S::kBrass, 0, true);
    S::Panel(S::Node("Ground", &root)->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 170}), Color::Rgba8(48, 42, 33), 0,
             0.3f);
    RectTransform* border = S::Centered("BorderPanel", &root, {620, 300}, {0, 70});
    S::Panel(border, S::kSlateDark.WithAlpha(0.9f), 16, 0.2f, 3, S::kBrass, 8);
    GameObject* b = border->gameObject();
    Text* label = Line(b, "MissionLabel", "MISSION", 30, 50, 34, S::kKhakiDim, true);
    Text* number = Line(b, "MissionText", "", 84, 96, 84, S::kKhaki, true);
    // Filled in and then switched off, so the strip stays out of sight until something activates
    // it. The controller receives both the container and its label.
    RectTransform* boss = S::Node("BossContainer", b)->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 60}, {-60, 44});
    S::Panel(boss, S::kRust, 10, 0.3f, 2, S::kBrass);
    Text* bossName = S::Label(S::Node("BossNameText", boss->gameObject())->Stretch(), "", 24, S::kKhaki,
                              TextAnchor::MiddleCenter, true);
    boss->gameObject()->SetActive(false);
    Text* hint = S::Label(S::Node("HintText", &root)->Set({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 136}, {820, 60}), "", 22,
                          S::kKhaki, TextAnchor::MiddleCenter);
    // Hints differ in length; wrapping keeps a long one inside the box 820 wide, whose height of
    // 60 has room for two lines of size 22.
    hint->wrap = true;
    // An empty node of zero size that only marks the centre of the window. It is looked up by this
    // name further down, so both spellings must change together.
    S::Node("ArmatureUIPrefabPlaceHolder", &root)->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});

    RectTransform* bar = S::Node("ProgressPanel", &root)->Set({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 60}, {660, 44});
    S::Panel(bar, S::kSlateDark, 10, 0.2f, 3, S::kBrass);
    RectTransform* track = S::Node("Track", bar->gameObject())->Stretch(8, 8, 8, 8);
    S::Panel(track, Color::Rgba8(18, 22, 23), 5, 0.1f);
    // Anchored to the track's left edge with its pivot there too, so a growing width extends it to
    // the right only. It starts at width zero, which shows an empty bar.
    RectTransform* filler = S::Node("Filler", track->gameObject())->Set({0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    S::Panel(filler, S::kOlive, 5, 0.3f);
    // The caption's bottom edge is placed 8 above the bar's top edge, so it sits outside the bar
    // although it is its child.
    Text* caption = S::Label(S::Node("Caption", bar->gameObject())->Set({0, 1}, {1, 1}, {0.5f, 0}, {0, 8}, {0, 30}),
                             "Moving up to the line...", 20, S::kKhakiDim, TextAnchor::MiddleCenter);
    auto* progress = bar->gameObject()->AddComponent<ProgressPanelCtrl>();
    progress->ProgressFiller = Ref<RectTransform>(filler);
    progress->Text = Ref<Text>(caption);
    // The width of a full bar: 660 for the panel less the track's margin of 8 on both sides, which
    // gives 644. Change it together with the bar's width or the margins, or a full bar will stop
    // short of the track's end or run past it.
    progress->fillerFullWidth = 660 - 16;

    auto* window = root.AddComponent<MissionLoadingWindowCtrl>();
    window->ProgressPanel = Ref<ProgressPanelCtrl>(progress);
    window->MissionLabel = Ref<Text>(label);
    window->MissionText = Ref<Text>(number);
    window->HintText = Ref<Text>(hint);
    window->BossContainer = Ref<GameObject>(boss->gameObject());
    window->BossNameText = Ref<Text>(bossName);
    window->BorderPanel = Ref<GameObject>(b);
    window->ArmatureUIPrefabPlaceHolder = Ref<GameObject>(root.Find("ArmatureUIPrefabPlaceHolder"));
    window->hints = {
        "Riflemen are cheap: send them early to hold the first trench.",
        "Upgrade your troops between battles to hit harder and last longer.",
        "A full trench holds better than a lone runner in the open.",
        "Boosters double production or attack for a while: save them for a push.",
        "Morale falls when your soldiers die or the enemy crosses your line.",
        "Artillery breaks up crowded trenches; spread your men out.",
    };
}

// The pause window: the mission's number, resume and retry stacked one above the other, and sound
// and menu side by side at the bottom. The retry button also carries a fuel price, whose label
// goes to the controller's PlayButtonResourceItem.
void BuildPauseWindow(GameObject& root) {
    Root(root);
    S::Dimmer(&root);
    RectTransform* frame = S::Frame(&root, {560, 480}, "PAUSED");
    GameObject* f = frame->gameObject();
    Text* label = Line(f, "MissionLabel", "", 96, 34, 24, S::kKhakiDim, true);
    Text* number = Line(f, "MissionText", "", 130, 44, 34, S::kKhaki, true);
    auto* window = root.AddComponent<PauseWindowCtrl>();
    Button* resume = S::MakeButton(f, "ResumeButton", "RESUME", {300, 64}, {0, 226}, S::ButtonKind::Primary);
    Button* retry = S::MakeButton(f, "RetryButton", "RETRY", {300, 64}, {0, 150});
    Text* price = FuelPrice(retry);
    Text* soundCaption = nullptr;
    // The kind and anchor are written out because the caption pointer is the last parameter. The
    // caption is wanted back since the window keeps a reference to it as SoundButtonText, beside
    // the button's own picture.
    Button* sound = S::MakeButton(f, "SoundButton", "SOUND ON", {200, 56}, {-110, 60}, S::ButtonKind::Normal, {0.5f, 0},
                                  &soundCaption);
    Button* menu = S::MakeButton(f, "MenuButton", "MENU", {200, 56}, {110, 60}, S::ButtonKind::Danger);
    window->MissionLabel = Ref<Text>(label);
    window->MissionText = Ref<Text>(number);
    window->SoundButtonText = Ref<Text>(soundCaption);
    window->SoundButtonImage = Ref<UiImage>(sound->gameObject()->GetComponent<UiImage>());
    window->PlayButtonResourceItem = Ref<Text>(price);
    // Each handler captures the plain window pointer. The component sits on the root, above the
    // buttons that call it, so do not move it to an object that could be destroyed before them.
    window->BindButton(resume, [window] { window->OnClickResumeButton(); });
    window->BindButton(retry, [window] { window->OnClickRetryButton(); });
    window->BindButton(sound, [window] { window->OnClickMuteButton(); });
    window->BindButton(menu, [window] { window->OnClickMenuButton(); });
}

// A centred strip for items added later. The layout group only places its children, 14 apart, and
// neither resizes nor stretches them, so each child must bring its own size. A row inside a parent
// 712 wide is 632 wide: four cards of 136 need 586 and fit, five need 736 and do not.
GameObject* Row(GameObject* parent, const std::string& name, float top, float height) {
    RectTransform* rt = S::Node(name, parent)->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -top}, {-80, height});
    auto* row = rt->gameObject()->AddComponent<HorizontalLayoutGroup>();
    row->spacing = 14;
    row->childAlignment = TextAnchor::MiddleCenter;
    row->childControlWidth = false;
    row->childControlHeight = false;
    row->childForceExpandWidth = false;
    row->childForceExpandHeight = false;
    return rt->gameObject();
}

// One layout serves both victory and defeat. Pieces for the two outcomes are built on top of each
// other, and the controller gets a reference to each so that it can choose which to show. When
// moving a piece, check it against those it appears with, not against all of them.
void BuildResultWindow(GameObject& root) {
    Root(root);
    S::Dimmer(&root, 0.6f);
    RectTransform* frame = S::Frame(&root, {820, 540}, "");
    GameObject* f = frame->gameObject();
    auto* window = root.AddComponent<ResultWindowCtrl>();
    // Both titles take the same place, 24 below the frame's top edge, so only one of them should
    // be active at a time.
    Text* victory = Line(f, "VictoryText", "VICTORY!", 24, 70, 56, S::kBrassLight, true);
    Text* defeat = Line(f, "DefeatText", "DEFEAT", 24, 70, 56, S::kRust, true);
    RectTransform* missionRow = S::Node("MissionRow", f)->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -100}, {-48, 36});
    // Label and number each take half of the row and are aligned towards its middle. Each is
    // shifted 8 away from the centre, so the pair meets there with a gap of 16 whatever the length
    // of the mission's text.
    Text* label =
        S::Label(S::Node("MissionLabel", missionRow->gameObject())->Set({0, 0}, {0.5f, 1}, {1, 0.5f}, {-8, 0}, {0, 0}),
                 "", 26, S::kKhakiDim, TextAnchor::MiddleRight, true);
    Text* number =
        S::Label(S::Node("MissionText", missionRow->gameObject())->Set({0.5f, 0}, {1, 1}, {0, 0.5f}, {8, 0}, {0, 0}),
                 "", 26, S::kKhaki, TextAnchor::MiddleLeft, true);
    Text* rewardLabel = Line(f, "RewardLabel", "REWARDS", 150, 32, 24, S::kKhakiDim, true);
    GameObject* rewards = Row(f, "RewardsPanel", 188, 120);
    // The hint covers 170 to 230 below the top, across the reward label (150 to 182) and the
    // rewards row (188 to 308). It is an alternative to them, not an addition.
    RectTransform* hint = S::Node("HintPanel", f)->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -170}, {-120, 60});
    S::Panel(hint, S::kOliveDark, 10, 0.2f, 2, S::kBrass);
    S::Label(S::Node("Text", hint->gameObject())->Stretch(12, 0, 12, 0),
             "Your troops can be upgraded: stronger units hold the line!", 22, S::kKhaki, TextAnchor::MiddleCenter);
    RectTransform* improve = S::Node("ImprovementReward", f)->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -250}, {-120, 90});
    S::Panel(improve, S::kSlate, 10, 0.2f, 2, S::kSlateLight);
    // The right margin of 300 keeps the wrapped sentence clear of the button at the panel's right
    // end.
    S::Label(S::Node("Text", improve->gameObject())->Stretch(20, 0, 300, 0),
             "Retry with +1 damage on every hit until your next victory.", 20, S::kKhaki, TextAnchor::MiddleLeft)
        ->wrap = true;
    Button* watch = S::MakeButton(improve->gameObject(), "WatchButton", "BONUS RETRY", {250, 60}, {-150, 15},
                                  S::ButtonKind::Primary, {1, 0});
    // More coins for a watched ad: what it brings on the left, the button on the right.
    RectTransform* byAd = S::Node("GetRewardByAdPanel", f)->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 124}, {-300, 68});
    S::Panel(byAd, S::kSlate, 10, 0.2f, 2, S::kBrass);
    S::Label(S::Node("Caption", byAd->gameObject())->Set({0, 0}, {0, 1}, {0, 0.5f}, {16, 0}, {170, 0}),
             "WATCH AN AD FOR", 18, S::kKhakiDim, TextAnchor::MiddleLeft, true);
    S::Picture(byAd->gameObject(), "CoinIcon", "coin_icon", {40, 40}, {210, 0}, {0, 0.5f});
    Text* byAdCount = S::Label(
        S::Node("GetRewardByAdResourceItem", byAd->gameObject())->Set({0, 0}, {0, 1}, {0, 0.5f}, {236, 0}, {90, 0}), "",
        26, S::kBrassLight, TextAnchor::MiddleLeft, true);
    Button* get = S::MakeButton(byAd->gameObject(), "GetButton", "GET COINS", {190, 52}, {-106, 0},
                                S::ButtonKind::Normal, {1, 0.5f});
    // The offer starts hidden, unlike the other panels of this window, which are left active here
    // for the controller to sort out.
    byAd->gameObject()->SetActive(false);

    // OK stands in the centre, while retry and upgrade stand 150 to either side. At a width of 260
    // each, OK would overlap both, so it is meant to appear without them.
    Button* ok = S::MakeButton(f, "OKButton", "OK", {260, 70}, {0, 40}, S::ButtonKind::Primary);
    Button* retry = S::MakeButton(f, "RetryButton", "RETRY", {260, 70}, {-150, 40}, S::ButtonKind::Primary);
    Text* price = FuelPrice(retry);
    Button* upgrade = S::MakeButton(f, "UpgradeButton", "UPGRADE", {260, 70}, {150, 40});

    window->VictoryText = Ref<GameObject>(victory->gameObject());
    window->DefeatText = Ref<GameObject>(defeat->gameObject());
    window->ImprovementReward = Ref<GameObject>(improve->gameObject());
    window->OKButton = Ref<GameObject>(ok->gameObject());
    window->RetryButton = Ref<GameObject>(retry->gameObject());
    window->UpgradeButton = Ref<GameObject>(upgrade->gameObject());
    window->MissionLabel = Ref<Text>(label);
    window->MissionText = Ref<Text>(number);
    window->RewardLabel = Ref<GameObject>(rewardLabel->gameObject());
    window->RewardsPanel = Ref<GameObject>(rewards);
    window->HintPanel = Ref<GameObject>(hint->gameObject());
    window->GetRewardByAdPanel = Ref<GameObject>(byAd->gameObject());
    window->GetRewardByAdResourceItem = Ref<Text>(byAdCount);
    window->RetryButtonResourceItem = Ref<Text>(price);
    window->BindButton(ok, [window] { window->OnClickOKButton(); });
    window->BindButton(retry, [window] { window->OnClickRetryButton(); });
    window->BindButton(upgrade, [window] { window->OnClickUpgradeButton(); });
    window->BindButton(watch, [window] { window->OnClickWatchButton(); });
    window->BindButton(get, [window] { window->OnClickGetButton(); });
}

// A card for one unit. It has a fixed size instead of filling its parent, because the rows built
// here do not size their children. At 164 tall it fits the 166 of the row in the new rank window.
void BuildUnlockedUnitItem(GameObject& root) {
    auto* rt = root.AddComponent<RectTransform>();
    rt->sizeDelta = {136, 164};
    S::Panel(rt, S::kSlate, 12, 0.2f, 2, S::kBrass);
    UiImage* thumb = S::Picture(&root, "Thumb", "", {88, 88}, {0, -8}, {0.5f, 1});
    // With the pivot on the top edge, the offset of -8 is the gap above the picture. The picture
    // then ends 96 below the card's top, and the name begins at 98 (164 less 30 and 36).
    thumb->rectTransform()->pivot = {0.5f, 1};
    Text* name = S::Label(S::Node("NameText", &root)->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {-10, 36}), "", 15,
                          S::kKhaki, TextAnchor::MiddleCenter, true);
    // A long unit name shrinks from size 15 down to 10 before it runs out of room in its box, 126
    // wide.
    name->resizeTextForBestFit = true;
    name->resizeTextMinSize = 10;
    name->resizeTextMaxSize = 15;
    Text* status = S::Label(S::Node("StatusText", &root)->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 8}, {-10, 22}), "", 11,
                            S::kBrassLight, TextAnchor::MiddleCenter, true);
    auto* item = root.AddComponent<UnlockedUnitItemCtrl>();
    item->Thumb = Ref<UiImage>(thumb);
    item->NameText = Ref<Text>(name);
    item->StatusText = Ref<Text>(status);
}

// The promotion window, stacked from the top: the emblem ends at 178, the rank line runs from 180
// to 232, and the unlocked units from 236 to 438. The caption and row are children of
// UnlockedPanel, so hiding that one object removes both.
void BuildNewRankWindow(GameObject& root) {
    Root(root);
    S::Dimmer(&root, 0.6f);
    RectTransform* frame = S::Frame(&root, {760, 580}, "NEW RANK");
    GameObject* f = frame->gameObject();
    S::Picture(f, "Emblem", "emblem", {100, 100}, {0, -78}, {0.5f, 1}, S::kBrass)->rectTransform()->pivot = {0.5f, 1};
    Text* rank = Line(f, "RankText", "", 180, 52, 44, S::kBrassLight, true);
    // The units the rank unlocks, clear above the OK button.
    RectTransform* unlocked = S::Node("UnlockedPanel", f)->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -236}, {-48, 202});
    Text* caption = Line(unlocked->gameObject(), "Caption", "", 0, 30, 20, S::kKhakiDim, true);
    // The row starts 36 below the panel's top and is 166 tall, which uses up the panel's 202
    // exactly. A taller card needs both heights raised.
    GameObject* units = Row(unlocked->gameObject(), "UnlockedUnitsPanel", 36, 166);
    Button* ok = S::MakeButton(f, "OKButton", "OK", {240, 64}, {0, 28}, S::ButtonKind::Primary);
    auto* window = root.AddComponent<NewRankWindowCtrl>();
    window->RankText = Ref<Text>(rank);
    window->UnlockedPanel = Ref<GameObject>(unlocked->gameObject());
    window->UnlockedCaption = Ref<Text>(caption);
    window->UnlockedUnitsPanel = Ref<GameObject>(units);
    window->BindButton(ok, [window] { window->OnClickOKButton(); });
}

// A player's plate: the name and, for the winner, a brass mark.
Text* Plate(GameObject* parent, const std::string& name, float x, GameObject** mark) {
    // `x` is measured from the middle of the parent. With 300 as the width, plates at -170 and 170
    // leave 40 between them. `mark` must point to a variable, as it is written without a check.
    RectTransform* rt = S::Node(name, parent)->Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {x, -110}, {300, 110});
    S::Panel(rt, S::kSlate, 12, 0.2f, 2, S::kSlateLight);
    // The margin of 40 keeps the name clear of the winner's mark, which takes 36: a gap of 6 and a
    // height of 30.
    Text* text = S::Label(S::Node("NameText", rt->gameObject())->Stretch(10, 10, 10, 40), "", 24, S::kKhaki,
                          TextAnchor::MiddleCenter, true);
    RectTransform* winner = S::Node("WinnerMark", rt->gameObject())->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -6}, {-20, 30});
    S::Label(winner, "WINNER", 20, S::kBrassLight, TextAnchor::MiddleCenter, true);
    *mark = winner->gameObject();
    // The mark is still active when the plate is returned, on both plates alike; the caller passes
    // it to the window, which can then show the right one.
    return text;
}

// The result of a match between two players: a plate for each, two columns of figures below them,
// and a coin panel with its own button above the two buttons at the bottom.
void BuildResultWindowMultiplayer(GameObject& root) {
    Root(root);
    S::Dimmer(&root, 0.6f);
    RectTransform* frame = S::Frame(&root, {760, 520}, "MATCH OVER");
    GameObject* f = frame->gameObject();
    auto* window = root.AddComponent<ResultWindowMultiplayerCtrl>();
    GameObject *userMark = nullptr, *opponentMark = nullptr;
    Text* user = Plate(f, "UserComponent", -170, &userMark);
    Text* opponent = Plate(f, "OpponentComponent", 170, &opponentMark);
    Line(f, "SpentLabel", "SPENT", 240, 30, 20, S::kKhakiDim, true);
    Text* spent = Line(f, "SpentText", "0", 268, 36, 28, S::kKhaki, true);
    // Line makes labels across the whole frame, so the figure is moved to the left column here.
    // The anchors still span the frame, so a size of -500 means 760 less 500, or 260 wide, centred
    // under the left plate.
    spent->gameObject()->GetComponent<RectTransform>()->anchoredPosition = {-170, -268};
    spent->gameObject()->GetComponent<RectTransform>()->sizeDelta = {-500, 36};
    Text* deaths = Line(f, "DeathsText", "0", 268, 36, 28, S::kKhaki, true);
    deaths->gameObject()->GetComponent<RectTransform>()->anchoredPosition = {170, -268};
    deaths->gameObject()->GetComponent<RectTransform>()->sizeDelta = {-500, 36};
    RectTransform* x3 = S::Node("X3Panel", f)->Set({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 120}, {420, 60});
    S::Panel(x3, S::kOliveDark, 10, 0.2f, 2, S::kBrass);
    S::Picture(x3->gameObject(), "CoinIcon", "coin_icon", {40, 40}, {30, 0}, {0, 0.5f}, S::kBrass);
    // The margins leave room for the icon on the left and the button on the right: 420 less 60 and
    // 200 gives the count a width of 160.
    Text* coins = S::Label(S::Node("CoinCountText", x3->gameObject())->Stretch(60, 0, 200, 0), "0", 24, S::kKhaki,
                           TextAnchor::MiddleLeft, true);
    Button* gain = S::MakeButton(x3->gameObject(), "GainResourcesPanel", "x3", {120, 44}, {-70, 8},
                                 S::ButtonKind::Primary, {1, 0});
    Button* menu = S::MakeButton(f, "MainMenuButton", "MAIN MENU", {240, 64}, {-140, 36});
    Button* again = S::MakeButton(f, "TryAgainButton", "TRY AGAIN", {240, 64}, {140, 36}, S::ButtonKind::Primary);
    window->SpentText = Ref<Text>(spent);
    window->DeathsText = Ref<Text>(deaths);
    window->UserComponent = Ref<Text>(user);
    window->OpponentComponent = Ref<Text>(opponent);
    window->UserWinnerMark = Ref<GameObject>(userMark);
    window->OpponentWinnerMark = Ref<GameObject>(opponentMark);
    window->CoinCountText = Ref<Text>(coins);
    window->X3Panel = Ref<GameObject>(x3->gameObject());
    window->TryAgainButton = Ref<GameObject>(again->gameObject());
    window->BindButton(gain, [window] { window->OnClickGainResourcesPanel(); });
    window->BindButton(menu, [window] { window->OnClickMainMenuButton(); });
    window->BindButton(again, [window] { window->OnClickTryAgainButton(); });
    // This heading is only shifted, not narrowed: its text is centred, so moving the wide box by
    // 170 puts the words over the right column.
    Line(f, "DeathsLabel", "LOSSES", 240, 30, 20, S::kKhakiDim, true)
        ->gameObject()
        ->GetComponent<RectTransform>()
        ->anchoredPosition = {170, -240};
    // No pointer to this label was kept when it was made, so it is found by name. Renaming it
    // above without changing this line would leave the lookup with nothing to find.
    f->Find("SpentLabel")->GetComponent<RectTransform>()->anchoredPosition = {-170, -240};
}

}  // namespace

// Must run before a window is requested by one of these names, since the names are the link
// between the builders and the code that creates windows. The hook functions are passed on here,
// not called, so the battle is not connected until UIController runs the first of them.
void RegisterBattleWindowTemplates() {
    Templates::Register("MissionLoadingWindow", BuildMissionLoadingWindow);
    Templates::Register("PauseWindow", BuildPauseWindow);
    Templates::Register("ResultWindow", BuildResultWindow);
    Templates::Register("UnlockedUnitItem", BuildUnlockedUnitItem);
    Templates::Register("NewRankWindow", BuildNewRankWindow);
    Templates::Register("ResultWindowMultiplayer", BuildResultWindowMultiplayer);
    UIController::AddScreenHooks(WireBattleWindowHooks, ClearBattleWindowHooks);
}

// Fills the battle's three window hooks. The lambdas capture nothing and look up
// UIController::instance on each call, so a hook that fires while there is no controller does
// nothing instead of using an old pointer.
void WireBattleWindowHooks() {
    BattleHooks& hooks = BattleHooks::Get();
    hooks.showMissionLoadingWindow = [](int mission) {
        if (UIController::instance) UIController::instance->ShowMissionLoadingWindow(mission);
    };
    // Chooses between the two result windows. The multiplayer one needs a stage with a
    // MultiplayerHelper, a `prepare` function that is set, and a true result from it. The order
    // matters: `prepare` runs last, and not at all without a controller or for an ordinary stage.
    // If it returns false, the ordinary result window appears, so the battle still ends with one.
    hooks.showResultWindow = [](bool victory) {
        if (!UIController::instance) return;
        const SceneController* d = SceneController::instance;
        const StageItemBaseCtrl* stage = d ? d->stage() : nullptr;
        auto& session = ResultWindowMultiplayerCtrl::session;
        if (stage && stage->MultiplayerHelper && session.prepare && session.prepare())
            UIController::instance->ShowMultiplayerResultWindow(victory);
        else UIController::instance->ShowResultWindow(victory);
    };
    hooks.showNewRankWindow = [](int rank) {
        if (UIController::instance) UIController::instance->ShowNewRankWindow(rank);
    };
}

// The counterpart of WireBattleWindowHooks: it empties the same three hooks, so a hook added there
// needs its line here too. Afterwards the hooks hold nothing, so code that calls them has to test
// them first.
void ClearBattleWindowHooks() {
    BattleHooks& hooks = BattleHooks::Get();
    hooks.showMissionLoadingWindow = nullptr;
    hooks.showResultWindow = nullptr;
    hooks.showNewRankWindow = nullptr;
}
