// The clocks of the player store: timed rewards, the seven-day row and its
// cycle, and the rotation of the featured deal.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/storage/Settings.h"
#include "game/storage/LocalStore.h"

namespace {

constexpr const char* kLastCollectedKey = "daily_reward_last_collected_time";
constexpr const char* kCycleKey = "daily_reward_cycle";
constexpr const char* kDealIndexKey = "last_showed_deal_index";
constexpr int kDay = 86400;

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
