/*
 * Fills the two lists of the deck tab from the deck kept in the local store. The lists hold no
 * state of their own: a tap changes the store first, and only if the store accepts it does Init
 * rebuild both lists, since the unit moves from one to the other. Entries come from a template and
 * report their taps to one handler, which chooses between adding and removing by the entry's type.
 */
#include "game/screens/army/DeckContentsCtrl.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "game/common/UtilsCommon.h"
#include "game/data/Items.h"
#include "game/data/MarketItemData.h"
#include "game/screens/army/DeckWindowCtrl.h"
#include "game/storage/LocalStore.h"
#include "game/ui/windows/UIController.h"

using namespace engine;

namespace {
// Left out of both lists by the render methods.
constexpr int kGasMask = 68;
std::vector<int> GroundUnits() {
    const Data::MarketItemData* list = Items::instance ? Items::instance->GetMarketItem(159) : nullptr;
    return list ? list->GetItems() : std::vector<int>{};
}
bool Contains(const std::vector<int>& v, int id) { return std::find(v.begin(), v.end(), id) != v.end(); }
}  // namespace

void DeckContentsCtrl::OnEnable() {
    UIBehaviour::OnEnable();
    if (UIController::instance) Init();
}

void DeckContentsCtrl::Init() {
    RenderUnitItems();
    RenderTroops();
}

// The type comes as an int because the header only forward declares DeckContentItemCtrl and cannot
// name its nested Type. Returns null when the list, the template or the component is missing, so
// callers check the result before using it.
DeckContentItemCtrl* DeckContentsCtrl::_Add(GameObject* list, int itemId, int type) {
    GameObject* entry = list ? Templates::Instantiate(DeckContentItem, list) : nullptr;
    auto* item = entry ? entry->GetComponent<DeckContentItemCtrl>() : nullptr;
    if (!item) return nullptr;
    item->Setup(itemId, DeckContentItemCtrl::Type(type));
    entry->SetName((type == DeckContentItemCtrl::Type::UNIT_ITEM ? "Available_" : "Deck_") + std::to_string(itemId));
    Ref<DeckContentsCtrl> self(this);
    item->onClick = [self](DeckContentItemCtrl& e) {
        if (self) self->_OnClickEntry(e);
    };
    return item;
}

void DeckContentsCtrl::RenderUnitItems() {
    GameObject* list = UnitsItemsDataList.Get();
    // Cleared before the store is checked, so without a store the list ends up empty, not
    // outdated.
    UtilsCommon::ClearAllChildren(list);
    LocalStore* store = LocalStore::instance;
    if (!store || !list) return;
    const std::vector<int> deck = store->GetDeck();
    for (int id : GroundUnits()) {
        if (id == kGasMask || Contains(deck, id)) continue;
        // Locked units are listed too, but their button does not react.
        DeckContentItemCtrl* item = _Add(list, id, DeckContentItemCtrl::Type::UNIT_ITEM);
        if (item)
            if (auto* button = item->gameObject()->GetComponent<Button>())
                button->SetInteractable(store->IsTroopUnlocked(id));
    }
}

void DeckContentsCtrl::RenderTroops() {
    ++_troopRenders;
    GameObject* list = TroopsDataList.Get();
    UtilsCommon::ClearAllChildren(list);
    LocalStore* store = LocalStore::instance;
    if (!store || !list) return;
    // An empty deck gets the first rifle squad, in this same render.
    if (store->GetDeck().empty()) store->AddToDeck(kFirstUnit);
    // Read after the fill-in above so that the new unit is included.
    const std::vector<int> deck = store->GetDeck();
    if (deck.empty()) return;
    // Deck units follow the market list's order, and ids that list lacks come last in deck order.
    // With a market order of 56, 57, 60 and a deck of 60, 90, 56, the result is 56, 60, 90.
    std::vector<int> ordered;
    for (int id : GroundUnits())
        if (Contains(deck, id)) ordered.push_back(id);
    for (int id : deck)
        if (!Contains(ordered, id)) ordered.push_back(id);
    for (int id : ordered)
        if (id != kGasMask) _Add(list, id, DeckContentItemCtrl::Type::DECK_ITEM);
    // The free places are counted from the whole deck: 6 slots and 4 deck ids give 2 empty
    // entries, with the ids 0 and -1 to keep their names distinct.
    const int slots = Items::instance ? Items::instance->troopsSlots : 0;
    for (int i = 0; i < slots - int(deck.size()); ++i) _Add(list, -i, DeckContentItemCtrl::Type::EMPTY);
}

// EMPTY entries match neither case, so a tap on a free place does nothing. The id is passed on by
// value and so outlives the entry, which the rebuild clears.
void DeckContentsCtrl::_OnClickEntry(DeckContentItemCtrl& entry) {
    if (entry.type == DeckContentItemCtrl::Type::UNIT_ITEM) OnClickUnitItem(entry.itemId);
    else if (entry.type == DeckContentItemCtrl::Type::DECK_ITEM) OnClickRemoveUnitItem(entry.itemId);
}

// Tests the lock before the hire, so a locked unit gets the "Locked!" message and not the one
// about hiring.
void DeckContentsCtrl::OnClickUnitItem(int itemId) {
    LocalStore* store = LocalStore::instance;
    if (!store) return;
    UIController* ui = UIController::instance;
    if (!store->IsTroopUnlocked(itemId)) {
        if (ui) ui->ShowMessageWindow("Locked!", 2);
        return;
    }
    if (!store->IsTroopHired(itemId)) {
        if (ui) ui->ShowMessageWindow(kNotHiredMessage, 2);
        return;
    }
    // A full deck takes nothing more; the lists stay as they are.
    if (!store->AddToDeck(itemId)) return;
    Init();
}

// Taking out the last unit does not leave the deck empty: the rebuild that follows asks the store
// to add kFirstUnit again.
void DeckContentsCtrl::OnClickRemoveUnitItem(int itemId) {
    LocalStore* store = LocalStore::instance;
    if (!store || !store->RemoveFromDeck(itemId)) return;
    Init();
}
