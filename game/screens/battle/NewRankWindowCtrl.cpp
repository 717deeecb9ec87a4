/*
 * Works out which units a rise in rank unlocks, offers each one to the deck and shows one entry
 * per unit with what became of it. SetOptions does this in a single pass: it reads the stored rank
 * as the lower bound, classifies and displays the units, then stores the new rank so that the next
 * rise starts from there. UnitsUnlockedBetween supplies the ids for both market lists involved.
 * The OK button leaves the deck as it is and only decides which screen comes next.
 */
#include "game/screens/battle/NewRankWindowCtrl.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/data/Items.h"
#include "game/data/MarketItemData.h"
#include "game/data/SceneItemData.h"
#include "game/screens/map/MissionsWindowCtrl.h"
#include "game/storage/LocalStore.h"
#include "game/ui/windows/UIController.h"
#include "game/ui/windows/WindowStyle.h"

using namespace engine;

namespace {
bool Contains(const std::vector<int>& v, int id) { return std::find(v.begin(), v.end(), id) != v.end(); }
}  // namespace

NewRankWindowCtrl* NewRankWindowCtrl::instance = nullptr;

// An id without scene data still makes an entry: the name goes blank and the thumb keeps the look
// it already had.
void UnlockedUnitItemCtrl::SetData(const UnlockedUnitItemOptions& o) {
    itemId = o.itemId;
    const Data::SceneItemData* unit = Items::instance ? Items::instance->GetSceneItemById(o.itemId) : nullptr;
    if (Thumb && unit) {
        auto sprite = UIController::instance ? UIController::instance->GetSpriteByName(unit->renderData.thumbName)
                                             : WindowStyle::Art(unit->renderData.thumbName);
        // The tint turns white only together with a found sprite, so the art shows in its own
        // colours and a missing sprite leaves the entry's image untouched.
        if (sprite) {
            Thumb->sprite = sprite;
            Thumb->color = Color::White();
        }
    }
    if (NameText) NameText->text = unit ? unit->name : "";
    if (StatusText) StatusText->text = StatusFor(o.result);
}

// The empty string after the switch is reached only by a value outside the enum.
std::string UnlockedUnitItemCtrl::StatusFor(UnlockedUnitItemOptions::Result result) {
    switch (result) {
        case UnlockedUnitItemOptions::Result::JOINED_DECK: return "IN YOUR DECK";
        case UnlockedUnitItemOptions::Result::TO_HIRE: return "HIRE IN TROOPS";
        case UnlockedUnitItemOptions::Result::DECK_FULL: return "DECK IS FULL";
        case UnlockedUnitItemOptions::Result::UNLOCKED: return "UNLOCKED";
    }
    return "";
}

// One shared outcome gets its own caption, and a mix falls through to the general one. With two
// units shown, joined 2 gives "NEW UNITS JOIN YOUR DECK", while joined 1 and toHire 1 give "NEW
// UNITS UNLOCKED".
std::string NewRankWindowCtrl::Caption(int joined, int toHire, int shown) {
    if (shown <= 0) return "";
    if (joined == shown) return shown == 1 ? "A NEW UNIT JOINS YOUR DECK" : "NEW UNITS JOIN YOUR DECK";
    if (toHire == shown) return shown == 1 ? "A NEW UNIT TO HIRE" : "NEW UNITS TO HIRE";
    return "NEW UNITS UNLOCKED";
}

// The lower bound is exclusive and the upper inclusive: from 3 to 5 picks units with unlockRank 4
// or 5. A missing list, or from not below to, gives an empty result, and ids without scene data
// are skipped.
std::vector<int> UnitsUnlockedBetween(int marketList, int from, int to) {
    std::vector<int> units;
    const Items* items = Items::instance;
    const Data::MarketItemData* list = items ? items->GetMarketItem(marketList) : nullptr;
    if (!list) return units;
    for (int id : list->GetItems()) {
        const Data::SceneItemData* unit = items->GetSceneItemById(id);
        if (unit && unit->unlockRank > from && unit->unlockRank <= to) units.push_back(id);
    }
    return units;
}

// The pointer is cleared only if it still names this window, so a late destruction cannot wipe out
// a newer window's registration.
void NewRankWindowCtrl::OnDestroy() {
    if (instance == this) instance = nullptr;
    ClosableWindowCtrl::OnDestroy();
}

void NewRankWindowCtrl::SetOptions(ClosableWindowOptionsPtr o) {
    ClosableWindowCtrl::SetOptions(std::move(o));
    auto own = OptionsAs<NewLevelWindowOptions>();
    if (!own) return;
    instance = this;
    const int rank = own->level;
    if (UnlockedPanel) UnlockedPanel->SetActive(false);
    if (RankText) RankText->text = std::to_string(rank);

    // A rise of several ranks at once brings the units of every rank passed,
    // not only those of the last one.
    LocalStore* store = LocalStore::instance;
    // With nothing stored the range covers just the new rank. With 3 stored and a rise to 5, the
    // units of ranks 4 and 5 are both brought.
    int from = store ? store->GetDataInt(kRankUnitsKey, rank - 1) : rank - 1;
    // A stored rank at or above the shown one would leave the range empty, so it falls back to the
    // single rank: stored 5 and shown 5 gives from 4, and that rank's units appear again.
    if (from >= rank) from = rank - 1;
    _shown = UnitsUnlockedBetween(159, from, rank);
    // Only hired units join the deck (and only while it has room): each entry
    // says what became of its unit, and the caption sums it up.
    std::vector<UnlockedUnitItemOptions::Result> results;
    int joined = 0, toHire = 0;
    for (int id : _shown) {
        using R = UnlockedUnitItemOptions::Result;
        R r = R::UNLOCKED;
        // The order matters, because AddToDeck both tries the change and reports it. Only after it
        // declines is the reason sought: not hired, already in the deck, or no slot left. UNLOCKED
        // remains when none applies or there is no store.
        if (store && store->AddToDeck(id)) r = R::JOINED_DECK;
        else if (store && !store->IsTroopHired(id)) r = R::TO_HIRE;
        else if (store && Contains(store->GetDeck(), id)) r = R::JOINED_DECK;
        else if (store && Items::instance && int(store->GetDeck().size()) >= Items::instance->troopsSlots)
            r = R::DECK_FULL;
        joined += r == R::JOINED_DECK;
        toHire += r == R::TO_HIRE;
        results.push_back(r);
    }
    if (!_shown.empty()) {
        if (UnlockedPanel) UnlockedPanel->SetActive(true);
        if (UnlockedCaption) UnlockedCaption->text = Caption(joined, toHire, int(_shown.size()));
        if (UnlockedUnitsPanel) {
            for (int i = UnlockedUnitsPanel->childCount() - 1; i >= 0; --i) Destroy(UnlockedUnitsPanel->GetChild(i));
            for (size_t i = 0; i < _shown.size(); ++i) {
                GameObject* entry = Templates::Has(UnlockedUnitItem)
                                        ? Templates::Instantiate(UnlockedUnitItem, UnlockedUnitsPanel.Get())
                                        : nullptr;
                // Without a usable template the unit gets no entry, yet it stays in the shown list
                // and its result is kept.
                if (auto* item = entry ? entry->GetComponent<UnlockedUnitItemCtrl>() : nullptr)
                    item->SetData({_shown[i], results[i]});
            }
            // Many units at once (a jump of several ranks) share the row's width.
            if (auto* row = UnlockedUnitsPanel->GetComponent<RectTransform>()) {
                const int n = UnlockedUnitsPanel->childCount();
                const float gap = 14, room = row->size().x;
                // Entries only shrink, never grow. With room 500 and four entries the share is
                // (500 - 3 * 14) / 4 = 114.5, so a width of 150 becomes 114.5 and one of 100
                // stays.
                for (int i = 0; i < n; ++i)
                    if (auto* rt = UnlockedUnitsPanel->GetChild(i)->GetComponent<RectTransform>();
                        rt && n > 0 && room > 0)
                        rt->sizeDelta.x = std::min(rt->sizeDelta.x, (room - gap * float(n - 1)) / float(n));
            }
        }
    }
    _results = results;
    if (store) {
        // Units of this second list are offered to the deck without an entry or a status. They use
        // the same lower bound, which was read before the next line overwrites the stored rank.
        for (int id : UnitsUnlockedBetween(645, from, rank)) store->AddToDeck(id);
        store->SetData(kRankUnitsKey, rank);
    }
    if (closeTroopsMiniWindow) closeTroopsMiniWindow();
}

// Both hooks start out empty. Calling an empty std::function throws, so each call tests its hook
// first.
std::function<void()> NewRankWindowCtrl::closeTroopsMiniWindow;
std::function<bool()> NewRankWindowCtrl::refreshArmyWindow;

void NewRankWindowCtrl::OnClickOKButton() {
    UIController* ui = UIController::instance;
    // An open map goes first; an open deck or troops window then takes the new
    // units, otherwise the map opens again.
    if (MissionsWindowCtrl* map = MissionsWindowCtrl::instance; map && map->IsActive() && !map->isClosing) map->Close();
    if (!(refreshArmyWindow && refreshArmyWindow()) && ui) ui->ShowMissionsWindow();
    Close();
}
