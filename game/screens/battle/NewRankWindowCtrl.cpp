#include "game/screens/battle/NewRankWindowCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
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

NewRankWindowCtrl* NewRankWindowCtrl::instance = nullptr;

void UnlockedUnitItemCtrl::SetData(const UnlockedUnitItemOptions& o) {
    itemId = o.itemId;
    const Data::SceneItemData* unit = Items::instance ? Items::instance->GetSceneItemById(o.itemId) : nullptr;
    if (Thumb && unit) {
        auto sprite = UIController::instance ? UIController::instance->GetSpriteByName(unit->renderData.thumbName)
                                             : WindowStyle::Art(unit->renderData.thumbName);
        if (sprite) {
            Thumb->sprite = sprite;
            Thumb->color = Color::White();
        }
    }
    if (NameText) NameText->text = unit ? unit->name : "";
}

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
    int from = store ? store->GetDataInt(kRankUnitsKey, rank - 1) : rank - 1;
    if (from >= rank) from = rank - 1;
    _shown = UnitsUnlockedBetween(159, from, rank);
    if (!_shown.empty()) {
        if (UnlockedPanel) UnlockedPanel->SetActive(true);
        if (UnlockedUnitsPanel) {
            for (int i = UnlockedUnitsPanel->childCount() - 1; i >= 0; --i) Destroy(UnlockedUnitsPanel->GetChild(i));
            for (int id : _shown) {
                GameObject* entry = Templates::Has(UnlockedUnitItem)
                                        ? Templates::Instantiate(UnlockedUnitItem, UnlockedUnitsPanel.Get())
                                        : nullptr;
                if (auto* item = entry ? entry->GetComponent<UnlockedUnitItemCtrl>() : nullptr) item->SetData({id});
            }
        }
    }
    if (store) {
        for (int id : _shown) store->AddToDeck(id);
        for (int id : UnitsUnlockedBetween(645, from, rank)) store->AddToDeck(id);
        store->SetData(kRankUnitsKey, rank);
    }
    if (closeTroopsMiniWindow) closeTroopsMiniWindow();
}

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
