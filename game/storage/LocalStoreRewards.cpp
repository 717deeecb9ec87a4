// The clocks of the player store: timed rewards, the seven-day row and its
// cycle, and the rotation of the featured deal.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/storage/Settings.h"
#include "game/data/Data.h"
#include "game/data/OrderedMap.h"
#include "game/storage/LocalStore.h"

namespace {

constexpr const char* kLastCollectedKey = "daily_reward_last_collected_time";
constexpr const char* kCycleKey = "daily_reward_cycle";
constexpr const char* kDealIndexKey = "last_showed_deal_index";
constexpr const char* kPendingCratesKey = "pending_crates";
constexpr int kDay = 86400;
constexpr int kCoin = 148, kXp = 155, kFuel = 257, kCash = 272, kBomber = 545;

// All six boosters: offers and daily gifts hand out 106-108 as well as 649-651.
bool IsBooster(int id) {
    const auto& all = Data::BoosterPackItemIDs::kAll;
    return std::find(all.begin(), all.end(), id) != all.end();
}

// Coins, experience, fuel and cash added to the store; false for other ids.
bool CreditCurrency(LocalStore& store, int id, int count) {
    if (id == kCoin) store.SetCoinCount(store.coinCount() + count);
    else if (id == kXp) store.SetXp(store.xp() + count);
    else if (id == kFuel) store.SetFuelCount(store.fuelCount() + count);
    else if (id == kCash) store.SetCashCount(store.cashCount() + count);
    else return false;
    return true;
}

std::string RewardKey(int id) { return "daily_reward_" + std::to_string(id); }

}  // namespace

void LocalStore::SetRewardCollected(int rewardId, DateTime dateTime) {
    SetData(RewardKey(rewardId), dateTime.ToIso8601());
    _ChangeRequest();
}

DateTime LocalStore::GetLastCollectedTimeOfReward(int rewardId) const {
    const std::string key = RewardKey(rewardId);
    if (settings_->TypeOf(key) == engine::SettingType::String) {
        if (const auto stored = DateTime::Parse(settings_->GetString(key))) return *stored;
    }
    // Never stored: hours of the wait back, its minutes and seconds (plus 10 s) forward.
    const int t = catalog_->GetDailyRewardTime(rewardId).value_or(0);
    const double span = -double(t / 3600) * 3600 + double(t % 3600 / 60) * 60 + double(t % 60 + 10);
    return DateTime::UtcNow().AddSeconds(span);
}

bool LocalStore::IsDailyRewardCollected(int rewardId) const { return GetDataInt(RewardKey(rewardId), 0) == 1; }

std::vector<int> LocalStore::GetCollectedDailyRewards() const {
    std::vector<int> collected;
    for (int id : catalog_->GetSevenDaysRewards())
        if (IsDailyRewardCollected(id)) collected.push_back(id);
    return collected;
}

void LocalStore::SetDailyRewardCollected(int rewardId) {
    if (rewardId != -1) SetData(RewardKey(rewardId), 1);
    SetData(kLastCollectedKey, DateTime::UtcNow().ToIso8601());
    _ChangeRequest();
}

DateTime LocalStore::GetLastCollectedTimeOfDailyReward() {
    // Kept in UTC; older texts without a zone are UTC too.
    if (const auto stored = DateTime::Parse(GetDataString(kLastCollectedKey, ""), std::chrono::seconds(0)))
        return *stored;
    // A day lasts secondsRegardingDayForTest outside production.
    const int day = catalog_->environment() != 0 ? catalog_->secondsRegardingDayForTest() : kDay;
    const DateTime dayAgo = DateTime::UtcNow().AddSeconds(-day);
    SetData(kLastCollectedKey, dayAgo.ToIso8601());
    return dayAgo;
}

int LocalStore::GetDailyRewardCycle() const { return GetDataInt(kCycleKey, 0); }

void LocalStore::IncrementDailyRewardCycle() {
    SetData(kCycleKey, GetDailyRewardCycle() + 1);
    ResetAllDailyRewardsData();
    engine::Log::Info("IncrementDailyRewardCycle");
}

void LocalStore::ResetDailyRewardCycle() {
    SetData(kCycleKey, 0);
    ResetAllDailyRewardsData();
    engine::Log::Info("ResetDailyRewardCycle");
}

void LocalStore::ResetAllDailyRewardsData() {
    for (int id : catalog_->GetAllDailyRewardIds()) SetRewardCollected(id, DateTime::MinValue());
    for (int id : catalog_->GetSevenDaysRewards()) SetData(RewardKey(id), 0);
    SetData(kLastCollectedKey, std::string());
}

int LocalStore::GetDailyRewardReadyForCollect() {
    const std::vector<int> row = catalog_->GetSevenDaysRewards();
    if (row.empty()) return -1;
    size_t index = GetCollectedDailyRewards().size();
    // The last collection first: a fresh row stores "a day ago" from a clock
    // reading that must not come after the one it is compared with.
    const DateTime last = GetLastCollectedTimeOfDailyReward();
    const double span = DateTime::UtcNow().SecondsSince(last);
    const int t = catalog_->GetDailyRewardTime(index < row.size() ? row[index] : row[0]).value_or(0);
    if (span > 2.0 * t) {  // a day was missed
        ResetDailyRewardCycle();
        index = 0;
    }
    const int cycle = GetDailyRewardCycle();
    // The first pass runs through the whole row, every later one through its first seven.
    if ((cycle == 0 && index >= row.size()) || (cycle > 0 && (index > 6 || index >= row.size()))) {
        IncrementDailyRewardCycle();
        index = 0;
    }
    const int id = row[index];
    if (id == -1) return -1;
    return span >= t ? id : -1;
}

int LocalStore::GetTomorrowsReward() {
    const std::vector<int> row = catalog_->GetSevenDaysRewards();
    if (row.empty()) return -1;
    const int ready = GetDailyRewardReadyForCollect();
    const size_t collected = GetCollectedDailyRewards().size();
    if ((collected > 0 && collected == row.size()) || ready == row.back()) return -1;
    const size_t next = ready != -1 ? collected + 1 : collected;
    return next < row.size() ? row[next] : -1;
}

int LocalStore::GetCurrentDealIndex() {
    const std::vector<int> deals = _MarketItems(StoreCatalog::kDealsList);
    if (deals.empty()) return 0;
    int i = GetDataInt(kDealIndexKey, 0);
    if (i < 0 || i >= int(deals.size())) i = 0;
    auto timerId = [this](int shopId) {
        const auto shop = catalog_->GetShopItem(shopId);
        return "timer_" + (shop ? shop->id : std::string());
    };
    const auto deal = catalog_->GetShopItem(deals[size_t(i)]);
    const float offerTime = deal ? deal->offerTime : 0.f;
    const float elapsed = markedTimer.GetElapsedTime(timerId(deals[size_t(i)]));
    if (offerTime <= elapsed) {
        i = (i + 1) % int(deals.size());
        markedTimer.ResetTimer(timerId(deals[size_t(i)]));
    } else if (elapsed == 0.f) {
        markedTimer.ResetTimer(timerId(deals[size_t(i)]));
    }
    SetData(kDealIndexKey, i);
    return i;
}

// ---- Credits ----

bool LocalStore::CreditRewards(const Data::OrderedMap<int, int>& rewards, const Data::OrderedMap<int, int>& gifts) {
    engine::Settings::Transaction tx(*settings_);
    const int rankBefore = currentRank();
    for (const auto& [id, count] : rewards) {
        if (CreditCurrency(*this, id, count)) continue;
        if (id == kBomber) UnlockBomber();
        else if (IsBooster(id)) AddBoosterCount(id, count);
    }
    for (const auto& [id, count] : gifts)
        if (IsBooster(id)) AddBoosterCount(id, count);
    tx.Commit();
    return currentRank() > rankBefore;
}

void LocalStore::CreditCratePiece(int itemId, int count) {
    using Boosters = Data::BoosterPackItemIDs;
    if (itemId == Boosters::PRODUCTION_2X || itemId == Boosters::SHIELD || itemId == Boosters::ATTACK_2X)
        AddBoosterCount(itemId, count);
    else CreditCurrency(*this, itemId, count);
}

// ---- Crates paid for ----

std::vector<std::pair<int, int>> LocalStore::GetPendingCrates() const {
    std::vector<std::pair<int, int>> crates;
    const std::string text = GetDataString(kPendingCratesKey, "");
    std::string_view rest = text;
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        const std::string_view pair = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        const size_t colon = pair.find(':');
        if (colon == std::string_view::npos) continue;
        const int id = _ParseInt(pair.substr(0, colon));
        const int count = _ParseInt(pair.substr(colon + 1));
        if (id > 0 && count > 0) crates.emplace_back(id, count);
    }
    return crates;
}

void LocalStore::_WritePendingCrates(const std::vector<std::pair<int, int>>& crates) {
    std::string text;
    for (const auto& [id, count] : crates) {
        if (!text.empty()) text += ',';
        text += std::to_string(id) + ":" + std::to_string(count);
    }
    SetData(kPendingCratesKey, text);
}

void LocalStore::AddPendingCrate(int crateId, int count) {
    if (crateId <= 0 || count <= 0) return;
    auto crates = GetPendingCrates();
    auto it = std::find_if(crates.begin(), crates.end(), [&](const auto& c) { return c.first == crateId; });
    if (it != crates.end()) it->second += count;
    else crates.emplace_back(crateId, count);
    _WritePendingCrates(crates);
}

bool LocalStore::TakePendingCrate(int crateId) {
    auto crates = GetPendingCrates();
    auto it = std::find_if(crates.begin(), crates.end(), [&](const auto& c) { return c.first == crateId; });
    if (it == crates.end()) return false;
    if (--it->second <= 0) crates.erase(it);
    _WritePendingCrates(crates);
    return true;
}
