// The battle economy: courage and rage, costs, fuel production, kill rewards,
// pending earned rewards, upgrades and hiring.
#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/storage/Settings.h"
#include "game/battle/director/BattleHooks.h"
#include "game/battle/director/SceneController.h"
#include "game/battle/stage/StageItemBaseCtrl.h"
#include "game/battle/stage/WaypointsHelperCtrl.h"
#include "game/battle/units/SceneItemBaseCtrl.h"
#include "game/data/BoosterLevelItemData.h"
#include "game/data/BoosterPackItemData.h"
#include "game/data/BuildConfig.h"
#include "game/data/Items.h"
#include "game/data/ResourceItemData.h"
#include "game/data/SceneItemData.h"
#include "game/data/UnitLevelItemData.h"
#include "game/sound/SoundController.h"
#include "game/storage/LocalStore.h"

namespace {
// Null before the item tables exist, so callers must check: fuel and courage then do not refill,
// and rage has no upper cap.
const Data::ResourceItemData* Resource(int id) {
    return Items::instance ? Items::instance->GetResourceItem(id) : nullptr;
}

void PlayUpgradeSound() {
    if (SoundController::instance) SoundController::instance->PlaySoundEffect("upgrade", false, 0.5f);
}
}  // namespace

// Stores the value unchecked and notifies on each call, even when nothing changed. Keeping courage
// between zero and its maximum is the caller's job, as _RefillMoney does.
void SceneController::SetCurrentCouragePoints(int value) {
    _currentCouragePoints = value;
    OnChangeCouragePointsCountEvent.Invoke();
}

void SceneController::SetCurrentRagePoints(int value) {
    _currentRagePoints = value;
    OnChangeRagePointsEvent.Invoke();
}

// ---- Costs ----

bool SceneController::UseCost(int costType, int cost) {
    // Checks and deducts in one step: true means the cost has been taken, false means no balance
    // was touched. A missing store counts as too little money. Coins, fuel and cash answer a
    // refusal with a window, while courage and rage refuse silently, so callers need no message of
    // their own.
    LocalStore* store = LocalStore::instance;
    const BattleHooks& hooks = BattleHooks::Get();
    switch (costType) {
        case kCoins:
            if (store && store->coinCount() >= cost) {
                store->SetCoinCount(store->coinCount() - cost);
                return true;
            }
            CallHook(hooks.showShopWindow, 286);
            return false;
        case kCourage:
            if (_currentCouragePoints < cost) return false;
            SetCurrentCouragePoints(_currentCouragePoints - cost);
            // Only courage counts as battle expense; the other currencies leave this total alone.
            totalExpense += cost;
            return true;
        case kRage:
            if (_currentRagePoints < cost) return false;
            SetCurrentRagePoints(_currentRagePoints - cost);
            return true;
        case kFuel:
            if (store && store->fuelCount() >= cost) {
                store->SetFuelCount(store->fuelCount() - cost);
                // Must follow the deduction, because StartRefillFuel does nothing while the tank
                // is full. With a maximum of 10, paying 1 from 10 leaves 9, and only then does
                // production start.
                StartRefillFuel();
                return true;
            }
            CallHook(hooks.showMessageWindow, "No Fuel!", 2.f);
            return false;
        case kCash:
            if (store && store->cashCount() >= cost) {
                store->SetCashCount(store->cashCount() - cost);
                return true;
            }
            CallHook(hooks.showMessageWindow, "No Cash!", 2.f);
            return false;
        default: return false;
    }
}

// A plain query: it deducts nothing and opens no window, so it can be asked repeatedly, whereas a
// refused UseCost may interrupt the player.
bool SceneController::IsCostAvailable(int costType, int cost) const {
    LocalStore* store = LocalStore::instance;
    switch (costType) {
        case kCoins: return store && store->coinCount() >= cost;
        case kCourage: return _currentCouragePoints >= cost;
        case kRage: return _currentRagePoints >= cost;
        case kCash: return store && store->cashCount() >= cost;
        default: return false;
    }
}

// ---- Courage refill ----

void SceneController::StartRefillMoney() {
    const Data::ResourceItemData* courage = Resource(kCourage);
    const double period = courage ? courage->productionTime : 0;
    RegisterInvokable("_RefillMoney", [this] { _RefillMoney(); });
    // Cancelling first keeps a second call from stacking two refills. It also comes before the
    // period check, so a resource that no longer refills stops a repetition already running.
    CancelInvoke("_RefillMoney");
    // A period of zero would repeat every frame; such a resource does not refill.
    if (!(period > 0)) return;
    InvokeRepeating("_RefillMoney", 0, period);
}

void SceneController::StopRefillMoney() { CancelInvoke("_RefillMoney"); }

void SceneController::_RefillMoney() {
    const Data::ResourceItemData* courage = Resource(kCourage);
    if (!courage) return;
    const int rate = courage->productionRate * (isProduction2XBoosterPackActive ? 2 : 1);
    // What a single, unboosted tick would have reached, under the same cap. It has to be computed
    // before the points change, as the booster's share is measured against it.
    const int withoutBooster = std::clamp(_currentCouragePoints + courage->productionRate, 0, courage->max);
    // The raw sum is set first and the capped one after it, so listeners are notified twice per
    // tick. At 85 points with a doubled rate of 20 and a maximum of 100, they see 105, then 100.
    SetCurrentCouragePoints(_currentCouragePoints + rate);
    SetCurrentCouragePoints(std::clamp(_currentCouragePoints, 0, courage->max));
    // Credits the booster only with courage that survived the cap. From 85 with a base rate of 10
    // and a maximum of 100, the plain tick gives 95 and the boosted one 100, so 5 is tallied, not
    // 10.
    if (BattleRecord* r = _Tally(); r && isProduction2XBoosterPackActive)
        r->courageAddedByBooster += std::max(0, _currentCouragePoints - withoutBooster);
    CallOverlay(BattleHooks::Get().overlayRefreshItemButtons);
}

// ---- Fuel ----

bool SceneController::fuelTimerPending() const {
    // The handle alone proves nothing, since it is still set after the timer has fired; the
    // scheduler decides. Without a running engine no timer can be pending.
    return _fuelTimer && engine::Engine::TryCurrent() &&
           engine::Engine::Current().scheduler().IsTimerPending(_fuelTimer);
}

// Turns the production time that has passed into fuel, then sets a one-shot timer that calls this
// method again when the next unit is due. Calling it at any moment is fine, because it works from
// the elapsed time in the store and not from the number of calls.
void SceneController::CheckFuel() {
    // Cleared before the early returns, and set again only when a timer is really added;
    // StartRefillFuel relies on that.
    fuelRefilling = false;
    LocalStore* store = LocalStore::instance;
    const Data::ResourceItemData* fuel = Resource(kFuel);
    if (!store || !fuel) return;
    // The old timer goes before a new one can be added, so at most one chain of checks is alive.
    if (_fuelTimer && engine::Engine::TryCurrent()) engine::Engine::Current().scheduler().CancelTimer(_fuelTimer);
    _fuelTimer = {};
    const int max = fuel->max;
    if (store->fuelCount() < max) {
        // Whole seconds per unit: a production time below one second (or of
        // zero) produces nothing and sets no timer, instead of dividing by zero.
        const long long p = (long long)std::trunc(std::max(0.f, fuel->productionTime));
        const long long t = store->GetFuelProductionTime();
        if (p >= 1) {
            // Whole units finished so far. With 300 seconds per unit and 750 elapsed, this is 2,
            // and 150 seconds of progress are left over.
            const long long a = t / p;
            if (a >= 1) {
                // The sum is made in 64 bits and clamped before it is narrowed, so a very long
                // absence fills the tank instead of overflowing.
                store->SetFuelCount(int(std::clamp<long long>(store->fuelCount() + a, 0, max)));
                // Carries the leftover seconds into the next unit, so partial progress is not
                // lost. A full tank does not restart production.
                if (store->fuelCount() < max) store->StartFuelProduction(double(t % p));
            }
            // Seconds until the next unit is complete: in the example above, 300 * 3 - 750 = 150.
            const long long w = p * (a + 1) - t;
            if (w > 0 && store->fuelCount() < max && engine::Engine::TryCurrent()) {
                fuelRefilling = true;
                _fuelTimer = engine::Engine::Current().scheduler().AddTimer(
                    double(w), [this] { CheckFuel(); }, false, gameObject());
            }
        }
    }
    CallHook(BattleHooks::Get().refreshMainMenu);
    store->OnChangeFuelCountEvent.Invoke();
}

// Begins production only if it is not already under way. Spending a second unit during a refill
// therefore keeps the running timer and does not throw away the progress made.
void SceneController::StartRefillFuel() {
    LocalStore* store = LocalStore::instance;
    const Data::ResourceItemData* fuel = Resource(kFuel);
    if (!store || !fuel || fuelRefilling || store->fuelCount() >= fuel->max) return;
    // Resets the elapsed time before CheckFuel reads it; otherwise old time could be turned into
    // fuel at once.
    store->StartFuelProduction(0);
    CheckFuel();
    store->OnChangeFuelCountEvent.Invoke();
}

// ---- Kill rewards ----

void SceneController::GainResourceFromUnit(SceneItemBaseCtrl& unit) {
    // Remembered before the data check, so a unit without item data is still recorded as the last
    // one.
    _lastGainedUnit = &unit;
    if (!unit.itemData) return;
    const auto& resources = unit.itemData->gainResources;
    const auto& counts = unit.itemData->gainResourceCounts;
    // The two lists are parallel, entry i of one belonging to entry i of the other. The shorter
    // one sets the limit, so a resource without a count gives nothing. Ids other than rage and
    // courage are passed over.
    for (size_t i = 0; i < resources.size() && i < counts.size(); ++i) {
        if (resources[i].itemId == kRage) _GainRagePointsFromUnit(counts[i]);
        else if (resources[i].itemId == kCourage) _GainMoneyFromUnit(unit, counts[i]);
    }
}

void SceneController::_GainRagePointsFromUnit(int count) {
    const Data::ResourceItemData* rage = Resource(kRage);
    SetCurrentRagePoints(_currentRagePoints + count);
    // The gain is capped only after it was added, so this second set brings the value back into
    // range and notifies again. Without a rage record the upper bound is the value itself, which
    // means no cap.
    SetCurrentRagePoints(std::clamp(_currentRagePoints, 0, rage ? rage->max : _currentRagePoints));
    if (!BuildConfig::newWorldOrder) CallOverlay(BattleHooks::Get().overlayRefreshItemButtons);
}

// Courage from kills is not paid out directly. It builds up in a counter, and crossing the
// threshold drops a bonus box near the dead unit.
void SceneController::_GainMoneyFromUnit(SceneItemBaseCtrl& unit, int count) {
    const int before = _gainedMoneyFromUnits;
    _gainedMoneyFromUnits += count;
    if (BuildConfig::newWorldOrder || !Items::instance) return;
    const int limit = Items::instance->moneyBonusThresholdLimit;
    // Comparing the values before and after makes the crossing fire once. With a limit of 100,
    // going from 90 to 110 drops a box; the next kill starts at 110 and drops none.
    if (before < limit && _gainedMoneyFromUnits >= limit) {
        engine::Vector3 pos = unit.transform().position();
        pos.x -= 0.75f;
        // Counting starts again only when the box is killed, and from zero: the 10 points above
        // the limit are not carried over.
        CreateMoneyBonusItem(pos, [this] { _gainedMoneyFromUnits = 0; });
    }
}

// Places a bonus box, moving it into the field if it would land too close to the start edge.
// Returns null if no box could be added; the callback and both counts are then skipped.
SceneItemBaseCtrl* SceneController::CreateMoneyBonusItem(engine::Vector3 position, std::function<void()> callback) {
    StageItemBaseCtrl* s = stage();
    if (s && s->WaypointsHelper && s->WaypointsHelper->StartPoint) {
        const engine::Vector3 start = s->WaypointsHelper->StartPoint->transform().position();
        // With the start at x = 2, a box at 2.2 moves to 2.5, while one at 2.4 stays. A moved box
        // also takes the start point's height and depth.
        if (position.x < start.x + 0.3f) position = {start.x + 0.5f, start.y, start.z};
    }
    SceneItemBaseCtrl* box = AddSceneItem(153, "", false, position, 0, false);
    if (box && callback) box->OnItemKilledEvent.Add(std::move(callback));
    if (box) ++moneyBoxesCreated;
    if (BattleRecord* r = box ? _Tally() : nullptr) ++r->moneyBoxes;
    return box;
}

// ---- Earned rewards ----

namespace {
// Adds each count of `from` to its id in `into`.
void Merge(SceneController::Rewards& into, const SceneController::Rewards& from) {
    for (const auto& [id, count] : from) {
        if (int* have = into.Find(id)) *have += count;
        else into.Add(id, count);
    }
}
}  // namespace

// Queues rewards for the collect window without paying them into the store. Repeated ids add up,
// and null is ignored.
void SceneController::AddToEarnedRewards(const Rewards* rewards) {
    if (!rewards) return;
    if (!earnedRewards) earnedRewards.emplace();
    Merge(*earnedRewards, *rewards);
}

void SceneController::AddToEarnedGifts(const Rewards* gifts) {
    if (!gifts) return;
    if (!earnedGifts) earnedGifts.emplace();
    Merge(*earnedGifts, *gifts);
}

// Pays into the store at once and also queues the same amounts for display. The credited lists
// remember what was paid, so CheckAndUpdateEarnedRewards does not pay it again. Without a store
// the amounts are only queued and stay uncredited.
void SceneController::CreditEarnedRewards(const Rewards* rewards, const Rewards* gifts) {
    LocalStore* store = LocalStore::instance;
    if (!store) {
        AddToEarnedRewards(rewards);
        AddToEarnedGifts(gifts);
        return;
    }
    const Rewards none;
    // A rank gained here is only noted. Its window waits until no rewards are pending.
    if (store->CreditRewards(rewards ? *rewards : none, gifts ? *gifts : none)) rankChanged = true;
    AddToEarnedRewards(rewards);
    AddToEarnedGifts(gifts);
    if (rewards) Merge(creditedRewards, *rewards);
    if (gifts) Merge(creditedGifts, *gifts);
}

// Shows one window per call: pending rewards first, and the new rank on a later call that finds
// nothing pending.
void SceneController::CheckAndUpdateEarnedRewards() {
    const BattleHooks& hooks = BattleHooks::Get();
    const bool none = (!earnedRewards || earnedRewards->empty()) && (!earnedGifts || earnedGifts->empty());
    if (none) {
        creditedRewards = {};
        creditedGifts = {};
        if (rankChanged) {
            if (LocalStore::instance) CallHook(hooks.showNewRankWindow, LocalStore::instance->currentRank());
            rankChanged = false;
        }
        return;
    }
    const Rewards rewards = earnedRewards ? *earnedRewards : Rewards();
    const Rewards gifts = earnedGifts ? *earnedGifts : Rewards();
    // The queues are emptied before the window hook runs, so a hook that calls back into this
    // method does not show the same rewards twice.
    earnedRewards.reset();
    earnedGifts.reset();
    const bool partlyCredited = !creditedRewards.empty() || !creditedGifts.empty();
    if (partlyCredited) {
        // What is not in the store yet goes there now, so the window only shows.
        auto remainder = [](const Rewards& pending, const Rewards& credited) {
            Rewards rest;
            for (const auto& [id, count] : pending) {
                // Subtracts per id what was already paid. Pending 50 of one id and 10 of another,
                // with 30 of the first credited, leaves 20 and 10.
                const int* done = credited.Find(id);
                const int left = count - (done ? *done : 0);
                if (left != 0) rest.Add(id, left);
            }
            return rest;
        };
        const Rewards restRewards = remainder(rewards, creditedRewards), restGifts = remainder(gifts, creditedGifts);
        if (LocalStore* store = LocalStore::instance; store && (!restRewards.empty() || !restGifts.empty()))
            if (store->CreditRewards(restRewards, restGifts)) rankChanged = true;
        creditedRewards = {};
        creditedGifts = {};
    }
    // The full amounts are shown, not just the remainder. The flag is false when none of them had
    // been credited beforehand.
    CallHook(hooks.showCollectRewardsWindow, rewards, gifts, partlyCredited);
}

// ---- Upgrades and hiring ----

bool SceneController::UpgradeItem(int itemId) {
    LocalStore* store = LocalStore::instance;
    if (!store || !Items::instance) return false;
    const int level = store->GetItemLevel(itemId);
    // The level count is also the highest level: with 5 levels, an item at 4 may still rise and
    // one at 5 may not.
    if (level >= int(Items::instance->GetUnitLevels().size())) return false;
    const Data::UnitLevelItemData* next = Items::instance->GetUnitLevelItem(level + 1);
    // The next level waits for the rank its record names; nothing is paid before it.
    if (!next || store->currentRank() < next->unlockRank) return false;
    // The price, the level and its rewards are one commit.
    engine::Settings::Transaction purchase(store->settings());
    if (!UseCost(next->cost.costType, next->cost.cost)) return false;
    store->SetItemLevel(itemId, level + 1);
    CreditEarnedRewards(&next->rewards, nullptr);
    purchase.Commit();
    // Windows, tracking and sound come after the commit, so the player is shown a purchase that
    // has already been committed.
    CheckAndUpdateEarnedRewards();
    CallHook(BattleHooks::Get().track, "units_upgrade");
    PlayUpgradeSound();
    return true;
}

bool SceneController::UpgradeBooster(int itemId) {
    LocalStore* store = LocalStore::instance;
    if (!store || !Items::instance) return false;
    const int level = store->GetBoosterLevel(itemId);
    // Level 9 can still rise to 10, which is the last.
    if (level > 9) return false;
    const Data::BoosterLevelItemData* next = nullptr;
    switch (itemId) {
        case 106: next = Items::instance->GetBooster2xProductionLevelItem(level + 1); break;
        case 107: next = Items::instance->GetBoosterShieldLevelItem(level + 1); break;
        case 108: next = Items::instance->GetBooster2XAttackLevelItem(level + 1); break;
        default: return false;
    }
    engine::Settings::Transaction purchase(store->settings());
    // The record is tested first, so no price is taken for a level that does not exist.
    if (!next || !UseCost(next->cost.costType, next->cost.cost)) return false;
    store->SetBoosterLevel(itemId, level + 1);
    purchase.Commit();
    const Data::BoosterPackItemData* booster = Items::instance->GetBoosterPackItem(itemId);
    // Falls back to the id when the booster has no record, giving for example "106_upgrade".
    CallHook(BattleHooks::Get().track, (booster ? booster->name : std::to_string(itemId)) + "_upgrade");
    PlayUpgradeSound();
    return true;
}

bool SceneController::HireTroop(int itemId) {
    LocalStore* store = LocalStore::instance;
    const Data::SceneItemData* unit = Items::instance ? Items::instance->GetSceneItemById(itemId) : nullptr;
    if (!store || !unit) return false;
    // Price, hired troop and hire rewards belong to one commit, so a troop is not saved apart from
    // its payment.
    engine::Settings::Transaction purchase(store->settings());
    if (!UseCost(unit->hireCost.costType, unit->hireCost.cost)) return false;
    store->HireTroop(itemId, true);
    CreditEarnedRewards(&unit->hireRewards, nullptr);
    purchase.Commit();
    CheckAndUpdateEarnedRewards();
    return true;
}

// Keeps one entry per id, in order of first use; GetUsedItemCount depends on this, as it returns
// the first match.
void SceneController::IncrementUsedItems(int itemId) {
    for (auto& [id, count] : usedItems)
        if (id == itemId) {
            ++count;
            return;
        }
    usedItems.emplace_back(itemId, 1);
}

int SceneController::GetUsedItemCount(int itemId) const {
    for (const auto& [id, count] : usedItems)
        if (id == itemId) return count;
    return 0;
}
