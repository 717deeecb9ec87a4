/*
 * Runs the shop from the tab strip to the stored purchase. ShopWindowCtrl makes a tab for each set
 * and passes the chosen set's id to a ShopSetItemCtrl, which fills its grid with offers. A click
 * on an offer goes through IAPController::Buy to the purchase window, whose buy button calls
 * FinishBuy; only there is the price taken and the goods credited. Items::instance supplies the
 * records, while LocalStore::instance holds the coins, the offer timers and the pending crates.
 * Opening the shop during a battle pauses it, and Close must run to resume it.
 */
#include "game/screens/shop/ShopWindows.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/battle/director/SceneController.h"
#include "game/common/UtilsCommon.h"
#include "game/data/CrateItemData.h"
#include "game/data/Items.h"
#include "game/data/MarketItemData.h"
#include "game/data/ResourceItemData.h"
#include "game/data/ShopItemData.h"
#include "game/screens/army/DeckWindowCtrl.h"
#include "game/screens/army/TroopsWindowCtrl.h"
#include "game/screens/map/MissionsWindowCtrl.h"
#include "game/screens/menu/MenuWindows.h"
#include "game/screens/shop/RewardWindows.h"
#include "game/services/AdController.h"
#include "game/services/AnalyticsController.h"
#include "game/sound/SoundController.h"
#include "game/storage/LocalStore.h"
#include "game/ui/windows/UIController.h"
#include "game/ui/windows/WindowController.h"

using namespace engine;

namespace {

// Ids of market lists, as passed to GetMarketItem. Deals show one offer at a time, maps use the
// holder template, the bonus set has wide cells, and the second set brings the booster combos
// along as a special row.
constexpr int kDeals = 308, kMaps = 350, kBoosterCombos = 694, kBonus = 701, kSecondSet = 658;

// Null for an empty name or while no UIController exists; SetSprite relies on that to skip the
// change.
std::shared_ptr<const Sprite> SpriteByName(const std::string& name) {
    if (name.empty() || !UIController::instance) return nullptr;
    return UIController::instance->GetSpriteByName(name);
}

// A name without a sprite leaves the picture as it was, so callers can pass the result of
// ResourceSprite unchecked.
void SetSprite(UiImage* image, const std::string& name) {
    if (image)
        if (auto sprite = SpriteByName(name)) image->sprite = sprite;
}

std::string ResourceSprite(int itemId) {
    const Data::ResourceItemData* r = Items::instance ? Items::instance->GetResourceItem(itemId) : nullptr;
    return r ? r->spriteName : std::string();
}

// A battle of the player's own is running (not the menu's background battle).
bool PlayerBattleRunning() {
    SceneController* sc = SceneController::instance;
    return sc && sc->warStarted && sc->currentMissionType != Data::MissionType::LIVE_MAIN_MENU;
}

// "H:MM:SS".
std::string CountDownText(int seconds) {
    // 3725 seconds give 1 hour, 125 / 60 = 2 minutes and 5 seconds, "1:02:05". Hours don't wrap
    // into days: 90000 gives "25:00:00". Negative input must be clamped by the caller, as
    // RefreshTimer does.
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d:%02d", seconds / 3600, seconds % 3600 / 60, seconds % 60);
    return text;
}

// The entry template an offer names: the facade's list first, then a template of that name.
std::string EntryTemplate(const std::string& prefabName, const std::string& fallback) {
    // A name from this list is returned without asking whether its template exists.
    // ShopSetItemCtrl::Refresh asks afterwards, and ShopItemMapCtrl::SetData accepts a null entry.
    if (UIController::instance)
        if (const std::string* named = UIController::instance->GetShopItemPrefabByName(prefabName)) return *named;
    return Templates::Has(prefabName) ? prefabName : fallback;
}

}  // namespace

// ---- Purchases ----

void IAPController::Buy(int shopItemId) {
    // Takes no payment: it opens the confirmation window, and an id without a record does nothing.
    if (!Items::instance || !Items::instance->GetShopItem(shopItemId)) return;
    if (UIController::instance) UIController::instance->ShowPurchaseItemWindow(shopItemId);
}

// Returns true once the purchase has gone through and false when nothing was bought: no item, no
// scene controller to pay through, or a price that UseCost refuses.
bool IAPController::FinishBuy(int shopItemId) {
    // PurchaseItemWindowCtrl passes -1 when it has no options.
    if (shopItemId == -1 || !Items::instance) return false;
    const Data::ShopItemData* item = Items::instance->GetShopItem(shopItemId);
    SceneController* sc = SceneController::instance;
    LocalStore* store = LocalStore::instance;
    if (!item || !sc) return false;
    Log::Info("Purchase: " + item->id);
    // The price and everything it buys are one commit: a quit at any point
    // keeps both or neither. A crate is stored as pending with the payment
    // and leaves that list only when it is opened.
    std::optional<engine::Settings::Transaction> purchase;
    // Must be open before UseCost, or the payment would be written outside the commit. A refused
    // price returns without reaching Commit. With no store the optional stays empty and the
    // purchase runs without a transaction.
    if (store) purchase.emplace(store->settings());
    if (!sc->UseCost(item->cost.costType, item->cost.cost)) return false;
    int crateId = -1, crateCount = 0;
    for (const auto& [id, count] : item->linkedRewardItems)
        if (std::find(std::begin(kCrates), std::end(kCrates), id) != std::end(kCrates)) {
            // The search stops at the first crate in the map's order, and that one pair is both
            // stored as pending and opened below.
            crateId = id;
            crateCount = count;
            break;
        }
    const bool hasGoods = !item->rewards.empty() || !item->gifts.empty();
    // Goods are credited inside the transaction, ahead of the window that shows them, so they
    // don't depend on the player finishing that window.
    if (hasGoods) RewardCredit::CreditRewards(item->rewards, item->gifts);
    if (store) {
        if (crateId != -1) store->AddPendingCrate(crateId, crateCount);
        for (int product : kLinkedProducts)
            if (item->linkedRewardItems.Find(product)) store->FinishAchievement(product);
    }
    // Analytics and windows come after this point, so neither reports a purchase that isn't stored
    // yet.
    if (purchase) purchase->Commit();
    if (!item->analyticsEventName.empty() && AnalyticsController::instance)
        AnalyticsController::instance->Track(item->analyticsEventName);
    if (hasGoods && UIController::instance)
        UIController::instance->ShowCollectRewardsWindow(item->rewards, item->gifts, true);
    // The crate opens with its own pair, wherever it stands in the map.
    if (crateId != -1 && UIController::instance) UIController::instance->ShowCrateOpenWindow(crateId, crateCount);
    return true;
}

// ---- Entries ----

void ShopItemCtrl::SetData(const UIBehaviourOptions& o) {
    // An id without a record leaves shopItemData null and the entry blank; OnClickThis and
    // RefreshTimer test for that.
    shopItemData = Items::instance ? Items::instance->GetShopItem(o.id) : nullptr;
    if (!shopItemData) return;
    const Data::ShopItemData& item = *shopItemData;
    UtilsCommon::ChangeText(DescriptionText.Get(), item.description);
    SetSprite(ResourceIcon.Get(), ResourceSprite(item.cost.costType));
    UtilsCommon::ChangeText(CostText.Get(), std::to_string(item.cost.cost));
    SetSprite(Thumb.Get(), item.spriteName);
    // A negative discount means no badge, while zero still shows it. A discount of 20 reads
    // "-20%".
    if (OfferPanel) OfferPanel->SetActive(item.discount >= 0);
    UtilsCommon::ChangeText(OfferText.Get(), "-" + std::to_string(item.discount) + "%");
    if (BestDealComponent) BestDealComponent->SetActive(item.isBestDeal);
    if (HotDealComponent) HotDealComponent->SetActive(item.isHotDeal);
    if (CountDownTimer) RefreshTimer();
}

void ShopItemCtrl::OnDestroy() {
    // Cancelled here so the timer doesn't outlive its entry, for example when the list is rebuilt
    // on a change of tab.
    if (temp) Engine::Current().scheduler().CancelTimer(temp);
    temp = {};
}

bool ShopItemCtrl::timerPending() const { return temp && Engine::Current().scheduler().IsTimerPending(temp); }

void ShopItemCtrl::OnClickThis() {
    if (!shopItemData) {
        Log::Info("Shop: this offer has no record");
        return;
    }
    IAPController::Buy(shopItemData->itemId);
}

// The item id of the first reward in the map's order, or -1 when there is no record or no reward.
int ShopItemCtrl::GetRewardType() const {
    if (!shopItemData || shopItemData->rewards.empty()) return -1;
    return shopItemData->rewards.begin()->first;
}

void ShopItemCtrl::RefreshTimer() {
    LocalStore* store = LocalStore::instance;
    if (!shopItemData || !store) return;
    // The timer belongs to the offer's string id and lives in the store, so an entry rebuilt for
    // the same offer looks up the same timer instead of one of its own.
    const std::string name = "timer_" + shopItemData->id;
    store->markedTimer.Register(name);
    // With an offerTime of 7200 and 3475 seconds elapsed, 3725 remain and the label reads
    // "1:02:05". Past the end the value turns negative: the label is clamped to zero and no timer
    // is set.
    const int remaining = int(shopItemData->offerTime - store->markedTimer.GetElapsedTime(name));
    UtilsCommon::ChangeText(CountDownTimer.Get(), CountDownText(std::max(remaining, 0)));
    // Drops the earlier timer first, so repeated refreshes leave at most one pending for this
    // entry.
    if (temp) Engine::Current().scheduler().CancelTimer(temp);
    temp = {};
    // An expired entry waits for its list to move on; it schedules nothing.
    if (remaining <= 0) return;
    Ref<ShopItemCtrl> self(this);
    // One timer covers the whole remaining time; it fires at expiry and doesn't update the label
    // on the way.
    temp = Engine::Current().scheduler().AddTimer(
        remaining,
        [self] {
            if (!self) return;
            // Cleared before the list is refreshed, since that refresh destroys this entry and
            // OnDestroy would otherwise cancel a timer that has already fired.
            self->temp = {};
            if (!ShopWindowCtrl::instance || !ShopWindowCtrl::instance->IsActive()) return;
            // Climbs to the list that owns the entry. The direct parent isn't enough: an entry may
            // stand inside a map holder or under the list's grid object.
            GameObject* up = self->gameObject()->parent();
            while (up && !up->GetComponent<ShopSetItemCtrl>()) up = up->parent();
            if (up) up->GetComponent<ShopSetItemCtrl>()->Refresh();
        },
        false, gameObject());
}

// True when the offer's location is already unlocked. The comparison uses the string id of offers
// 351 and 404, so another record with the same string id counts as well. Without a store or item
// data the offer stays.
bool ShopItemMapCtrl::Redundant(const Data::ShopItemData& item) {
    LocalStore* store = LocalStore::instance;
    if (!store || !Items::instance) return false;
    const auto same = [&](int shopId) {
        const Data::ShopItemData* other = Items::instance->GetShopItem(shopId);
        return other && other->id == item.id;
    };
    return (same(351) && store->IsLocationUnlocked(Data::LocationIDs::DDAY)) ||
           (same(404) && store->IsLocationUnlocked(Data::LocationIDs::SOMME));
}

void ShopItemMapCtrl::SetData(const UIBehaviourOptions& o) {
    shopItemData = Items::instance ? Items::instance->GetShopItem(o.id) : nullptr;
    if (!shopItemData) return;
    const std::string templ = EntryTemplate(shopItemData->prefabName, ShopItem);
    // The inner entry gets the same options as the holder, and so the same offer id. Its position
    // is zeroed to sit on the holder, which is what the grid places.
    if (GameObject* entry = Templates::Instantiate(templ, gameObject())) {
        if (auto* rt = entry->GetComponent<RectTransform>()) rt->anchoredPosition = {0, 0};
        if (auto* shop = entry->GetComponent<ShopItemCtrl>()) shop->SetData(o);
    }
    // An offer for a location that is open already leaves its list.
    if (Redundant(*shopItemData)) gameObject()->SetActive(false);
}

void ShopSetItemCtrl::SetData(const UIBehaviourOptions& o) {
    // Kept so that a deal's expiry timer can call Refresh with no options at hand.
    listId = o.id;
    Refresh();
}

void ShopSetItemCtrl::Refresh() {
    if (LoadingLabel) LoadingLabel->SetActive(false);
    const Data::MarketItemData* list = Items::instance ? Items::instance->GetMarketItem(listId) : nullptr;
    GameObject* grid = DataList ? DataList.Get() : gameObject();
    // Old entries go before the list is checked, so an unknown list id leaves an empty grid rather
    // than the offers of the previous set.
    UtilsCommon::ClearAllChildren(grid);
    if (!list) return;
    std::string templ = listId == kBonus ? ShopItemBonus : listId == kBoosterCombos ? ShopItemBoosterCombo : ShopItem;
    std::vector<int> ids = list->GetItems();
    // Only the current deal is shown. The index is clamped to the list: with three deals, an index
    // of 5 shows the last and a negative one the first.
    if (listId == kDeals && LocalStore::instance && !ids.empty()) {
        const int index = LocalStore::instance->GetCurrentDealIndex();
        ids = {ids[size_t(std::clamp(index, 0, int(ids.size()) - 1))]};
        const Data::ShopItemData* deal = Items::instance->GetShopItem(ids[0]);
        if (deal) templ = EntryTemplate(deal->prefabName, templ);
    }
    // Set after the deal's choice, and checked last of all: a template that isn't registered falls
    // back to the plain entry, so the offer can still be listed.
    if (listId == kMaps) templ = ShopItemMap;
    if (!Templates::Has(templ)) templ = ShopItem;
    for (int id : ids) {
        GameObject* entry = Templates::Instantiate(templ, grid);
        if (!entry) continue;
        entry->SetName("Offer" + std::to_string(id));
        UIBehaviourOptions o;
        o.id = id;
        // Holders are tested first because they create their own ShopItemCtrl inside; a plain
        // entry carries it on its root and also learns which list it belongs to.
        if (auto* map = entry->GetComponent<ShopItemMapCtrl>()) {
            map->SetData(o);
        } else if (auto* shop = entry->GetComponent<ShopItemCtrl>()) {
            shop->listId = listId;
            shop->SetData(o);
        }
    }
    UtilsCommon::ChangeText(TitleText.Get(), list->name);
}

void ShopWindowTabItemCtrl::SetData(const UIBehaviourOptions& o) {
    // Options of another type give tab 0.
    const auto* tab = dynamic_cast<const ShopWindowTabOptions*>(&o);
    tabIndex = tab ? tab->tabIndex : 0;
    const Data::MarketItemData* list = Items::instance ? Items::instance->GetMarketItem(o.id) : nullptr;
    if (list) {
        SetSprite(Icon.Get(), list->thumb);
        UtilsCommon::ChangeText(Text.Get(), list->name);
    }
}

void ShopWindowTabItemCtrl::OnClickThis() {
    if (SoundController::instance) SoundController::instance->PlaySoundEffect("button_tap", false, 0.7f);
    // The tab doesn't switch anything itself; the window's callback does, using this index.
    if (onSelect) onSelect(tabIndex);
}

// ---- Shop window ----

namespace {
// A window that is still active while it closes counts as not open, which matters when the back
// button is decided.
bool OpenNow(const ClosableWindowCtrl* w) { return w && w->IsActive() && !w->isClosing; }
}  // namespace

ShopWindowCtrl* ShopWindowCtrl::instance = nullptr;

void ShopWindowCtrl::Awake() { instance = this; }

void ShopWindowCtrl::OnDestroy() {
    // Tested first, because a newer shop window may have taken the place already and must not be
    // cleared by the old one's end.
    if (instance == this) instance = nullptr;
}

void ShopWindowCtrl::SetOptions(ClosableWindowOptionsPtr o) {
    ClosableWindowCtrl::SetOptions(std::move(o));
    _options = OptionsAs<ShopWindowOptions>();
    // Without shop options nothing is listed and, as important, no battle is paused.
    if (!_options) return;
    selectedShopSet = _options->selectedShopSet;
    Refresh();
    if (PlayerBattleRunning()) {
        SceneController::instance->Pause(true);
        // Records that this window did the pausing. Close resumes the battle and hides the coin
        // panel only when this is set.
        _pausedBattle = true;
        if (WindowController::instance) WindowController::instance->ShowCoinResourcePanel(true, 0);
    }
    if (WindowController* wc = WindowController::instance)
        if (wc->BackButton) wc->BackButton->SetActive(true);
    // The shop takes the place of a small troops window over the deck.
    if (TroopsWindowCtrl* troops = TroopsWindowCtrl::instance; OpenNow(troops) && troops->isMiniWindow) troops->Close();
}

void ShopWindowCtrl::Refresh() {
    if (!_options) return;
    const std::vector<int>& sets = _options->shopSets;
    // -1 stands for no choice and takes the first set. A chosen set missing from the list falls
    // back to index 0 below: with sets 308 and 658, choosing 658 gives index 1, choosing 701 gives
    // 0.
    if (selectedShopSet == -1 && !sets.empty()) selectedShopSet = sets.front();
    int index = 0;
    for (size_t i = 0; i < sets.size(); ++i)
        if (sets[i] == selectedShopSet) index = int(i);
    if (GameObject* strip = TabComponent.Get()) {
        UtilsCommon::ClearAllChildren(strip);
        for (size_t i = 0; i < sets.size(); ++i) {
            GameObject* tab = Templates::Instantiate(TabItem, strip);
            auto* ctrl = tab ? tab->GetComponent<ShopWindowTabItemCtrl>() : nullptr;
            if (!ctrl) continue;
            tab->SetName("Tab" + std::to_string(sets[i]));
            ShopWindowTabOptions t;
            t.id = sets[i];
            t.tabIndex = int(i);
            t.selected = int(i) == index;
            ctrl->SetData(t);
            // Clicks that arrive after the window is gone or while it closes are dropped here.
            Ref<ShopWindowCtrl> self(this);
            ctrl->onSelect = [self](int tabIndex) {
                if (self && !self->isClosing) self->OnSelectTab(tabIndex);
            };
        }
    }
    // Draws the offers even when there is no tab strip. With no sets at all, index 0 is out of
    // range and OnSelectTab returns.
    OnSelectTab(index);
}

void ShopWindowCtrl::OnSelectTab(int index) {
    if (!_options || index < 0 || index >= int(_options->shopSets.size())) return;
    selectedTab = index;
    RenderItems(_options->shopSets[size_t(index)]);
}

void ShopWindowCtrl::RenderItems(int shopSetId) {
    currentShopSetId = shopSetId;
    if (ShopSetItemSpecial) {
        // Switched at each change of set, so the special row disappears again when the player
        // leaves the second set.
        ShopSetItemSpecial->gameObject()->SetActive(shopSetId == kSecondSet);
        if (shopSetId == kSecondSet) {
            UIBehaviourOptions o;
            o.id = kBoosterCombos;
            ShopSetItemSpecial->SetData(o);
        }
        // The main grid makes room for the special row.
        if (ShopSetItemMain)
            if (auto* rt = ShopSetItemMain->gameObject()->GetComponent<RectTransform>())
                rt->Stretch(20, 16, 20, shopSetId == kSecondSet ? 230 : 84);
    }
    if (ShopSetItemMain) {
        UIBehaviourOptions o;
        o.id = shopSetId;
        ShopSetItemMain->SetData(o);
        // The grid object is reused between sets, so its cell size is set both ways; otherwise the
        // bonus set's wide cells would stay for the next tab.
        GameObject* grid = ShopSetItemMain->DataList ? ShopSetItemMain->DataList.Get() : nullptr;
        if (auto* layout = grid ? grid->GetComponent<GridLayoutGroup>() : nullptr)
            layout->cellSize = shopSetId == kBonus ? Vector2{570, 100} : Vector2{275, 100};
    }
}

void ShopWindowCtrl::OnClickLeftButton() { _SwitchShopSet(); }
void ShopWindowCtrl::OnClickRightButton() { _SwitchShopSet(); }

// Both arrow buttons do the same: they swap between the first two sets. From any other set this
// goes to the first, and with fewer than two sets it does nothing.
void ShopWindowCtrl::_SwitchShopSet() {
    if (!_options || _options->shopSets.size() < 2) return;
    const auto& sets = _options->shopSets;
    RenderItems(currentShopSetId == sets[0] ? sets[1] : sets[0]);
}

void WatchAdForCoins() {
    if (!AdController::instance) {
        Log::Info("Ads: no ad available");
        return;
    }
    // Coins are added in the callback, to the count read at that moment rather than at the click,
    // so coins gained or spent meanwhile are kept.
    AdController::instance->ShowRewardAd([] {
        if (LocalStore* store = LocalStore::instance) store->SetCoinCount(store->coinCount() + kCoinsForAd);
    });
}

void ShopWindowCtrl::OnClickWatchButton() { WatchAdForCoins(); }

void ShopWindowCtrl::OnClickBackButton() { Close(); }

void ShopWindowCtrl::Close() {
    // A second call while closing must not run the steps below again, as they change the pause and
    // the back button.
    if (isClosing) return;
    ClosableWindowCtrl::Close();
    if (_pausedBattle && SceneController::instance) {
        SceneController::instance->Pause(false);
        if (WindowController::instance) WindowController::instance->ShowCoinResourcePanel(false, 0);
    }
    _pausedBattle = false;
    // The back button belongs to the screen under the shop again: a troops
    // window (not the small one), a deck window or the map keep theirs, the
    // menu its settings panel's.
    WindowController* wc = WindowController::instance;
    if (!wc || !wc->BackButton) return;
    // Starts hidden and turns on if a screen below needs it. The later tests can only add to the
    // result: a small troops window alone gives false, but with the deck open under it the button
    // stays.
    bool back = false;
    if (TroopsWindowCtrl* troops = TroopsWindowCtrl::instance; OpenNow(troops)) back = !troops->isMiniWindow;
    if (OpenNow(DeckWindowCtrl::instance) || OpenNow(MissionsWindowCtrl::instance)) back = true;
    if (MainMenuWindowCtrl* menu = MainMenuWindowCtrl::instance; OpenNow(menu) && menu->SettingsPanel)
        back = back || menu->SettingsPanel->activeSelf();
    wc->BackButton->SetActive(back);
}

// ---- Purchase windows ----

PurchaseItemWindowCtrl* PurchaseItemWindowCtrl::instance = nullptr;

void PurchaseItemWindowCtrl::Awake() { instance = this; }

void PurchaseItemWindowCtrl::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void PurchaseItemWindowCtrl::SetOptions(ClosableWindowOptionsPtr o) {
    ClosableWindowCtrl::SetOptions(std::move(o));
    _options = OptionsAs<PurchaseItemWindowOptions>();
    const Data::ShopItemData* item =
        _options && Items::instance ? Items::instance->GetShopItem(_options->shopItemId) : nullptr;
    if (!item) return;
    UtilsCommon::ChangeText(DescriptionText.Get(), item->description);
    SetSprite(Image.Get(), item->spriteName);
    SetSprite(CostIcon.Get(), ResourceSprite(item->cost.costType));
    UtilsCommon::ChangeText(CostText.Get(), std::to_string(item->cost.cost));
    UtilsCommon::ClearAllChildren(RewardsPanel.Get());
    // Maps an offer to the crate whose contents are previewed, for example offer 283 to crate 292.
    // Other offers get -1 and an empty panel.
    const int crateId = item->itemId == 283 ? 292 : item->itemId == 293 ? 291 : item->itemId == 534 ? 535 : -1;
    const Data::CrateItemData* crate = crateId != -1 ? Items::instance->GetCrateItem(crateId) : nullptr;
    if (!crate || !RewardsPanel || !UIController::instance) return;
    // Joins both maps without repeats, guaranteed items first. Guaranteed 148 and 257 with random
    // 257 and 106 list as 148, 257, 106.
    std::vector<int> listed;
    for (const auto* map : {&crate->guaranteed, &crate->randomItems})
        for (const auto& [id, count] : *map)
            if (std::find(listed.begin(), listed.end(), id) == listed.end()) listed.push_back(id);
    for (int id : listed) {
        GameObject* entry = Templates::Instantiate(RewardItem, RewardsPanel.Get());
        if (!entry) continue;
        if (auto* icon = entry->GetComponentInChildren<UiImage>(true)) SetSprite(icon, RewardCredit::IconOf(id));
        // The panel shows which items are possible, not how many, so the count label is hidden.
        if (auto* text = entry->GetComponentInChildren<engine::Text>(true)) text->gameObject()->SetActive(false);
    }
}

void PurchaseItemWindowCtrl::OnClickBuyButton() {
    // Read before Close, so the purchase doesn't depend on the window's state afterwards.
    const int id = _options ? _options->shopItemId : -1;
    Close();
    // Short of coins the player is told so and stays where the shop is, not
    // moved to another tab.
    const Data::ShopItemData* item = Items::instance ? Items::instance->GetShopItem(id) : nullptr;
    // Applies to prices in coins: 300 coins against a price of 500 stop here with the message,
    // while an exact match goes on. A shortage in another currency is left to UseCost inside
    // FinishBuy.
    if (item && item->cost.costType == SceneController::kCoins && LocalStore::instance &&
        LocalStore::instance->coinCount() < item->cost.cost) {
        if (UIController::instance) UIController::instance->ShowMessageWindow("Not enough coins!", 2);
        return;
    }
    IAPController::FinishBuy(id);
}

void PurchaseItemWindowCtrl::OnClickCloseButton() { Close(); }

BoosterPackPurchaseWindowCtrl* BoosterPackPurchaseWindowCtrl::instance = nullptr;

void BoosterPackPurchaseWindowCtrl::Awake() { instance = this; }

void BoosterPackPurchaseWindowCtrl::OnDestroy() {
    if (instance == this) instance = nullptr;
}
