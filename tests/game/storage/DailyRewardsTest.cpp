/*
 * Covers the daily reward row, the timed rewards, the stopwatches and the rotating deals, all
 * against a test clock that moves when Advance is called. GetDailyRewardReadyForCollect is more
 * than a query: it can store a time, restart the row or open the next pass. The order and number
 * of calls in these tests are therefore part of what they check.
 */
#include <gtest/gtest.h>

#include "StoreFixture.h"

namespace {

constexpr double kDay = 86400;

class DailyRewardsTest : public StoreTest {
public:
    void SetUp() override {
        StoreTest::SetUp();
        // These tests silence the log, and TearDown turns it on again before the base fixture is
        // taken down.
        engine::Log::SetEcho(false);
    }
    void TearDown() override {
        engine::Log::SetEcho(true);
        StoreTest::TearDown();
    }
    // Replaces the row in the catalog with consecutive ids from 800, each with a waiting time of
    // one day. Call it before the first collection.
    void UseRow(int length) {
        std::vector<int> row;
        for (int i = 0; i < length; ++i) {
            row.push_back(800 + i);
            catalog.dailyTimes[800 + i] = 86400;
        }
        catalog.markets[StoreCatalog::kSevenDaysList] = row;
    }
    // Collects whatever is ready now; the id, or -1.
    int Collect() {
        const int id = store->GetDailyRewardReadyForCollect();
        if (id != -1) store->SetDailyRewardCollected(id);
        return id;
    }
};

}  // namespace

TEST_F(DailyRewardsTest, ADayBetweenCollectionsAndAMissedDay) {
    EXPECT_EQ(store->GetDailyRewardReadyForCollect(), 800) << "a fresh row is ready at once";
    // The first query on a fresh row stores a last collection one day in the past, so the usual
    // one-day wait is already over and 800 is ready.
    EXPECT_EQ(settings.GetString("daily_reward_last_collected_time"), Now().AddSeconds(-kDay).ToIso8601());
    // The same answer comes before and after 800 is collected: first it is the entry after the
    // ready one, then the next one still to come.
    EXPECT_EQ(store->GetTomorrowsReward(), 801);

    store->SetDailyRewardCollected(800);
    EXPECT_EQ(store->GetDailyRewardReadyForCollect(), -1);
    EXPECT_EQ(store->GetTomorrowsReward(), 801);
    // Tests both sides of the limit: one second short of a day gives nothing, a full day gives the
    // next entry.
    Advance(kDay - 1);
    EXPECT_EQ(store->GetDailyRewardReadyForCollect(), -1);
    Advance(1);
    EXPECT_EQ(store->GetDailyRewardReadyForCollect(), 801);
    store->SetDailyRewardCollected(801);

    Advance(2 * kDay + 1);  // more than two days: the cycle starts again
    // This call does the restart, so it has to come before the two checks below. A missed day does
    // not count as a finished pass, and the cycle stays at 0.
    EXPECT_EQ(store->GetDailyRewardReadyForCollect(), 800);
    EXPECT_EQ(store->GetCollectedDailyRewards(), std::vector<int>{});
    EXPECT_EQ(store->GetDailyRewardCycle(), 0);
}

TEST_F(DailyRewardsTest, RowOfSevenCompletesAPass) {
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(Collect(), 800 + i) << i;
        Advance(kDay);
    }
    // The loop ends a full day after the seventh collection, so going back one day puts the clock
    // at that very moment.
    Advance(-kDay);  // right after the seventh collection
    // Nothing is ready yet, but this call notices the full row and raises the cycle to 1. The same
    // call two lines down then offers 800, with the clock unmoved.
    EXPECT_EQ(store->GetDailyRewardReadyForCollect(), -1);
    EXPECT_EQ(store->GetDailyRewardCycle(), 1);
    EXPECT_EQ(store->GetDailyRewardReadyForCollect(), 800) << "the new pass starts a day back";
}

TEST_F(DailyRewardsTest, RowOfTenOffersTenThenSeven) {
    UseRow(10);
    std::vector<int> pass0, pass1;
    for (int i = 0; i < 10; ++i, Advance(kDay)) pass0.push_back(Collect());
    EXPECT_EQ(store->GetDailyRewardReadyForCollect(), 800);
    EXPECT_EQ(store->GetDailyRewardCycle(), 1);
    // The first pass gave all ten entries, but later passes use just the first seven. The eighth
    // collection is therefore 800 again, already in the next pass, which makes the cycle 2.
    for (int i = 0; i < 8; ++i, Advance(kDay)) pass1.push_back(Collect());
    EXPECT_EQ(pass0, (std::vector<int>{800, 801, 802, 803, 804, 805, 806, 807, 808, 809}));
    // The eighth day of a later pass opens the next pass.
    EXPECT_EQ(pass1, (std::vector<int>{800, 801, 802, 803, 804, 805, 806, 800}));
    EXPECT_EQ(store->GetDailyRewardCycle(), 2);
}

TEST_F(DailyRewardsTest, LastEntryReadyHasNoTomorrow) {
    // Six collections take 800 to 805 and leave the clock a day later, with 806, the last of the
    // row, ready.
    for (int i = 0; i < 6; ++i, Advance(kDay)) Collect();
    EXPECT_EQ(store->GetDailyRewardReadyForCollect(), 806);
    EXPECT_EQ(store->GetTomorrowsReward(), -1);
}

TEST_F(DailyRewardsTest, TimedRewardsNeverCollected) {
    // A whole number of hours: t - 10 s back. 5400 s: the minutes are added, 29 min 50 s back.
    EXPECT_EQ(store->GetLastCollectedTimeOfReward(820), Now().AddSeconds(-kDay + 10));
    // Traced for one hour and 30 minutes: 60 minutes back, then 30 minutes and 10 s forward, which
    // is 29 min 50 s back.
    EXPECT_EQ(store->GetLastCollectedTimeOfReward(821), Now().AddSeconds(-(29 * 60 + 50)));
    store->SetRewardCollected(821, Now());
    EXPECT_EQ(store->GetLastCollectedTimeOfReward(821), Now());
    store->ResetAllDailyRewardsData();
    EXPECT_TRUE(store->GetLastCollectedTimeOfReward(821).IsMinValue());
    EXPECT_EQ(settings.GetString("daily_reward_821"), "0001-01-01T00:00:00Z");
    // The default of 5 shows that the reset really wrote a 0 and did not just remove the entry.
    // Timed rewards get the minimum date as text, row entries a number.
    EXPECT_EQ(settings.GetInt("daily_reward_800", 5), 0);
}

TEST_F(StoreTest, StopwatchesSurviveTheClockGoingBack) {
    MarkedTimer& timer = store->markedTimer;
    EXPECT_EQ(timer.GetElapsedTime("timer_x"), 0.f);
    timer.Register("timer_x");
    Advance(90.5);
    timer.Register("timer_x");  // keeps the first start
    EXPECT_FLOAT_EQ(timer.GetElapsedTime("timer_x"), 90.5f);
    // Local time zone changes do not move a stopwatch.
    clock->SetOffset(std::chrono::hours(9));
    EXPECT_FLOAT_EQ(timer.GetElapsedTime("timer_x"), 90.5f);
    // The clock now stands before the start of the stopwatch, 90.5 - 3600 s, and the negative span
    // is reported as 0.
    Advance(-3600);
    EXPECT_EQ(timer.GetElapsedTime("timer_x"), 0.f) << "not an endless elapsed time";
    // Starts the stopwatch again from the present time, so it runs normally even after the clock
    // went back.
    timer.ResetTimer("timer_x");
    Advance(2);
    EXPECT_FLOAT_EQ(timer.GetElapsedTime("timer_x"), 2.f);
}

TEST_F(StoreTest, DealRotation) {
    EXPECT_EQ(store->GetCurrentDealIndex(), 0);
    Advance(1800);
    EXPECT_EQ(store->GetCurrentDealIndex(), 0);
    // The second half hour completes 3600 s, the time one deal is shown, and the next query moves
    // on. With two deals in the list, another hour leads back to index 0.
    Advance(1800);
    EXPECT_EQ(store->GetCurrentDealIndex(), 1);
    // Moving on starts the stopwatch of the new deal at that moment, so it gets its full hour.
    EXPECT_EQ(store->markedTimer.GetElapsedTime("timer_deal_b"), 0.f);
    Advance(3600);
    EXPECT_EQ(store->GetCurrentDealIndex(), 0);
    settings.SetInt("last_showed_deal_index", 7);
    EXPECT_EQ(store->GetCurrentDealIndex(), 0) << "a position beyond the list counts as 0";

    // The clock going back does not expire the deal at once.
    Advance(-7200);
    EXPECT_EQ(store->GetCurrentDealIndex(), 0);
    // One second less than an hour after the clock went back, so the deal still has not changed.
    Advance(3599);
    EXPECT_EQ(store->GetCurrentDealIndex(), 0);
}
