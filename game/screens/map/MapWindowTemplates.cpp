/*
 * Builds the object trees of the mission map in code and registers the builders as templates. Each
 * builder takes a root object, adds rects, panels, labels and buttons, puts a controller on the
 * root and hands it Refs to the parts it works with. The missions window lays one set of waypoint
 * slots per road layout over the painted map, adds the message panels hidden, and then binds its
 * buttons to the controller. Marker, slot and map sizes depend on each other and on MapPaths, so
 * they have to change together.
 */
#include "game/screens/map/MapWindowTemplates.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/data/Items.h"
#include "game/screens/map/MapPaths.h"
#include "game/screens/map/MissionsWindowCtrl.h"
#include "game/screens/tutorials/TutorialTooltipCtrl.h"
#include "game/ui/widgets/CountDownTimerCtrl.h"
#include "game/ui/windows/UIController.h"
#include "game/ui/windows/WindowStyle.h"

using namespace engine;
using S = WindowStyle;

namespace {

constexpr Vector2 kMapSize{float(MapPaths::kWidth), float(MapPaths::kHeight)};

// Turns a table entry into a position for a slot anchored at the map's centre. Stop {-320, -90} on
// the 860 by 300 map lies 430 - 320 = 110 from the left edge and 150 - 90 = 60 from the bottom.
// Nothing checks the indices: layout must be below kLayouts and stop below kStops.
Vector2 StopAt(int layout, int stop) {
    const MapPaths::Stop& s = MapPaths::kStopsByLayout[layout][stop];
    return {s.x, s.y};
}

void BuildCampaignItem(GameObject& root) {
    auto* rt = root.AddComponent<RectTransform>();
    // The 68 by 68 size equals that of the map's slots, so a marker placed in a slot fills it
    // exactly.
    rt->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {68, 68});
    UiImage* bg = S::Panel(rt, S::kSlateLight, 34, 0.35f, 3, S::kSlateDark, 4, true);
    Text* text =
        S::Label(S::Node("MissionText", &root)->Stretch(), "", 26, S::kSlateDark, TextAnchor::MiddleCenter, true);
    // The two flags share one rectangle at the marker's top right corner. Move or resize them
    // together, or the flag will jump when a mission changes from normal to finished.
    RectTransform* flag = S::Node("FlagNormal", &root)->Set({1, 1}, {1, 1}, {0.5f, 0.5f}, {-6, -4}, {22, 16});
    S::Panel(flag, S::kSlate, 3, 0.2f, 1, S::kKhakiDim);
    RectTransform* done = S::Node("FlagFinished", &root)->Set({1, 1}, {1, 1}, {0.5f, 0.5f}, {-6, -4}, {22, 16});
    S::Panel(done, S::kOliveLight, 3, 0.2f, 1, S::kBrassLight);
    UiImage* arrow =
        S::Picture(&root, "IndicatorArrow", "tutorial_arrow_down", {44, 44}, {0, 58}, {0.5f, 0.5f}, S::kBrassLight);
    auto* item = root.AddComponent<CampaignItemCtrl>();
    item->BG = Ref<UiImage>(bg);
    item->MissionText = Ref<Text>(text);
    item->FlagNormal = Ref<GameObject>(flag->gameObject());
    item->FlagFinished = Ref<GameObject>(done->gameObject());
    item->IndicatorArrow = Ref<GameObject>(arrow->gameObject());
    // Hidden from the start, so a fresh marker does not point at itself until code holding the Ref
    // shows the arrow.
    arrow->gameObject()->SetActive(false);
    auto* button = root.AddComponent<Button>();
    // The raw pointer is enough here: the button and the controller sit on the same object.
    button->onClick.Add([item] { item->OnClick(); });
}

// A panel over the map with a message and, when given, one button.
GameObject* MapPanel(GameObject* map, const std::string& name, const std::string& title, const std::string& text,
                     Button** button, const std::string& caption) {
    // Each of these panels takes the same 560 by 220 space in the middle of the map, so two shown
    // at once would cover each other.
    RectTransform* rt = S::Centered(name, map, {560, 220});
    S::Panel(rt, S::kSlateDark.WithAlpha(0.92f), 14, 0.2f, 3, S::kBrass, 6, true);
    S::Label(S::Node("Title", rt->gameObject())->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -18}, {-40, 44}), title, 32,
             S::kBrassLight, TextAnchor::MiddleCenter, true);
    S::Label(S::Node("Text", rt->gameObject())->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -70}, {-40, 60}), text, 20,
             S::kKhaki, TextAnchor::MiddleCenter)
        ->wrap = true;
    // A null button pointer means a panel without a button, and the caption is then ignored, as
    // for ComingSoonPanel. Otherwise the caller gets the button back, named after the panel, for
    // example MapLockedPanelButton.
    if (button)
        *button = S::MakeButton(rt->gameObject(), name + "Button", caption, {240, 56}, {0, 18}, S::ButtonKind::Primary);
    rt->gameObject()->SetActive(false);
    return rt->gameObject();
}

void BuildMissionsWindow(GameObject& root) {
    root.AddComponent<RectTransform>()->Stretch();
    RectTransform* frame = S::Frame(&root, {900, 560}, "MISSIONS");
    GameObject* f = frame->gameObject();
    // The controller is added before the map's parts because the layout loop below already fills
    // its Waypoints.
    auto* window = root.AddComponent<MissionsWindowCtrl>();

    // The map must have exactly the MapPaths size: the stops are given in its units, and another
    // size here would leave the markers beside the painted roads.
    RectTransform* map = S::Node("Map", f)->Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -78}, kMapSize);
    S::Panel(map, S::kSlateDark, 12, 0.35f, 2, S::kSlateDark, 0, true);
    // The painted map, mirrored on some pages; the layouts' roads lie over it.
    RectTransform* picture = S::Node("MapImage", map->gameObject())->Stretch(3, 3, 3, 3);
    auto* ground = picture->gameObject()->AddComponent<UiImage>();
    // The picture is decoration only and must not catch clicks meant for the controls.
    ground->raycastTarget = false;
    for (int layout = 0; layout < MapPaths::kLayouts; ++layout) {
        // The road is the layout's own picture; its eight stops come first among
        // the children: markers go into them.
        RectTransform* slots = S::Node("Waypoints" + std::to_string(layout), map->gameObject())->Stretch();
        auto* road = slots->gameObject()->AddComponent<UiImage>();
        road->sprite = S::Art(MapPaths::kRoads[layout]);
        road->raycastTarget = false;
        // With no road picture the image is made fully transparent, so it does not cover the map
        // with a plain rectangle while its slots go on working.
        if (!road->sprite) road->color = Color{0, 0, 0, 0};
        // Slots are made in stop order and before any other child, so child index and stop number
        // are the same. Anything added ahead of them would shift every marker by one.
        for (int s = 0; s < MapPaths::kStops; ++s)
            S::Node("Slot" + std::to_string(s), slots->gameObject())
                ->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, StopAt(layout, s), {68, 68});
        // Pushed once per pass, so the index in Waypoints is the layout number.
        window->Waypoints.push_back(Ref<GameObject>(slots->gameObject()));
    }
    RectTransform* namePanel =
        S::Node("MapNamePanel", map->gameObject())->Set({0, 1}, {0, 1}, {0, 1}, {12, -10}, {260, 40});
    S::Panel(namePanel, S::kSlateDark.WithAlpha(0.85f), 10, 0.2f, 2, S::kBrass);
    Text* mapName = S::Label(S::Node("MapNameText", namePanel->gameObject())->Stretch(), "", 22, S::kKhaki,
                             TextAnchor::MiddleCenter, true);
    Button* previous =
        S::MakeButton(map->gameObject(), "PreviousButton", "<", {56, 80}, {8, 110}, S::ButtonKind::Normal, {0, 0});
    // With the pivot in the bottom left corner, the offset {8, 110} is that corner's own distance
    // from the map's. The button then reaches from 110 to 190 in height, centred on 150, the
    // middle of the 300 high map.
    previous->gameObject()->GetComponent<RectTransform>()->pivot = {0, 0};
    Button* next =
        S::MakeButton(map->gameObject(), "NextButton", ">", {56, 80}, {-8, 110}, S::ButtonKind::Normal, {1, 0});
    // Mirrors the previous button: the pivot at the bottom right puts its right edge 8 inside the
    // map's right edge.
    next->gameObject()->GetComponent<RectTransform>()->pivot = {1, 0};

    // MapPanel fills these through their addresses, so they can be bound only after the panels are
    // built.
    Button *dDayButton = nullptr, *sommeButton = nullptr, *preregister = nullptr;
    // The object name and the title differ: code finds this panel as DDayUnlockPanel while the
    // player reads GALLIPOLI.
    GameObject* dDay =
        MapPanel(map->gameObject(), "DDayUnlockPanel", "GALLIPOLI",
                 "Unlock the Gallipoli campaign to fight on the straits and their beaches.", &dDayButton, "UNLOCK");
    GameObject* somme = MapPanel(map->gameObject(), "SommeUnlockPanel", "THE SOMME",
                                 "Unlock the Somme campaign for the long summer battles.", &sommeButton, "UNLOCK");
    GameObject* soon = MapPanel(map->gameObject(), "ComingSoonPanel", "COMING SOON",
                                "New fronts are on their way. Hold the line until then!", nullptr, "");
    GameObject* promo =
        MapPanel(map->gameObject(), "PromotionPanel", "ALL MISSIONS DONE",
                 "Our next game is coming: sign up to hear when it opens.", &preregister, "PRE-REGISTER");

    // Filled by the MapPanel call below, which must come before the price row, since that row is a
    // child of this button.
    Button* unlockNow = nullptr;
    GameObject* locked =
        MapPanel(map->gameObject(), "MapLockedPanel", "MAP LOCKED",
                 "The next map opens when the timer runs out, or unlock it now.", &unlockNow, "UNLOCK NOW");
    // The label hangs inside the locked panel and so appears and disappears with it. Its text
    // starts empty and is left to the countdown component attached further down.
    Text* lockTimer = S::Label(S::Node("MapLockedTimer", locked)->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -128}, {-40, 30}),
                               "", 24, S::kBrassLight, TextAnchor::MiddleCenter, true);
    // The price beside the button: the cash icon and the amount.
    RectTransform* unlockPrice =
        S::Node("MapUnlockCost", unlockNow->gameObject())->Set({1, 0.5f}, {1, 0.5f}, {0, 0.5f}, {12, 0}, {110, 44});
    S::Picture(unlockPrice->gameObject(), "CashIcon", "cash_icon", {40, 40}, {20, 0}, {0, 0.5f});
    // Starts 46 in from the left, which keeps the amount clear of the 40 wide cash icon.
    Text* unlockCost = S::Label(S::Node("MapUnlockCostResourceItem", unlockPrice->gameObject())->Stretch(46, 0, 0, 0),
                                "", 24, S::kKhaki, TextAnchor::MiddleLeft, true);
    // Anchored to both sides with a width of -40, the panel is 900 - 40 = 860 wide, the same as
    // the map. It ends 28 + 140 = 168 above the frame's bottom, while the map ends at 560 - 78 -
    // 300 = 182, leaving a gap of 14.
    RectTransform* details = S::Node("DetailsPanel", f)->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 28}, {-40, 140});
    S::Panel(details, S::kSlate, 12, 0.2f, 2, S::kSlateLight);
    S::Label(S::Node("RewardLabel", details->gameObject())->Set({0, 1}, {0, 1}, {0, 1}, {16, -8}, {200, 30}), "REWARDS",
             20, S::kKhakiDim, TextAnchor::MiddleLeft, true);
    // The height is relative to the parent: 140 - 44 = 96. Centred 20 below the middle, the row
    // reaches from 2 to 98 above the panel's bottom and stays under the REWARDS label, which
    // begins at 102.
    RectTransform* rewards =
        S::Node("RewardsPanel", details->gameObject())->Set({0, 0}, {0, 1}, {0, 0.5f}, {16, -20}, {330, -44});
    auto* row = rewards->gameObject()->AddComponent<HorizontalLayoutGroup>();
    row->spacing = 10;
    row->childAlignment = TextAnchor::MiddleLeft;
    // The layout group only places its children; with control and expansion off, each reward keeps
    // its own size.
    row->childControlWidth = row->childControlHeight = false;
    row->childForceExpandWidth = row->childForceExpandHeight = false;
    Text* price = nullptr;
    Button* battle = S::MakeButton(details->gameObject(), "BattleButton", "BATTLE", {230, 76}, {-130, 32},
                                   S::ButtonKind::Primary, {1, 0});
    S::Picture(battle->gameObject(), "FuelIcon", "fuel_icon", {30, 30}, {-18, 0}, {1, 0.5f}, S::kBrass);
    price = S::Label(
        S::Node("ResourceItem", battle->gameObject())->Set({1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-36, 0}, {30, 30}), "", 18,
        S::kKhaki, TextAnchor::MiddleRight, true);
    // Beside the start: the troops, and a start under a shield for watching an ad.
    Button* troops = S::MakeButton(details->gameObject(), "UpgradeTroopsButton", "TROOPS", {150, 50}, {-340, 72},
                                   S::ButtonKind::Normal, {1, 0});
    // Stands in one column with the troops button: the two are 56 apart and 50 high, so 6 remains
    // between them.
    Button* shield = S::MakeButton(details->gameObject(), "ShieldButton", "SHIELD", {150, 50}, {-340, 16},
                                   S::ButtonKind::Normal, {1, 0});
    Button* watch = S::MakeButton(f, "WatchButton", "FREE COINS", {200, 40}, {120, -42}, S::ButtonKind::Normal, {0, 1});
    Button* finish = S::MakeButton(f, "FinishButton", "FINISH", {120, 40}, {-80, -40}, S::ButtonKind::Danger, {1, 1});
    Button* close = S::CloseButton(frame);

    window->MapImage = Ref<UiImage>(ground);
    // One picture per absolute page: the map of the location its missions belong to.
    std::shared_ptr<const Sprite> maps[3];
    // Loaded once and shared, so pages of the same location point to the same sprite.
    for (int l = 0; l < 3; ++l) maps[l] = S::Art(MapPaths::kLocationMaps[l]);
    // Read while the window is built: missions added to Items afterwards get no page from this
    // loop. Without an Items instance the count is 0.
    const int missions = Items::instance ? Items::instance->missionsCount : 0;
    // Steps from the first mission of one page to that of the next: 20 missions give 1, 9 and 17,
    // so three pages. The lower bound of 1 makes sure that at least one background exists even
    // with no missions.
    for (int first = 1; first <= std::max(1, missions); first += MapPaths::kStops) {
        // The page's first mission decides the picture for all eight stops, even if the location
        // were to change within the page.
        const int location = Items::instance ? int(Items::instance->GetLocationTypeFromMission(first)) : 0;
        // The clamp keeps the index inside the three maps, so a location type beyond them falls
        // back to the nearest one.
        window->MapBGs.push_back(maps[std::clamp(location, 0, 2)]);
    }
    window->MapNamePanel = Ref<GameObject>(namePanel->gameObject());
    window->MapNameText = Ref<Text>(mapName);
    window->DDayUnlockPanel = Ref<GameObject>(dDay);
    window->SommeUnlockPanel = Ref<GameObject>(somme);
    window->ComingSoonPanel = Ref<GameObject>(soon);
    window->PromotionPanel = Ref<GameObject>(promo);
    window->RewardsPanel = Ref<GameObject>(rewards->gameObject());
    window->MapLockedPanel = Ref<GameObject>(locked);
    // The countdown sits on the label it writes to; the controller gets the component and not the
    // text.
    auto* countDown = lockTimer->gameObject()->AddComponent<CountDownTimerCtrl>();
    countDown->TimerText = Ref<Text>(lockTimer);
    window->MapLockedTimer = Ref<CountDownTimerCtrl>(countDown);
    window->MapUnlockCostResourceItem = Ref<Text>(unlockCost);
    // Capturing the raw window pointer works because the controller is on the root, above every
    // button bound here.
    window->BindButton(unlockNow, [window] { window->OnClickUnlockNowButton(); });
    window->DetailsPanel = Ref<GameObject>(details->gameObject());
    window->FinishButton = Ref<GameObject>(finish->gameObject());
    window->UpgradeTroopsButton = Ref<GameObject>(troops->gameObject());
    window->BattleButtonResourceItem = Ref<Text>(price);
    window->BindButton(previous, [window] { window->OnClickPreviousButton(); });
    window->BindButton(next, [window] { window->OnClickNextButton(); });
    // One click runs both handlers, OnClickBattle first.
    window->BindButton(battle, [window] {
        window->OnClickBattle();
        window->OnClickBattleButton();
    });
    window->BindButton(shield, [window] { window->Onclickshield(); });
    window->BindButton(watch, [window] { window->OnClickWatchButton(); });
    window->BindButton(troops, [window] { window->OnClickUpgradeTroopsButton(); });
    window->BindButton(preregister, [window] { window->OnClickPreregisterNowButton(); });
    // The X is the back step: the curtain, then the main menu.
    window->BindButton(close, [window] { window->OnClickBackButton(); });
    window->BindButton(finish, [window] { window->OnClickFinishButton(); });
    // The two campaign unlocks do not go through the window's controller: they open the purchase
    // window directly and do nothing when there is no UIController.
    window->BindButton(dDayButton, [] {
        if (UIController::instance) UIController::instance->ShowPurchaseItemWindow(690);
    });
    window->BindButton(sommeButton, [] {
        if (UIController::instance) UIController::instance->ShowPurchaseItemWindow(700);
    });
    // FINISH starts hidden but is already bound, so showing it through the controller's
    // FinishButton Ref is all it needs.
    finish->gameObject()->SetActive(false);
    TutorialTooltipCtrl::Attach(*battle, "mission_play_button", TutorialTooltipCtrl::Direction::TOP, "",
                                TutorialTooltipCtrl::Types::Arrow);
}

// A row of ten mission markers, or a pack's shop entry for the two pack sets.
void BuildCampaignSetItem(GameObject& root) {
    auto* rt = root.AddComponent<RectTransform>();
    rt->sizeDelta = {860, 120};
    UiImage* bg = S::Panel(rt, Color::White(), 12, 0.2f, 2, S::kSlateDark, 0, true);
    // This outer row places the marker list and the two pack entries, all direct children of the
    // root; the inner group on DataList places only the markers.
    auto* row = root.AddComponent<HorizontalLayoutGroup>();
    row->spacing = 12;
    row->childAlignment = TextAnchor::MiddleCenter;
    row->childControlWidth = row->childControlHeight = false;
    row->childForceExpandWidth = row->childForceExpandHeight = false;
    RectTransform* list = S::Node("DataList", &root)->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {840, 80});
    auto* markers = list->gameObject()->AddComponent<HorizontalLayoutGroup>();
    // Ten markers of 68 with nine gaps of 12 need 680 + 108 = 788, which fits the list's 840. An
    // eleventh would need 868 and stick out.
    markers->spacing = 12;
    markers->childAlignment = TextAnchor::MiddleCenter;
    markers->childControlWidth = markers->childControlHeight = false;
    markers->childForceExpandWidth = markers->childForceExpandHeight = false;
    auto* set = root.AddComponent<CampaignSetItemCtrl>();
    set->BG = Ref<UiImage>(bg);
    set->HorizontalLayout = Ref<HorizontalLayoutGroup>(row);
    set->DataList = Ref<GameObject>(list->gameObject());
    for (const char* name : {"ColdwarPackItem", "IntenseWWPackItem"}) {
        GameObject* pack = Templates::Instantiate("ShopItemBonus", &root, false);
        // If the shop template cannot be instantiated, the entry is skipped and its Ref stays
        // empty, so users of the set must test the Ref first.
        if (!pack) continue;
        // The clone gets the pack's own name, and that same name picks the Ref below. Any name
        // other than ColdwarPackItem lands in IntenseWWPackItem, so a third pack would need its
        // own case.
        pack->SetName(name);
        (std::string(name) == "ColdwarPackItem" ? set->ColdwarPackItem : set->IntenseWWPackItem) =
            Ref<GameObject>(pack);
    }
}

}  // namespace

// The strings are the keys under which Templates finds the builders, as ShopItemBonus is looked up
// above. Renaming one here means renaming it wherever it is instantiated.
void RegisterMapWindowTemplates() {
    Templates::Register("CampaignSetItem", BuildCampaignSetItem);
    Templates::Register("CampaignItem", BuildCampaignItem);
    Templates::Register("MissionsWindow", BuildMissionsWindow);
}
