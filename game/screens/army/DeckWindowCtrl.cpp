/*
 * Lets the player pick the units for a mission and start the battle for its fuel price. Two market
 * lists, ground and air, show every unit with a tick on those in the deck, and a third list shows
 * the deck itself. SetOptions brings the mission and draws everything; later taps change the deck
 * in the local store first and then the tick and the deck list. The registration at the end also
 * gives the new rank window two callbacks, which find the open army windows through their static
 * instances.
 */
#include "game/screens/army/DeckWindowCtrl.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/battle/director/SceneController.h"
#include "game/common/UtilsCommon.h"
#include "game/data/Items.h"
#include "game/data/MarketItemData.h"
#include "game/data/SceneItemData.h"
#include "game/screens/army/ArmyCardParts.h"
#include "game/screens/army/BoosterContentsCtrl.h"
#include "game/screens/army/TroopsWindowCtrl.h"
#include "game/screens/army/TruckWindowCtrl.h"
#include "game/screens/battle/BattleWindowParts.h"
#include "game/screens/battle/NewRankWindowCtrl.h"
#include "game/services/MediationController.h"
#include "game/storage/LocalStore.h"
#include "game/storage/UnitRules.h"
#include "game/ui/windows/UIController.h"
#include "game/ui/windows/WindowController.h"
#include "game/ui/windows/WindowStyle.h"

using namespace engine;
using S = WindowStyle;

// Set in SetOptions, so a window that never got its options is not found here.
DeckWindowCtrl* DeckWindowCtrl::instance = nullptr;

namespace {
std::vector<int> MarketList(int id) {
    const Data::MarketItemData* list = Items::instance ? Items::instance->GetMarketItem(id) : nullptr;
    return list ? list->GetItems() : std::vector<int>{};
}
bool Contains(const std::vector<int>& v, int id) { return std::find(v.begin(), v.end(), id) != v.end(); }
}  // namespace

// itemData has to be set before Refresh, which reads it. The entry starts without a tick, so a
// caller that wants one sets it afterwards.
void DeckContentItemCtrl::Setup(int id, Type t) {
    itemId = id;
    type = t;
    itemData = Items::instance ? Items::instance->GetSceneItemById(id) : nullptr;
    Refresh();
    SetSelected(false);
}

// All markers are switched off first, because an empty place or an unknown unit returns early and
// must not keep the markers of an earlier state.
void DeckContentItemCtrl::Refresh() {
    if (LockImage) LockImage->SetActive(false);
    if (NewIndicator) NewIndicator->SetActive(false);
    if (UpgradeIndicator) UpgradeIndicator->SetActive(false);
    const Data::SceneItemData* unit = type == Type::EMPTY ? nullptr : itemData;
    LocalStore* store = LocalStore::instance;
    if (NameText) NameText->text = unit ? unit->name : "";
    // If the art is not found the picture keeps its former sprite. The node is shown for every
    // type but EMPTY, even when the unit has no record.
    if (Thumb) {
        if (unit)
            if (auto sprite = S::Art(unit->renderData.thumbName)) {
                Thumb->sprite = sprite;
                Thumb->color = Color::White();
            }
        Thumb->gameObject()->SetActive(type != Type::EMPTY);
    }
    if (!unit || !store) return;
    const bool locked = UnitRules::IsItemLocked(itemId);
    const bool hired = store->IsTroopHired(itemId);
    if (LockImage) LockImage->SetActive(locked);
    // NEW means open but not yet hired, so it never appears together with the lock, nor with the
    // upgrade arrow, which needs a hired unit.
    if (NewIndicator) NewIndicator->SetActive(!hired && !locked);
    // Only UNIT_ITEM entries get the arrow. In this window that is the deck list, in the deck tab
    // the list of available units.
    if (UpgradeIndicator && type == Type::UNIT_ITEM && hired && Items::instance)
        UpgradeIndicator->SetActive(Items::instance->IsUpgradeAvailable(itemId));
}

// Changes the look only; the deck in the store is the caller's business.
void DeckContentItemCtrl::SetSelected(bool selected) {
    isSelected = selected;
    if (ToggleGraphic) ToggleGraphic->SetActive(selected);
}

void DeckContentItemCtrl::OnClick() {
    if (onClick) onClick(*this);
}

void DeckWindowCtrl::OnDestroy() {
    // If a newer window has already taken the place, it keeps it when this older one is destroyed.
    if (instance == this) instance = nullptr;
    ClosableWindowCtrl::OnDestroy();
}

// The base class must take the options first, because `o` is moved from and OptionsAs reads them
// back from there. Options of another kind leave the window without a mission and without lists.
void DeckWindowCtrl::SetOptions(ClosableWindowOptionsPtr o) {
    ClosableWindowCtrl::SetOptions(std::move(o));
    auto own = OptionsAs<DeckWindowOptions>();
    if (!own) return;
    instance = this;
    _curtainPending = false;
    selectedMission = own->mission;
    Refresh();
    // No banner over the lists.
    if (MediationController::instance) MediationController::instance->HideBannerAd();
}

// Taps that arrive while the window is closing are dropped, so they can no longer change the deck.
DeckContentItemCtrl* DeckWindowCtrl::_Add(GameObject* list, int itemId, DeckContentItemCtrl::Type type) {
    GameObject* entry = list ? Templates::Instantiate(DeckContentItem, list) : nullptr;
    auto* item = entry ? entry->GetComponent<DeckContentItemCtrl>() : nullptr;
    if (!item) return nullptr;
    item->Setup(itemId, type);
    Ref<DeckWindowCtrl> self(this);
    item->onClick = [self](DeckContentItemCtrl& e) {
        if (self && !self->isClosing) self->OnClickItem(e);
    };
    return item;
}

// Entries of the market lists are DECK_ITEM here and those of the deck list UNIT_ITEM, the reverse
// of the deck tab. OnClickItem relies on this, so the types must not be swapped in one place
// alone.
void DeckWindowCtrl::_RenderList(GameObject* list, int marketList) {
    UtilsCommon::ClearAllChildren(list);
    const std::vector<int> deck = LocalStore::instance ? LocalStore::instance->GetDeck() : std::vector<int>{};
    for (int id : MarketList(marketList))
        if (DeckContentItemCtrl* item = _Add(list, id, DeckContentItemCtrl::Type::DECK_ITEM)) {
            item->gameObject()->SetName((marketList == 645 ? "Air_" : "Troop_") + std::to_string(id));
            // Has to follow _Add, whose Setup clears the tick.
            item->SetSelected(Contains(deck, id));
        }
}

// Rebuilds all three lists, so entries held from before must not be used afterwards.
void DeckWindowCtrl::Refresh() {
    RenderUnitItems();
    RenderAirUnitItems();
    RenderDeckItems();
    if (BattleButtonResourceItem && Items::instance)
        BattleButtonResourceItem->text = std::to_string(Items::instance->missionCost);
    if (WindowController* wc = WindowController::instance; wc && wc->BackButton) wc->BackButton->SetActive(true);
}

void DeckWindowCtrl::RenderUnitItems() { _RenderList(TroopsDataList.Get(), 159); }
void DeckWindowCtrl::RenderAirUnitItems() { _RenderList(AirUnitsDataList.Get(), 645); }

void DeckWindowCtrl::RenderDeckItems() {
    // Counts every call, including those that find no list or an empty deck.
    ++_deckRenders;
    GameObject* list = DeckDataList.Get();
    UtilsCommon::ClearAllChildren(list);
    const std::vector<int> deck = LocalStore::instance ? LocalStore::instance->GetDeck() : std::vector<int>{};
    // Ground units first, then air units, each in their list's order.
    std::vector<int> ordered;
    for (int listId : {159, 645})
        for (int id : MarketList(listId))
            if (Contains(deck, id) && !Contains(ordered, id)) ordered.push_back(id);
    // Ids that neither market list contains are put at the end, so a deck unit is not silently
    // missing. With ground units 56, 57, an air unit 80 and a deck of 80, 99, 56, the order is 56,
    // 80, 99.
    for (int id : deck)
        if (!Contains(ordered, id)) ordered.push_back(id);
    for (int id : ordered)
        if (DeckContentItemCtrl* item = _Add(list, id, DeckContentItemCtrl::Type::UNIT_ITEM))
            item->gameObject()->SetName("InDeck_" + std::to_string(id));
}

// A tap on a market entry toggles a hired unit in the deck and refuses a locked one with a
// message. An unlocked unit that is not hired falls through to the mini troops window, as does a
// tap on any entry of the deck list.
void DeckWindowCtrl::OnClickItem(DeckContentItemCtrl& entry) {
    LocalStore* store = LocalStore::instance;
    if (!store) return;
    const int id = entry.itemId;
    UIController* ui = UIController::instance;
    if (entry.type != DeckContentItemCtrl::Type::UNIT_ITEM) {
        if (!store->IsTroopUnlocked(id)) {
            if (ui) ui->ShowMessageWindow("Locked!", 2);
            return;
        }
        if (store->IsTroopHired(id)) {
            // The tick follows the store's answer: if the deck does not accept the unit, the entry
            // stays unticked.
            if (!entry.isSelected && store->AddToDeck(id)) entry.SetSelected(true);
            else if (entry.isSelected && store->RemoveFromDeck(id)) entry.SetSelected(false);
            // Only the deck list is redrawn. A full Refresh would clear the market lists, and with
            // them the tapped entry whose handler is still running.
            RenderDeckItems();
            return;
        }
    }
    if (ui) ui->ShowTroopsWindowMini(id);
}

// The checks come before the payment, so a start refused for an empty deck costs no fuel. Unlike
// the deck tab, this window does not refill an emptied deck, so that case does occur.
void DeckWindowCtrl::OnClickBattleButton() {
    SceneController* sc = SceneController::instance;
    LocalStore* store = LocalStore::instance;
    if (_curtainPending || !sc || !store || !Items::instance) return;
    // A battle needs at least one unit to send.
    if (store->GetDeck().empty()) {
        if (UIController::instance) UIController::instance->ShowMessageWindow(kNoUnitsMessage, 2);
        return;
    }
    // When the fuel cannot be paid the window stays open and nothing has changed.
    if (!sc->UseCost(SceneController::kFuel, Items::instance->missionCost)) return;
    Close();
    // Stored before the load begins, so that whatever the load runs already finds the mission.
    store->SetData("PlayingLevel", selectedMission);
    sc->LoadCampaign(selectedMission);
}

// The window closes inside the loading window's callback, not at the tap. Until then
// _curtainPending blocks a second tap and the battle button. If no loading window could be shown,
// the flag becomes false again and the button can be tried once more.
void DeckWindowCtrl::OnClickBackButton() {
    if (_curtainPending || !UIController::instance) return;
    Ref<DeckWindowCtrl> self(this);
    _curtainPending = UIController::instance->ShowLoadingWindow([self] {
        if (self) self->Close();
        if (UIController::instance) UIController::instance->ShowMissionsWindow();
    }) != nullptr;
}

// ---- Templates ----

namespace {

// Builds one entry, used by the lists of this window and by the deck tab. The markers are all
// created here, and Refresh later switches them on or off.
void BuildDeckContentItem(GameObject& root) {
    auto* rt = root.AddComponent<RectTransform>();
    rt->sizeDelta = {92, 112};
    S::Panel(rt, S::kSlate, 10, 0.2f, 2, S::kSlateLight, 0, true);
    UiImage* thumb = S::Picture(&root, "Thumb", "", {58, 58}, {0, 10}, {0.5f, 0.5f});
    Text* name = S::Label(S::Node("NameText", &root)->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 2}, {-4, 24}), "", 11,
                          S::kKhaki, TextAnchor::MiddleCenter, true);
    name->resizeTextForBestFit = true;  // long names shrink to stay in the entry
    name->resizeTextMinSize = 7;
    name->resizeTextMaxSize = 11;
    RectTransform* toggle = S::Node("ToggleGraphic", &root)->Stretch();
    // The fill is fully transparent, so the tick state shows as a brass frame and leaves the
    // picture visible.
    S::Panel(toggle, Color::Rgba8(0, 0, 0, 0), 10, 0, 3, S::kBrassLight);
    S::Picture(toggle->gameObject(), "Tick", "icon_tick", {26, 26}, {-4, -4}, {1, 1}, S::kBrassLight)
        ->rectTransform()
        ->pivot = {1, 1};
    // A locked unit keeps its face, dimmed, with a small lock in the corner.
    RectTransform* veil = S::Node("LockImage", &root)->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 10}, {58, 58});
    S::Panel(veil, S::kSlateDark.WithAlpha(0.55f), 28, 0);
    UiImage* lock = S::Picture(veil->gameObject(), "Lock", "icon_lock", {24, 24}, {2, -2}, {1, 0}, S::kKhakiDim);
    lock->rectTransform()->pivot = {1, 0};
    auto* item = root.AddComponent<DeckContentItemCtrl>();
    item->NewIndicator = Ref<GameObject>(ArmyCard::AddNewIndicator(&root, 10));
    item->UpgradeIndicator = Ref<GameObject>(ArmyCard::AddUpgradeIndicator(&root, 20));
    item->Thumb = Ref<UiImage>(thumb);
    item->NameText = Ref<Text>(name);
    item->ToggleGraphic = Ref<GameObject>(toggle->gameObject());
    item->LockImage = Ref<GameObject>(veil->gameObject());
    // The button and the item sit on the same node and share its lifetime, so a plain pointer is
    // enough here.
    root.AddComponent<Button>()->onClick.Add([item] { item->OnClick(); });
}

// `top` is the distance from the frame's top edge to the caption; the grid starts 28 below that.
// For the ground troops, 66 + 28 + 177 = 271, just above the next caption at 276.
GameObject* List(GameObject* parent, const std::string& name, const std::string& caption, float top, float height) {
    S::Label(S::Node(name + "Caption", parent)->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -top}, {-48, 26}), caption, 18,
             S::kKhakiDim, TextAnchor::MiddleLeft, true);
    RectTransform* rt = S::Node(name, parent)->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -top - 28}, {-48, height});
    auto* grid = rt->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {70, 86};
    grid->spacing = {5, 5};
    return rt->gameObject();
}

void BuildDeckWindow(GameObject& root) {
    root.AddComponent<RectTransform>()->Stretch();
    // Wide enough for every ground unit in two rows and the air units in one.
    RectTransform* frame = S::Frame(&root, {1140, 580}, "DECK");
    GameObject* f = frame->gameObject();
    auto* window = root.AddComponent<DeckWindowCtrl>();
    // The height of 177 is two rows of 86 with a gap of 5. The grid is 1140 - 48 = 1092 wide,
    // which holds 14 cells a row: 14 * 70 + 13 * 5 = 1045.
    window->TroopsDataList = Ref<GameObject>(List(f, "TroopsDataList", "GROUND TROOPS", 66, 177));
    window->AirUnitsDataList = Ref<GameObject>(List(f, "AirUnitsDataList", "AIR SUPPORT", 276, 86));
    window->DeckDataList = Ref<GameObject>(List(f, "DeckDataList", "YOUR DECK", 394, 86));
    Button* battle = S::MakeButton(f, "BattleButton", "BATTLE", {230, 64}, {-140, 24}, S::ButtonKind::Primary, {1, 0});
    S::Picture(battle->gameObject(), "FuelIcon", "fuel_icon", {30, 30}, {-18, 0}, {1, 0.5f}, S::kBrass);
    // Starts empty; Refresh writes the mission's fuel price into it.
    window->BattleButtonResourceItem = Ref<Text>(S::Label(
        S::Node("ResourceItem", battle->gameObject())->Set({1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-36, 0}, {30, 30}), "", 18,
        S::kKhaki, TextAnchor::MiddleRight, true));
    Button* back = S::MakeButton(f, "BackButton", "MAP", {160, 56}, {110, 28}, S::ButtonKind::Normal, {0, 0});
    window->BindButton(battle, [window] { window->OnClickBattleButton(); });
    window->BindButton(back, [window] { window->OnClickBackButton(); });
}

}  // namespace

// Must run before any of these windows or entries is created, since they are instantiated by the
// names registered here.
void RegisterArmyWindowTemplates() {
    Templates::Register("DeckContentItem", BuildDeckContentItem);
    Templates::Register("DeckWindow", BuildDeckWindow);
    RegisterTroopsWindowTemplates();
    RegisterTruckWindowTemplates();
    RegisterBoosterContentsTemplates();
    // The windows are looked up when the callback runs, not now. An active deck window is served
    // first and the troops window only without one; false tells the caller that neither was there
    // to refresh.
    NewRankWindowCtrl::refreshArmyWindow = [] {
        if (DeckWindowCtrl* deck = DeckWindowCtrl::instance; deck && deck->IsActive()) {
            deck->Refresh();
            return true;
        }
        // The troops window stays and shows the units the new rank opened.
        if (TroopsWindowCtrl* troops = TroopsWindowCtrl::instance; troops && troops->IsActive() && !troops->isClosing) {
            troops->Init();
            return true;
        }
        return false;
    };
    // Closes the troops window only in its mini form; the full one stays open.
    NewRankWindowCtrl::closeTroopsMiniWindow = [] {
        if (TroopsWindowCtrl* troops = TroopsWindowCtrl::instance; troops && troops->isMiniWindow && troops->IsActive())
            troops->Close();
    };
}
