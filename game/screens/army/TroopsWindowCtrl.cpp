/*
 * Builds and drives the screen on which units are listed, hired and upgraded, in a full tabbed
 * form and in a mini form for one unit. A tap on a list button selects an id, and the card is then
 * repainted from the static unit data and the player's stored progress. The action button sends a
 * hire or an upgrade to the battle director, and the card is read afresh once that succeeds. The
 * templates at the end create the objects and fill the references, so they have to run before the
 * options arrive and start the window.
 */
#include "game/screens/army/TroopsWindowCtrl.h"

#include <algorithm>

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
#include "game/screens/army/ArmyCardParts.h"
#include "game/screens/army/BoosterContentsCtrl.h"
#include "game/screens/army/DeckContentsCtrl.h"
#include "game/screens/army/DeckWindowCtrl.h"
#include "game/screens/shop/ShopWindows.h"
#include "game/screens/tutorials/TutorialTooltipCtrl.h"
#include "game/storage/LocalStore.h"
#include "game/storage/UnitRules.h"
#include "game/ui/widgets/TabComponentCtrl.h"
#include "game/ui/windows/UIController.h"
#include "game/ui/windows/WindowController.h"
#include "game/ui/windows/WindowStyle.h"

using namespace engine;
using S = WindowStyle;

// Set when a window accepts its options and cleared on its destruction. The full and the mini
// window share this one pointer, so it names whichever was set up last.
TroopsWindowCtrl* TroopsWindowCtrl::instance = nullptr;

namespace {
// Null while the item data is not up, so callers test the result before they read a name or a
// portrait.
const Data::SceneItemData* Unit(int id) { return Items::instance ? Items::instance->GetSceneItemById(id) : nullptr; }
// Skips an empty reference, which lets a template leave out an optional part.
void SetActive(const Ref<GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

// The portrait depends on the id alone and is set here once; whatever changes with progress is
// left to Refresh, which can then run again at any time.
void UnitItemButtonCtrl::Setup(int id) {
    itemId = id;
    const Data::SceneItemData* unit = Unit(id);
    if (Thumb && unit)
        if (auto sprite = S::Art(unit->renderData.thumbName)) {
            // The old sprite stays when no art is found. White is the neutral tint, so the
            // portrait shows in its own colours.
            Thumb->sprite = sprite;
            Thumb->color = Color::White();
        }
    Refresh();
}

// Repaints the markers from stored progress and leaves them untouched when there is no store or
// the id is unknown. An unlocked unit that is not hired is marked as new, and a hired one can
// carry the upgrade marker instead, so the two never show together.
void UnitItemButtonCtrl::Refresh() {
    LocalStore* store = LocalStore::instance;
    if (!store || !Unit(itemId)) return;
    // Worked out before the markers, because the new marker below needs it.
    isLocked = UnitRules::IsItemLocked(itemId);
    const bool hired = store->IsTroopHired(itemId);
    const int level = store->GetItemLevel(itemId);
    SetActive(NewIndicator, !hired && !isLocked);
    SetActive(UpgradeNotification, hired && Items::instance && Items::instance->IsUpgradeAvailable(itemId));
    // Level 0 hides the whole plate, so the "LV 0" written next is not seen.
    SetActive(LevelPanel, level > 0);
    if (LevelText) LevelText->text = "LV " + std::to_string(level);
    SetActive(LockImage, isLocked);
}

// Returns the hire price for a unit that is not hired, otherwise the price of the level after the
// current one. The -1 also stands for an unknown unit, an absent store or a level without a
// record. The cost type is written only together with a price, so callers should give their
// variable a starting value, as Refresh does.
int UnitsStatsComponentCtrl::NextCost(int itemId, int* costType) {
    const Items* items = Items::instance;
    LocalStore* store = LocalStore::instance;
    const Data::SceneItemData* unit = items ? items->GetSceneItemById(itemId) : nullptr;
    if (!unit || !store) return -1;
    if (!store->IsTroopHired(itemId)) {
        if (costType) *costType = unit->hireCost.costType;
        return unit->hireCost.cost;
    }
    const int level = store->GetItemLevel(itemId);
    // With 10 level records, a unit at level 9 gets the price of level 10, and a unit at level 10
    // gets -1.
    if (level >= int(items->GetUnitLevels().size())) return -1;
    const Data::UnitLevelItemData* next = items->GetUnitLevelItem(level + 1);
    if (!next) return -1;
    if (costType) *costType = next->cost.costType;
    return next->cost.cost;
}

// Both arrows end here, since with two lists left and right are the same flip: 159 gives 645, and
// 645 gives 159 again.
void UnitsStatsComponentCtrl::_SwitchTroopType() {
    // Without this reset Init would find a unit already chosen and leave the card on one from the
    // list just left.
    selectedItemId = -1;
    Init(marketList == 159 ? 645 : 159);
}

// Rebuilds the button list for one market list. The old buttons go before the early return, so
// none of them outlives its list. The mini window has no ButtonsList and stops there; its unit is
// chosen by TroopsWindowCtrl::Init.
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
        // The id in the name tells the entries apart in the object tree.
        entry->SetName("Unit_" + std::to_string(id));
        button->Setup(id);
        Ref<UnitsStatsComponentCtrl> self(this);
        Ref<UnitItemButtonCtrl> pressed(button);
        // Both references are tested when the tap comes, not when the callback is made. The id
        // passed in is ignored, because the pressed button carries its own.
        button->onClick = [self, pressed](int) {
            if (self && pressed) self->OnClickUnitItemButton(*pressed);
        };
        _buttons.push_back(Ref<UnitItemButtonCtrl>(button));
    }
    // Picks the first entry only when nothing is chosen yet, so the card is not left blank after
    // opening or after a swap of lists.
    if (selectedItemId < 0 && !_buttons.empty()) SelectItem(_buttons.front()->itemId);
}

// A second tap on the chosen unit does nothing. Code that has changed a unit's state must
// therefore call Refresh itself, as selecting the same id again would not repaint the card.
void UnitsStatsComponentCtrl::SelectItem(int itemId) {
    if (!SceneController::instance || itemId < 0 || itemId == selectedItemId) return;
    // Stored before Refresh runs, as Refresh takes the unit to show from this field.
    selectedItemId = itemId;
    for (auto& b : _buttons)
        if (b && b->BG) b->BG->color = b->itemId == itemId ? S::kBrass : S::kSlate;
    Refresh();
}

// Repaints the list buttons and the whole card for the selected unit. It changes no progress, so
// it can be called after any event that may have altered a level, a rank or a lock.
void UnitsStatsComponentCtrl::Refresh() {
    if (selectedItemId < 0) return;
    for (auto& b : _buttons)
        if (b) b->Refresh();
    // The panels are hidden and the permission withdrawn before the checks below, so an early
    // return cannot leave the previous unit's action on the card.
    SetActive(NeedPlayerRankPanel, false);
    SetActive(ActionButtonPanel, false);
    _actionAllowed = false;
    const Items* items = Items::instance;
    const Data::SceneItemData* unit = Unit(selectedItemId);
    LocalStore* store = LocalStore::instance;
    if (!unit || !store || !items) return;
    if (NameText) NameText->text = unit->name;
    if (DescriptionText) DescriptionText->text = unit->description;
    if (Thumb)
        if (auto sprite = S::Art(unit->renderData.thumbName)) {
            Thumb->sprite = sprite;
            Thumb->color = Color::White();
        }
    const int level = store->GetItemLevel(selectedItemId);
    const int top = int(items->GetUnitLevels().size());
    const bool hired = store->IsTroopHired(selectedItemId);
    const bool locked = UnitRules::IsItemLocked(selectedItemId);
    // A locked unit cannot be hired, and a hired one moves on to upgrades.
    const bool hirePossible = !locked && !hired;
    const ArmyCard::StepNeed need = ArmyCard::NextStepNeed(selectedItemId);
    if (LevelText) LevelText->text = locked ? "LOCKED" : hired ? "LEVEL " + std::to_string(level) : "NOT HIRED";
    // A unit that is not hired takes this branch whatever its level. With 10 level records, a
    // hired unit at level 9 is offered an upgrade, and at level 10 it falls through to "MAX
    // LEVEL".
    if (level < top || !hired) {
        if (ActionLabel) ActionLabel->text = hired ? "UPGRADE" : "HIRE";
        if (ActionButtonBG) ActionButtonBG->color = hired ? ActionButtonColorNormal : ActionButtonColorHire;
        // Stays -1 when NextCost finds no price; the cost item is then given an empty text and
        // never sees this value.
        int costType = -1;
        const int cost = NextCost(selectedItemId, &costType);
        if (CostItem) {
            if (cost >= 0) CostItem->SetData(costType, cost);
            else CostItem->ShowText("");
        }
        // A hire depends on the lock and on a known price. An upgrade also waits until the need
        // for a rank or for wins is gone. The max level branch leaves the flag false, as set at
        // the top.
        _actionAllowed = cost >= 0 && (hired ? !locked && !need.any() : hirePossible);
    } else {
        if (ActionLabel) ActionLabel->text = "MAX LEVEL";
        if (ActionButtonBG) ActionButtonBG->color = ActionButtonColorNormal;
        if (CostItem) CostItem->ShowText("");
    }
    // Outside the branches above, so the need shows whenever there is one, even where no action is
    // offered.
    if (need.any()) {
        if (NeedPlayerRankInfoLabel) NeedPlayerRankInfoLabel->text = ArmyCard::NeedLabel(need);
        if (NeedPlayerRankInfoText) NeedPlayerRankInfoText->text = std::to_string(ArmyCard::NeedValue(need));
        SetActive(NeedPlayerRankPanel, true);
    }
    if (ActionButton) ActionButton->SetInteractable(_actionAllowed);
    // Has to follow the branches that set the normal or the hire colour, or they would paint over
    // the grey.
    if (ActionButtonBG && !_actionAllowed) ActionButtonBG->color = Color{0.55f, 0.55f, 0.55f, 1};
    // A locked unit shows no action at all, while a unit at the top level or short of a rank keeps
    // a grey button that takes no tap.
    SetActive(ActionButtonPanel, !locked);
    ArmyCard::FillStatRows(StatRows, selectedItemId);
    ShowArmatureUIPrefab(selectedItemId);
}

// Shows the figure of one unit and keeps it for later, so going back to a unit reuses the object
// made before. Refresh calls this each time it paints a unit, in which case the same figure is
// hidden and shown again. The mini window has no holder and gets no figure.
void UnitsStatsComponentCtrl::ShowArmatureUIPrefab(int itemId) {
    // The last figure is hidden and forgotten before anything can fail, so a unit without a
    // preview does not stand beside another unit's figure.
    if (activedArmatureUIPrefab) activedArmatureUIPrefab->SetActive(false);
    activedArmatureUIPrefab = {};
    if (!ArmatureUIPrefabPlaceHolder) return;
    // The lookup adds an empty entry for a new id. If no preview can be made the entry stays
    // empty, and the next call tries again.
    Ref<GameObject>& cached = armatureUIPrefabMap[itemId];
    if (!cached) {
        const UIController::ArmatureUIPrefab* prefab =
            UIController::instance ? UIController::instance->GetArmatureUIPrefabById(itemId) : nullptr;
        GameObject* preview =
            prefab ? Templates::Instantiate(prefab->templateName, ArmatureUIPrefabPlaceHolder.Get()) : nullptr;
        if (!preview) return;
        if (auto* rt = preview->GetComponent<RectTransform>()) rt->anchoredPosition = {0, 0};
        // The card's title names the unit already.
        if (GameObject* name = preview->FindDeep("NameText")) name->SetActive(false);
        cached = Ref<GameObject>(preview);
    }
    cached->SetActive(true);
    activedArmatureUIPrefab = cached;
}

// Hires or upgrades the selected unit through the battle director. False means that nothing was
// selected, the unit is locked, a singleton is absent or the director refused; the card is then
// left as it was.
bool UnitsStatsComponentCtrl::OnClickActionButton() {
    SceneController* sc = SceneController::instance;
    LocalStore* store = LocalStore::instance;
    if (selectedItemId < 0 || !sc || !store || UnitRules::IsItemLocked(selectedItemId)) return false;
    // Read before the call, because after a successful hire the store would no longer tell a hire
    // from an upgrade and onHired would not run.
    const bool hiring = !store->IsTroopHired(selectedItemId);
    const bool done = hiring ? sc->HireTroop(selectedItemId) : sc->UpgradeItem(selectedItemId);
    if (!done) return false;
    if (hiring && onHired) onHired();
    Refresh();
    // A deck window open at the same time shows the same units, so its markers are brought up to
    // date too.
    if (DeckWindowCtrl* deck = DeckWindowCtrl::instance; deck && deck->IsActive()) deck->Refresh();
    return true;
}

void UnitsStatsComponentCtrl::_ShowShopWindow() {
    UIController* ui = UIController::instance;
    if (!ui) return;
    // An open shop is refreshed in place instead of being opened twice. One that is already
    // closing does not count as open, so a new one is asked for.
    if (ShopWindowCtrl* shop = ShopWindowCtrl::instance; shop && shop->IsActive() && !shop->isClosing) {
        shop->Refresh();
        return;
    }
    ui->ShowShopWindow(286, nullptr, -1);
}

void TroopsWindowCtrl::OnDestroy() {
    // A newer window may have taken over the pointer while this one was on its way out; clearing
    // it without the test would cut that window off.
    if (instance == this) instance = nullptr;
    ClosableWindowCtrl::OnDestroy();
}

// The base class stores the options first, as OptionsAs reads them back from there. Options of
// another type end the setup: the window neither becomes the instance nor fills its list.
void TroopsWindowCtrl::SetOptions(ClosableWindowOptionsPtr o) {
    ClosableWindowCtrl::SetOptions(std::move(o));
    auto own = OptionsAs<TroopsWindowOptions>();
    if (!own) return;
    instance = this;
    isMiniWindow = own->isMiniWindow;
    selectedItemId = own->selectedItemId;
    fromWindow = own->fromWindow;
    // Runs last, since it reads the selectedItemId copied just above.
    Init();
}

// Starts with the ground units on the troops tab. The parts that the mini window lacks, the deck
// and the tabs, are skipped.
void TroopsWindowCtrl::Init() {
    if (!SceneController::instance || !UnitsStatsComponent) return;
    if (DeckContents) DeckContents->Init();
    UnitsStatsComponent->Init(159);
    if (TabComponent) TabComponent->SelectTab(int(Tab::TROOPS));
    // Comes after the list is built, so the requested unit replaces the first entry chosen by
    // default. In the mini window this is the one place that picks a unit, and with a negative id
    // the card stays unfilled.
    if (selectedItemId >= 0) UnitsStatsComponent->SelectItem(selectedItemId);
}

// The index is cast straight to Tab, so the indices given to the buttons in BuildTroopsWindow must
// keep the order troops 0, deck 1, boosters 2. Coming back to the troops tab repaints the card and
// its list.
void TroopsWindowCtrl::OnSelectTab(int tabIndex) {
    selectedTab = Tab(tabIndex);
    // Hires and upgrades made on the troops tab show on the deck tab.
    if (selectedTab == Tab::TROOPS && UnitsStatsComponent) UnitsStatsComponent->Refresh();
}

// A window opened from the missions map closes itself and brings the map back. For any other
// origin the base class decides where to go.
void TroopsWindowCtrl::OnClickBackButton() {
    if (fromWindow == "missions_window") {
        Close();
        if (UIController::instance) UIController::instance->ShowMissionsWindow();
        return;
    }
    ClosableWindowCtrl::OnClickBackButton();
}

void TroopsWindowCtrl::Close() {
    // A further call while the window is closing has no effect, so the back button is not switched
    // on a second time.
    if (isClosing) return;
    ClosableWindowCtrl::Close();
    // The deck window under a mini window takes the shared back button again.
    if (!isMiniWindow) return;
    if (DeckWindowCtrl* deck = DeckWindowCtrl::instance; deck && deck->IsActive())
        if (WindowController* wc = WindowController::instance; wc && wc->BackButton) wc->BackButton->SetActive(true);
}

// ---- Templates ----

namespace {

// Builds the square list button: background, portrait, level plate and lock veil, then the script
// that refers to them. Id and state come later through Setup.
void BuildUnitItemButton(GameObject& root) {
    auto* rt = root.AddComponent<RectTransform>();
    rt->sizeDelta = {70, 70};
    UiImage* bg = S::Panel(rt, S::kSlate, 10, 0.2f, 2, S::kSlateLight, 0, true);
    UiImage* thumb = S::Picture(&root, "Thumb", "", {62, 62}, {0, 0}, {0.5f, 0.5f});
    // The picture takes no taps, which leaves them to the button's own panel.
    thumb->raycastTarget = false;
    RectTransform* plate = S::Node("LevelPanel", &root)->Set({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 2}, {44, 18});
    S::Panel(plate, S::kSlateDark.WithAlpha(0.85f), 6, 0.1f, 1, S::kBrass);
    Text* level = S::Label(S::Node("LevelText", plate->gameObject())->Stretch(), "", 12, S::kBrassLight,
                           TextAnchor::MiddleCenter, true);
    // A locked unit keeps its face, dimmed, with a small lock in the corner.
    RectTransform* veil = S::Node("LockImage", &root)->Stretch(4, 4, 4, 4);
    S::Panel(veil, S::kSlateDark.WithAlpha(0.55f), 30, 0);
    UiImage* lock = S::Picture(veil->gameObject(), "Lock", "icon_lock", {26, 26}, {-1, 1}, {1, 0}, S::kKhakiDim);
    lock->rectTransform()->pivot = {1, 0};
    lock->raycastTarget = false;
    auto* b = root.AddComponent<UnitItemButtonCtrl>();
    b->BG = Ref<UiImage>(bg);
    b->Thumb = Ref<UiImage>(thumb);
    b->LevelText = Ref<Text>(level);
    b->LevelPanel = Ref<GameObject>(plate->gameObject());
    b->LockImage = Ref<GameObject>(veil->gameObject());
    b->NewIndicator = Ref<GameObject>(ArmyCard::AddNewIndicator(&root, 11));
    b->UpgradeNotification = Ref<GameObject>(ArmyCard::AddUpgradeIndicator(&root, 22));
    // The button's event has no argument, so the id is added here. The inner onClick is empty
    // until the list sets it, hence the test.
    root.AddComponent<Button>()->onClick.Add([b] {
        if (b->onClick) b->onClick(b->itemId);
    });
}

// The selected unit's card on `card`: name, level, description, statistics,
// preview (when `preview`), the need for a rank, and the action with its price.
UnitsStatsComponentCtrl* BuildStatsCard(ClosableWindowCtrl* window, RectTransform* card, bool preview) {
    // Both windows use this card. What differs is added by the caller afterwards: the list and its
    // title for the full window, the portrait and onHired for the mini one.
    GameObject* c = card->gameObject();
    auto* stats = c->AddComponent<UnitsStatsComponentCtrl>();
    Text* name = S::Label(S::Node("UnitNameText", c)->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-30, 36}), "", 26,
                          S::kBrassLight, TextAnchor::MiddleCenter, true);
    // A long name shrinks from size 26 down to 16 to stay within its box.
    name->resizeTextForBestFit = true;
    name->resizeTextMinSize = 16;
    name->resizeTextMaxSize = 26;
    stats->NameText = Ref<Text>(name);
    stats->LevelText =
        Ref<Text>(S::Label(S::Node("UnitLevelText", c)->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -46}, {-30, 24}), "", 18,
                           S::kKhakiDim, TextAnchor::MiddleCenter, true));
    Text* description = S::Label(S::Node("DescriptionText", c)->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -72}, {-36, 44}), "",
                                 15, S::kKhaki, TextAnchor::UpperCenter);
    description->wrap = true;
    description->resizeTextForBestFit = true;
    description->resizeTextMinSize = 11;
    description->resizeTextMaxSize = 15;
    stats->DescriptionText = Ref<Text>(description);
    // Statistics on the left of the card, the unit's figure beside them.
    const float rowsWidth = preview ? 250.f : 320.f;
    // With a figure the rows are 250 wide instead of 320 and are moved 75 to the left below, which
    // frees the right side of the card.
    stats->StatRows = ArmyCard::AddStatRows(c, 122, rowsWidth, 26);
    for (auto& row : stats->StatRows)
        if (preview) row->gameObject()->GetComponent<RectTransform>()->anchoredPosition.x = -75;
    if (preview) {
        RectTransform* holder =
            S::Node("ArmatureUIPrefabPlaceHolder", c)->Set({1, 1}, {1, 1}, {0.5f, 0.5f}, {-66, -186}, {240, 280});
        // At half scale the 240 by 280 holder covers 120 by 140. Its centre lies 66 from the
        // card's right edge, so it spans from 6 to 126 from that edge.
        holder->SetLocalScale({0.5f, 0.5f});
        stats->ArmatureUIPrefabPlaceHolder = Ref<GameObject>(holder->gameObject());
    }
    // Above the action and clear of its hint bubble.
    RectTransform* need = S::Node("NeedPlayerRankPanel", c)->Set({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 150}, {320, 30});
    S::Panel(need, S::kRust.WithAlpha(0.35f), 8, 0.1f, 1, S::kRust);
    // The label ends 60 from the right, which leaves room for the number: 48 wide with a margin of
    // 10.
    Text* needLabel = S::Label(S::Node("NeedPlayerRankInfoLabel", need->gameObject())->Stretch(10, 0, 60, 0), "", 16,
                               S::kKhaki, TextAnchor::MiddleRight, true);
    Text* needRank = S::Label(
        S::Node("NeedPlayerRankInfoText", need->gameObject())->Set({1, 0}, {1, 1}, {1, 0.5f}, {-10, 0}, {48, 0}), "",
        18, S::kBrassLight, TextAnchor::MiddleLeft, true);
    stats->NeedPlayerRankPanel = Ref<GameObject>(need->gameObject());
    stats->NeedPlayerRankInfoLabel = Ref<Text>(needLabel);
    stats->NeedPlayerRankInfoText = Ref<Text>(needRank);
    // Hidden until Refresh finds a need to show.
    need->gameObject()->SetActive(false);
    Text* label = nullptr;
    Button* action =
        S::MakeButton(c, "ActionButton", "HIRE", {280, 64}, {-40, 22}, S::ButtonKind::Primary, {0.5f, 0}, &label);
    stats->CostItem = Ref<CostItemCtrl>(ArmyCard::AddCost(action));
    stats->ActionLabel = Ref<Text>(label);
    stats->ActionButton = Ref<Button>(action);
    // This is the button's own image, so the tint set by Refresh colours the whole button.
    stats->ActionButtonBG = Ref<UiImage>(action->gameObject()->GetComponent<UiImage>());
    stats->ActionButtonColorNormal = Color::White();
    stats->ActionButtonColorHire = Color::Rgba8(255, 214, 130);  // a warmer brass for hiring
    // Panel and button are the same object. Hiding the panel removes the action but leaves the
    // shop button, which hangs on the card.
    stats->ActionButtonPanel = Ref<GameObject>(action->gameObject());
    window->BindButton(action, [stats] { stats->OnClickActionButton(); });
    // The shop shortcut beside the action, for the coins a step costs.
    Button* shop = S::MakeButton(c, "ShopButton", "", {56, 56}, {150, 26}, S::ButtonKind::Normal, {0.5f, 0});
    S::Picture(shop->gameObject(), "CoinIcon", "coins_small", {40, 40}, {0, 0}, {0.5f, 0.5f}, S::kBrass)
        ->raycastTarget = false;
    S::Label(S::Node("Plus", shop->gameObject())->Set({1, 1}, {1, 1}, {1, 1}, {-2, -1}, {20, 20}), "+", 20,
             S::kBrassLight, TextAnchor::MiddleCenter, true);
    window->BindButton(shop, [stats] { stats->_ShowShopWindow(); });
    TutorialTooltipCtrl::Attach(*action, "units_upgrade_button", TutorialTooltipCtrl::Direction::TOP,
                                "Hire and upgrade your soldiers here", TutorialTooltipCtrl::Types::Text);
    return stats;
}

// A tab button of the troops window's strip.
TabItemButtonCtrl* TabButton(GameObject* strip, const std::string& name, const std::string& caption, int index) {
    // Tabs are 170 wide at a step of 178, which gives gaps of 8. Tab 2 starts at 356 and ends at
    // 526, inside the strip's 540.
    RectTransform* rt =
        S::Node(name, strip)->Set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {float(index) * 178.f, 0}, {170, 46});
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
    // Adds a caption and, 28 below its top, a grid. With top 130 the list runs from 158 to 364,
    // clear of the next caption at 380.
    auto list = [d](const std::string& name, const std::string& caption, float top) {
        S::Label(S::Node(name + "Caption", d)->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -top}, {-48, 26}), caption, 18,
                 S::kKhakiDim, TextAnchor::MiddleLeft, true);
        RectTransform* l = S::Node(name, d)->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -top - 28}, {-48, 206});
        auto* grid = l->gameObject()->AddComponent<GridLayoutGroup>();
        grid->cellSize = {78, 100};
        grid->spacing = {6, 6};
        return l->gameObject();
    };
    GameObject* available = list("UnitsItemsDataList", "TAP A UNIT TO ADD IT", 130);
    GameObject* deck = list("TroopsDataList", "YOUR DECK (TAP TO TAKE OUT)", 380);
    // Cut to the height of one row of 100. The list above keeps 206, which is two rows and the gap
    // of 6 between them.
    deck->GetComponent<RectTransform>()->sizeDelta = {-48, 100};
    auto* contents = d->AddComponent<DeckContentsCtrl>();
    contents->UnitsItemsDataList = Ref<GameObject>(available);
    contents->TroopsDataList = Ref<GameObject>(deck);
    return contents;
}

void BuildTroopsWindow(GameObject& root) {
    root.AddComponent<RectTransform>()->Stretch();
    RectTransform* frame = S::Frame(&root, {940, 620}, "TROOPS");
    GameObject* f = frame->gameObject();
    auto* window = root.AddComponent<TroopsWindowCtrl>();
    RectTransform* strip = S::Node("TabComponent", f)->Set({0, 1}, {0, 1}, {0, 1}, {24, -74}, {540, 46});
    auto* tabs = strip->gameObject()->AddComponent<TabComponentCtrl>();
    RectTransform* troops = S::Node("TroopsContent", f)->Stretch(0, 0, 0, 128);
    GameObject* t = troops->gameObject();
    RectTransform* list = S::Node("ButtonsList", t)->Set({0, 0}, {0, 1}, {0, 1}, {24, -50}, {460, -64});
    Text* title = S::Label(S::Node("LeftContainerTitleLabel", t)->Set({0, 1}, {0, 1}, {0, 1}, {84, -4}, {340, 36}),
                           "TROOPS", 24, S::kBrassLight, TextAnchor::MiddleCenter, true);
    Button* left = S::MakeButton(t, "LeftButton", "<", {52, 40}, {50, -22}, S::ButtonKind::Normal, {0, 1});
    Button* right = S::MakeButton(t, "RightButton", ">", {52, 40}, {458, -22}, S::ButtonKind::Normal, {0, 1});
    // Six cells of 70 with gaps of 6 take 450 of the list's 460; a seventh would need 526 and goes
    // to the next row.
    auto* grid = list->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {70, 70};
    grid->spacing = {6, 6};
    RectTransform* card = S::Node("UnitsStatsComponent", t)->Set({1, 0}, {1, 1}, {1, 0.5f}, {-24, 4}, {420, -16});
    S::Panel(card, S::kSlate, 12, 0.2f, 2, S::kSlateLight);
    UnitsStatsComponentCtrl* stats = BuildStatsCard(window, card, true);
    // Needed before the options arrive: without ButtonsList, Init makes no unit buttons.
    stats->ButtonsList = Ref<GameObject>(list->gameObject());
    window->UnitsStatsComponent = Ref<UnitsStatsComponentCtrl>(stats);
    stats->LeftContainerTitleLabel = Ref<Text>(title);
    window->BindButton(left, [stats] { stats->OnClickLeftButton(); });
    window->BindButton(right, [stats] { stats->OnClickRightButton(); });

    DeckContentsCtrl* deck = BuildDeckContents(f);
    deck->gameObject()->SetActive(false);
    GameObject* boosters = Templates::Instantiate("BoosterContents", f, false);
    // The template may yield nothing, so the result is tested; the third tab then holds an empty
    // reference, and the first two keep their places.
    if (boosters) boosters->GetComponent<RectTransform>()->Stretch(0, 0, 0, 80);
    tabs->tabs = {Ref<TabItemButtonCtrl>(TabButton(strip->gameObject(), "TroopsTab", "TROOPS", 0)),
                  Ref<TabItemButtonCtrl>(TabButton(strip->gameObject(), "DeckTab", "DECK", 1)),
                  Ref<TabItemButtonCtrl>(TabButton(strip->gameObject(), "BoostersTab", "BOOSTERS", 2))};
    tabs->tabContents = {Ref<GameObject>(t), Ref<GameObject>(deck->gameObject()), Ref<GameObject>(boosters)};
    tabs->onSelectTab.Add([window](int index) { window->OnSelectTab(index); });
    window->TabComponent = Ref<TabComponentCtrl>(tabs);
    window->DeckContents = Ref<DeckContentsCtrl>(deck);
    // Closing takes the same path as the back button, so a window opened from the missions map
    // returns there.
    window->BindButton(S::CloseButton(frame), [window] { window->OnClickBackButton(); });
}

// One unit's card over another window: its portrait, statistics and action.
void BuildTroopsWindowMini(GameObject& root) {
    // The card gets no ButtonsList here, so the window shows just the unit named in its options.
    root.AddComponent<RectTransform>()->Stretch();
    S::Dimmer(&root, 0.6f);
    RectTransform* frame = S::Frame(&root, {460, 560}, "TROOP");
    GameObject* f = frame->gameObject();
    auto* window = root.AddComponent<TroopsWindowCtrl>();
    // The 150 left free at the top holds the portrait, which starts at 72 and is 76 high, so it
    // ends at 148.
    RectTransform* card = S::Node("UnitsStatsComponent", f)->Stretch(20, 16, 20, 150);
    S::Panel(card, S::kSlate, 12, 0.2f, 2, S::kSlateLight);
    UnitsStatsComponentCtrl* stats = BuildStatsCard(window, card, false);
    UiImage* thumb = S::Picture(f, "Thumb", "", {76, 76}, {0, -72}, {0.5f, 1});
    thumb->rectTransform()->pivot = {0.5f, 1};
    thumb->raycastTarget = false;
    stats->Thumb = Ref<UiImage>(thumb);
    window->UnitsStatsComponent = Ref<UnitsStatsComponentCtrl>(stats);
    Ref<TroopsWindowCtrl> self(window);
    // Called by OnClickActionButton after a successful hire. An upgrade does not call it, so the
    // window then stays open.
    stats->onHired = [self] {
        if (self && self->isMiniWindow) self->Close();
    };
    window->BindButton(S::CloseButton(frame), [window] { window->OnClickBackButton(); });
}

}  // namespace

void RegisterTroopsWindowTemplates() {
    // This name must match the UnitItemButton string in UnitsStatsComponentCtrl, by which Init
    // creates the list entries.
    Templates::Register("UnitItemButton", BuildUnitItemButton);
    Templates::Register("TroopsWindow", BuildTroopsWindow);
    Templates::Register("TroopsWindowMini", BuildTroopsWindowMini);
}
