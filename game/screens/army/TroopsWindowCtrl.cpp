/*
 * Lists units as buttons, shows the selected one on a card, and hires or upgrades it through the
 * battle director. SetOptions stores the request and calls Init, which fills the deck tab, builds
 * the ground list, opens the troops tab and then applies the requested unit. Selections go through
 * SelectItem, which records the id and calls Refresh to redraw buttons, price and preview from
 * LocalStore. A successful purchase redraws the card and an active deck window. The builders at
 * the end create the tabs and connect their buttons to these methods.
 */
#include "game/screens/army/TroopsWindowCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/battle/director/SceneController.h"
#include "game/data/Items.h"
#include "game/data/MarketItemData.h"
#include "game/data/SceneItemData.h"
#include "game/data/UnitLevelItemData.h"
#include "game/screens/army/BoosterContentsCtrl.h"
#include "game/screens/army/DeckContentsCtrl.h"
#include "game/screens/army/DeckWindowCtrl.h"
#include "game/screens/tutorials/TutorialTooltipCtrl.h"
#include "game/ui/widgets/TabComponentCtrl.h"
#include "game/storage/LocalStore.h"
#include "game/ui/windows/UIController.h"
#include "game/ui/windows/WindowStyle.h"

using namespace engine;
using S = WindowStyle;

TroopsWindowCtrl* TroopsWindowCtrl::instance = nullptr;

// The portrait is set here once, while level and lock can change later and are left to Refresh.
void UnitItemButtonCtrl::Setup(int id) {
    itemId = id;
    const Data::SceneItemData* unit = Items::instance ? Items::instance->GetSceneItemById(id) : nullptr;
    if (Thumb && unit)
        if (auto sprite = S::Art(unit->renderData.thumbName)) {
            Thumb->sprite = sprite;
            Thumb->color = Color::White();
        }
    Refresh();
}

void UnitItemButtonCtrl::Refresh() {
    LocalStore* store = LocalStore::instance;
    if (!store) return;
    // A unit that is not hired has no level to show, so its label is blanked.
    if (LevelText) LevelText->text = store->IsTroopHired(itemId) ? "LV " + std::to_string(store->GetItemLevel(itemId)) : "";
    if (LockImage) LockImage->SetActive(!store->IsTroopUnlocked(itemId));
}

// A result of -1 means there is no next step to buy: the unit or store is missing, or no further
// level exists. costType is written only together with a real price, so callers must not read it
// after -1.
int UnitsStatsComponentCtrl::NextCost(int itemId, int* costType) {
    const Items* items = Items::instance;
    LocalStore* store = LocalStore::instance;
    const Data::SceneItemData* unit = items ? items->GetSceneItemById(itemId) : nullptr;
    if (!unit || !store) return -1;
    if (!store->IsTroopHired(itemId)) {
        if (costType) *costType = unit->hireCost.costType;
        return unit->hireCost.cost;
    }
    // The level row is looked up by level alone, so units at the same level share the same upgrade
    // price. A hired unit at level 3 asks for row 4, and without that row it counts as fully
    // upgraded.
    const Data::UnitLevelItemData* next = items->GetUnitLevelItem(store->GetItemLevel(itemId) + 1);
    if (!next) return -1;
    if (costType) *costType = next->cost.costType;
    return next->cost.cost;
}

void UnitsStatsComponentCtrl::_SwitchTroopType() {
    // Clearing the selection lets Init pick the first unit of the other list; otherwise the card
    // would keep a unit from the list just left.
    selectedItemId = -1;
    Init(marketList == 159 ? 645 : 159);
}

// Rebuilds the buttons from scratch. Without the market list or the button holder it stops after
// removing the old ones, leaving the list empty.
void UnitsStatsComponentCtrl::Init(int list_) {
    marketList = list_;
    if (LeftContainerTitleLabel) LeftContainerTitleLabel->text = marketList == 159 ? "TROOPS" : "AIR UNITS";
    for (auto& b : _buttons)
        if (b) Destroy(b->gameObject());
    _buttons.clear();
    const Data::MarketItemData* list = Items::instance ? Items::instance->GetMarketItem(marketList) : nullptr;
    if (!list || !ButtonsList) return;
    for (int id : list->GetItems()) {
        if (id == 68) continue;  // the gas mask is no troop
        GameObject* entry = Templates::Instantiate(UnitItemButton, ButtonsList.Get());
        auto* button = entry ? entry->GetComponent<UnitItemButtonCtrl>() : nullptr;
        if (!button) continue;
        entry->SetName("Unit_" + std::to_string(id));
        button->Setup(id);
        Ref<UnitsStatsComponentCtrl> self(this);
        Ref<UnitItemButtonCtrl> pressed(button);
        // Both references are tested when pressed. The id passed in is ignored because the button
        // itself carries it.
        button->onClick = [self, pressed](int) {
            if (self && pressed) self->OnClickUnitItemButton(*pressed);
        };
        _buttons.push_back(Ref<UnitItemButtonCtrl>(button));
    }
    // A negative id means nothing is selected yet, so the first unit is taken; an existing
    // selection is kept.
    if (selectedItemId < 0 && !_buttons.empty()) SelectItem(_buttons.front()->itemId);
}

// Selecting the current unit again does nothing, so a repeated tap does not redraw the card. The
// id is stored before Refresh because Refresh reads it from the field.
void UnitsStatsComponentCtrl::SelectItem(int itemId) {
    if (!SceneController::instance || itemId == selectedItemId) return;
    selectedItemId = itemId;
    for (auto& b : _buttons)
        if (b && b->BG) b->BG->color = b->itemId == itemId ? S::kBrass : S::kSlate;
    Refresh();
}

// The buttons are redrawn before the card's data is looked up, so they follow the store even when
// the selected unit is unknown. In that case the card keeps its last content.
void UnitsStatsComponentCtrl::Refresh() {
    if (selectedItemId < 0) return;
    for (auto& b : _buttons)
        if (b) b->Refresh();
    const Data::SceneItemData* unit = Items::instance ? Items::instance->GetSceneItemById(selectedItemId) : nullptr;
    LocalStore* store = LocalStore::instance;
    if (!unit || !store) return;
    if (NameText) NameText->text = unit->name;
    if (DescriptionText) DescriptionText->text = unit->description;
    const bool hired = store->IsTroopHired(selectedItemId);
    const bool locked = !store->IsTroopUnlocked(selectedItemId);
    if (LevelText) LevelText->text = hired ? "LEVEL " + std::to_string(store->GetItemLevel(selectedItemId)) : "NOT HIRED";
    const int cost = NextCost(selectedItemId);
    // The action is hidden for a locked unit and for one with no further level. For example, a
    // hired unit with a next cost of 200 shows UPGRADE and 200, while a cost of -1 hides the
    // button and blanks the price.
    if (ActionButtonPanel) ActionButtonPanel->SetActive(!locked && cost >= 0);
    if (ActionLabel) ActionLabel->text = hired ? "UPGRADE" : "HIRE";
    if (CostText) CostText->text = cost >= 0 ? std::to_string(cost) : "";
    ShowArmatureUIPrefab(selectedItemId);
}

void UnitsStatsComponentCtrl::ShowArmatureUIPrefab(int itemId) {
    // The previous preview is hidden before anything can return early, so a unit without one never
    // shows its predecessor's.
    if (activedArmatureUIPrefab) activedArmatureUIPrefab->SetActive(false);
    activedArmatureUIPrefab = {};
    if (!ArmatureUIPrefabPlaceHolder) return;
    // Indexing adds an empty entry for a new id. If building the preview fails, the entry stays
    // empty and the next selection of that unit tries again.
    Ref<GameObject>& cached = armatureUIPrefabMap[itemId];
    if (!cached) {
        const UIController::ArmatureUIPrefab* prefab =
            UIController::instance ? UIController::instance->GetArmatureUIPrefabById(itemId) : nullptr;
        GameObject* preview = prefab ? Templates::Instantiate(prefab->templateName, ArmatureUIPrefabPlaceHolder.Get()) : nullptr;
        if (!preview) return;
        if (auto* rt = preview->GetComponent<RectTransform>()) rt->anchoredPosition = {0, 0};
        cached = Ref<GameObject>(preview);
    }
    cached->SetActive(true);
    activedArmatureUIPrefab = cached;
}

// The hired state decides which of the two director calls is made. Nothing is redrawn when the
// director refuses.
bool UnitsStatsComponentCtrl::OnClickActionButton() {
    SceneController* sc = SceneController::instance;
    LocalStore* store = LocalStore::instance;
    if (selectedItemId < 0 || !sc || !store || !store->IsTroopUnlocked(selectedItemId)) return false;
    const bool done = store->IsTroopHired(selectedItemId) ? sc->UpgradeItem(selectedItemId) : sc->HireTroop(selectedItemId);
    if (!done) return false;
    Refresh();
    // The deck window may be open behind this one, and a new hire changes how its entries respond
    // to taps.
    if (DeckWindowCtrl* deck = DeckWindowCtrl::instance; deck && deck->IsActive()) deck->Refresh();
    return true;
}

void TroopsWindowCtrl::OnDestroy() {
    // Only the window that holds the slot clears it, so a successor stays reachable.
    if (instance == this) instance = nullptr;
    ClosableWindowCtrl::OnDestroy();
}

void TroopsWindowCtrl::SetOptions(ClosableWindowOptionsPtr o) {
    ClosableWindowCtrl::SetOptions(std::move(o));
    auto own = OptionsAs<TroopsWindowOptions>();
    if (!own) return;
    instance = this;
    isMiniWindow = own->isMiniWindow;
    // The requested unit has to be stored before Init, which selects it. The default of -1 leaves
    // the choice to the unit list.
    selectedItemId = own->selectedItemId;
    fromWindow = own->fromWindow;
    Init();
}

// Also run by the rank window's hook to show newly opened units, so it must work on a window that
// is already filled.
void TroopsWindowCtrl::Init() {
    if (!SceneController::instance || !UnitsStatsComponent) return;
    if (DeckContents) DeckContents->Init();
    UnitsStatsComponent->Init(159);
    if (TabComponent) TabComponent->SelectTab(int(Tab::TROOPS));
    // This comes after the list is built because SelectItem colours the existing buttons. The card
    // looks the unit up by id, so a requested air unit shows there although the list holds ground
    // units.
    if (selectedItemId >= 0) UnitsStatsComponent->SelectItem(selectedItemId);
}

// The index is cast straight to Tab, so the strip's numbering must follow the enum. Returning to
// the troops tab reads levels, locks and price again.
void TroopsWindowCtrl::OnSelectTab(int tabIndex) {
    selectedTab = Tab(tabIndex);
    // Hires and upgrades made on the troops tab show on the deck tab.
    if (selectedTab == Tab::TROOPS && UnitsStatsComponent) UnitsStatsComponent->Refresh();
}

// A window opened from the missions map closes and brings the map back. Any other origin gets the
// base window's behaviour.
void TroopsWindowCtrl::OnClickBackButton() {
    if (fromWindow == "missions_window") {
        Close();
        if (UIController::instance) UIController::instance->ShowMissionsWindow();
        return;
    }
    ClosableWindowCtrl::OnClickBackButton();
}

// ---- Templates ----

namespace {

void BuildUnitItemButton(GameObject& root) {
    auto* rt = root.AddComponent<RectTransform>();
    rt->sizeDelta = {70, 70};
    UiImage* bg = S::Panel(rt, S::kSlate, 10, 0.2f, 2, S::kSlateLight, 0, true);
    UiImage* thumb = S::Picture(&root, "Thumb", "", {58, 58}, {0, 4}, {0.5f, 0.5f});
    Text* level = S::Label(S::Node("LevelText", &root)->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 2}, {0, 20}), "", 14,
                           S::kKhaki, TextAnchor::MiddleCenter, true);
    UiImage* lock = S::Picture(&root, "LockImage", "icon_lock", {36, 36}, {0, 0}, {0.5f, 0.5f}, S::kKhakiDim);
    auto* b = root.AddComponent<UnitItemButtonCtrl>();
    b->BG = Ref<UiImage>(bg);
    b->Thumb = Ref<UiImage>(thumb);
    b->LevelText = Ref<Text>(level);
    b->LockImage = Ref<GameObject>(lock->gameObject());
    // The handler reads the callback at press time because UnitsStatsComponentCtrl::Init sets it
    // only after the template is built; until then a press does nothing.
    root.AddComponent<Button>()->onClick.Add([b] {
        if (b->onClick) b->onClick(b->itemId);
    });
}

// A tab button of the troops window's strip.
TabItemButtonCtrl* TabButton(GameObject* strip, const std::string& name, const std::string& caption, int index) {
    // Tabs are 170 wide with a gap of 8, hence the step of 178. Three of them start at 0, 178 and
    // 356 and end at 526, inside the strip's 540.
    RectTransform* rt = S::Node(name, strip)->Set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {float(index) * 178.f, 0}, {170, 46});
    S::Panel(rt, S::kSlate, 10, 0.2f, 2, S::kSlateLight, 0, true);
    RectTransform* mark = S::Node("ToggleGraphic", rt->gameObject())->Stretch();
    S::Panel(mark, S::kOlive, 10, 0.25f, 2, S::kBrass, 0);
    S::Label(S::Node("Label", rt->gameObject())->Stretch(), caption, 20, S::kKhaki, TextAnchor::MiddleCenter, true);
    auto* tab = rt->gameObject()->AddComponent<TabItemButtonCtrl>();
    tab->ToggleGraphic = Ref<GameObject>(mark->gameObject());
    tab->tabIndex = index;
    rt->gameObject()->AddComponent<Button>()->onClick.Add([tab] { tab->OnClickThis(); });
    return tab;
}

// The deck tab: the units to add on top, the deck below.
DeckContentsCtrl* BuildDeckContents(GameObject* parent) {
    RectTransform* rt = S::Node("DeckContents", parent)->Stretch();
    GameObject* d = rt->gameObject();
    auto list = [d](const std::string& name, const std::string& caption, float top) {
        S::Label(S::Node(name + "Caption", d)->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -top}, {-48, 26}), caption, 18,
                 S::kKhakiDim, TextAnchor::MiddleLeft, true);
        // The height of 206 is two rows of 100 plus a gap of 6. From a top of 130 the list ends at
        // 364, above the deck caption at 380.
        RectTransform* l = S::Node(name, d)->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -top - 28}, {-48, 206});
        auto* grid = l->gameObject()->AddComponent<GridLayoutGroup>();
        grid->cellSize = {78, 100};
        grid->spacing = {6, 6};
        return l->gameObject();
    };
    GameObject* available = list("UnitsItemsDataList", "TAP A UNIT TO ADD IT", 130);
    GameObject* deck = list("TroopsDataList", "YOUR DECK (TAP TO TAKE OUT)", 380);
    // The deck needs only one row of cards, so its list is cut from the shared height of 206 to
    // 100.
    deck->GetComponent<RectTransform>()->sizeDelta = {-48, 100};
    auto* contents = d->AddComponent<DeckContentsCtrl>();
    contents->UnitsItemsDataList = Ref<GameObject>(available);
    contents->TroopsDataList = Ref<GameObject>(deck);
    return contents;
}

void BuildTroopsWindow(GameObject& root) {
    root.AddComponent<RectTransform>()->Stretch();
    RectTransform* frame = S::Frame(&root, {900, 620}, "TROOPS");
    GameObject* f = frame->gameObject();
    auto* window = root.AddComponent<TroopsWindowCtrl>();
    RectTransform* strip = S::Node("TabComponent", f)->Set({0, 1}, {0, 1}, {0, 1}, {24, -74}, {540, 46});
    auto* tabs = strip->gameObject()->AddComponent<TabComponentCtrl>();
    // The tab strip reaches from 74 to 120 below the frame's top, so the content starts at 128 to
    // stay clear of it.
    RectTransform* troops = S::Node("TroopsContent", f)->Stretch(0, 0, 0, 128);
    GameObject* t = troops->gameObject();
    // A width of 460 holds six buttons of 70 with gaps of 6, which take 450; a seventh would need
    // 526.
    RectTransform* list = S::Node("ButtonsList", t)->Set({0, 0}, {0, 1}, {0, 1}, {24, -50}, {460, -64});
    Text* title = S::Label(S::Node("LeftContainerTitleLabel", t)->Set({0, 1}, {0, 1}, {0, 1}, {84, -4}, {340, 36}),
                           "TROOPS", 24, S::kBrassLight, TextAnchor::MiddleCenter, true);
    Button* left = S::MakeButton(t, "LeftButton", "<", {52, 40}, {50, -22}, S::ButtonKind::Normal, {0, 1});
    Button* right = S::MakeButton(t, "RightButton", ">", {52, 40}, {458, -22}, S::ButtonKind::Normal, {0, 1});
    auto* grid = list->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {70, 70};
    grid->spacing = {6, 6};
    RectTransform* card = S::Node("UnitsStatsComponent", t)->Set({1, 0}, {1, 1}, {1, 0.5f}, {-24, 4}, {380, -28});
    S::Panel(card, S::kSlate, 12, 0.2f, 2, S::kSlateLight);
    GameObject* c = card->gameObject();
    auto* stats = c->AddComponent<UnitsStatsComponentCtrl>();
    stats->ButtonsList = Ref<GameObject>(list->gameObject());
    stats->NameText = Ref<Text>(S::Label(S::Node("NameText", c)->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -16}, {-30, 40}),
                                         "", 28, S::kBrassLight, TextAnchor::MiddleCenter, true));
    stats->LevelText = Ref<Text>(S::Label(S::Node("LevelText", c)->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -60}, {-30, 30}),
                                          "", 20, S::kKhakiDim, TextAnchor::MiddleCenter, true));
    RectTransform* holder = S::Node("ArmatureUIPrefabPlaceHolder", c)->Set({0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 205}, {240, 280});
    holder->SetLocalScale({0.8f, 0.8f});
    stats->ArmatureUIPrefabPlaceHolder = Ref<GameObject>(holder->gameObject());
    Text* description = S::Label(S::Node("DescriptionText", c)->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -100}, {-40, 70}),
                                 "", 18, S::kKhaki, TextAnchor::UpperLeft);
    description->wrap = true;
    stats->DescriptionText = Ref<Text>(description);
    Text* label = nullptr;
    // MakeButton hands back its caption through the last argument. It is kept because Refresh
    // switches it between HIRE and UPGRADE.
    Button* action = S::MakeButton(c, "ActionButton", "HIRE", {320, 64}, {0, 24}, S::ButtonKind::Primary, {0.5f, 0},
                                   &label);
    label->rectTransform()->Stretch(12, 0, 110, 0);  // clear of the price on the right
    S::Picture(action->gameObject(), "CoinIcon", "coin_icon", {30, 30}, {-18, 0}, {1, 0.5f}, S::kBrass);
    stats->CostText = Ref<Text>(
        S::Label(S::Node("CostItem", action->gameObject())->Set({1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-36, 0}, {60, 30}),
                 "", 18, S::kKhaki, TextAnchor::MiddleRight, true));
    stats->ActionLabel = Ref<Text>(label);
    // The panel is the button itself, so hiding it also hides the price and coin inside it.
    stats->ActionButtonPanel = Ref<GameObject>(action->gameObject());
    window->UnitsStatsComponent = Ref<UnitsStatsComponentCtrl>(stats);
    window->BindButton(action, [stats] { stats->OnClickActionButton(); });
    TutorialTooltipCtrl::Attach(*action, "units_upgrade_button", TutorialTooltipCtrl::Direction::TOP,
                                "Hire and upgrade your soldiers here", TutorialTooltipCtrl::Types::Text);
    stats->LeftContainerTitleLabel = Ref<Text>(title);
    window->BindButton(left, [stats] { stats->OnClickLeftButton(); });
    window->BindButton(right, [stats] { stats->OnClickRightButton(); });

    DeckContentsCtrl* deck = BuildDeckContents(f);
    // The deck tab starts hidden because the window opens on the troops tab.
    deck->gameObject()->SetActive(false);
    // The booster template is registered separately and has to be in place before this window is
    // built. If it cannot be made, the third content reference stays empty and the tab button is
    // still created.
    GameObject* boosters = Templates::Instantiate("BoosterContents", f, false);
    if (boosters) boosters->GetComponent<RectTransform>()->Stretch(0, 0, 0, 80);
    // A tab's place here, its index and its place in tabContents must agree with the Tab enum: 0
    // troops, 1 deck, 2 boosters. Reordering one alone would show the wrong content.
    tabs->tabs = {Ref<TabItemButtonCtrl>(TabButton(strip->gameObject(), "TroopsTab", "TROOPS", 0)),
                  Ref<TabItemButtonCtrl>(TabButton(strip->gameObject(), "DeckTab", "DECK", 1)),
                  Ref<TabItemButtonCtrl>(TabButton(strip->gameObject(), "BoostersTab", "BOOSTERS", 2))};
    tabs->tabContents = {Ref<GameObject>(t), Ref<GameObject>(deck->gameObject()), Ref<GameObject>(boosters)};
    tabs->onSelectTab.Add([window](int index) { window->OnSelectTab(index); });
    window->TabComponent = Ref<TabComponentCtrl>(tabs);
    window->DeckContents = Ref<DeckContentsCtrl>(deck);
    // The close button takes the back route, so closing a window opened from the missions map also
    // returns there.
    window->BindButton(S::CloseButton(frame), [window] { window->OnClickBackButton(); });
}

}  // namespace

void RegisterTroopsWindowTemplates() {
    // This name has to match the UnitItemButton string that UnitsStatsComponentCtrl instantiates
    // from, or the list stays without buttons.
    Templates::Register("UnitItemButton", BuildUnitItemButton);
    Templates::Register("TroopsWindow", BuildTroopsWindow);
}
