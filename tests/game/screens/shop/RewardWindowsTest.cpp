// The reward windows, driven by presses.
#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "game/data/CrateItemData.h"
#include "game/data/DailyRewardItemData.h"

using namespace engine;

namespace {

// Each test compares the store before and after a press or a timer. Frames runs the engine and its
// timers, while Advance moves the manual clock that the day limits use, so a test that needs a new
// day calls Advance and then loads the window again.
class RewardWindowsTest : public ScreenTest {
protected:
    // Coins, fuel and cash a claim of `id` pays in `cycle` (its last pair scaled by the cycle).
    int Pays(int id, int cycle) const {
        // The id must belong to a known reward, because the record is used without a null check.
        const Data::DailyRewardItemData* record = items.GetDailyRewardItem(id);
        int paid = 0, lastKey = 0;
        // This pass finds the last key in the map's order, since that pair alone grows with the
        // cycle.
        for (const auto& [key, count] : record->rewards) lastKey = key;
        // Keys 148, 257 and 272 count and other keys add nothing. If the last pair is 148 with 40,
        // cycle 0 gives 40 and cycle 1 gives 80, while the pairs before it keep their plain count.
        for (const auto& [key, count] : record->rewards)
            if (key == 148 || key == 257 || key == 272) paid += key == lastKey ? count * (cycle + 1) : count;
        return paid;
    }
    // A difference of two sums shows how much was paid, but not which of the three balances moved.
    int Wallet() const { return store->coinCount() + store->fuelCount() + store->cashCount(); }
    // The length of a day as the running environment counts it.
    double Day() const { return items.GetDailyRewardItem(items.GetSevenDaysRewards()[0])->time; }
};

TEST_F(RewardWindowsTest, DailyClaimsOverTheClock) {
    const std::vector<int> row = items.GetSevenDaysRewards();
    ASSERT_GE(row.size(), 7u);
    auto* window = dynamic_cast<DailyRewardsWindowCtrl*>(ui->ShowDailyRewardsWindow());
    ASSERT_NE(window, nullptr);
    Frames(10);
    GameObject* root = window->gameObject();
    EXPECT_EQ(window->DailyRewardsDataListComponent->childCount(), int(row.size()));
    EXPECT_TRUE(window->ClaimButton->interactable());

    struct Step {
        const char* what;
        double advance;
        int expectPaidFor;  // reward id paid by the press, -1 none
        int cycle;
    };
    // The steps share one store and one clock, so their order matters. The two half days add up to
    // one full day after the first claim. The last step lets more than two days go by, so a day
    // passes without a claim and row[0] is expected again.
    const Step steps[] = {
        {"ready on the first visit", 0, row[0], 0},
        {"already claimed today", Day() / 2, -1, 0},
        {"the next day", Day() / 2, row[1], 0},
        {"a missed day starts the row again", 2 * Day() + 1, row[0], 0},
    };
    for (const Step& s : steps) {
        Advance(s.advance);
        // Moving the clock does not refresh the window, so its items are loaded again before the
        // press.
        window->_LoadRewardItems();
        Frames(10);
        const int before = Wallet();
        Press(root, "ClaimButton");
        Frames(60);  // the collect window comes and goes
        const int paid = s.expectPaidFor == -1 ? 0 : Pays(s.expectPaidFor, s.cycle);
        EXPECT_EQ(Wallet() - before, paid) << s.what;
        if (s.expectPaidFor != -1) {
            EXPECT_TRUE(store->IsDailyRewardCollected(s.expectPaidFor)) << s.what;
        }
        // This holds after a paid claim as well as after a press that paid nothing.
        EXPECT_FALSE(window->ClaimButton->interactable()) << s.what;
        EXPECT_EQ(CollectRewardsWindowCtrl::instance, nullptr) << s.what;
    }
}

TEST_F(RewardWindowsTest, TheCycleEndsAndTheNextPaysMoreWithADayFewer) {
    const std::vector<int> row = items.GetSevenDaysRewards();
    auto* window = dynamic_cast<DailyRewardsWindowCtrl*>(ui->ShowDailyRewardsWindow());
    ASSERT_NE(window, nullptr);
    // Each pass claims once and then moves one day on, so no day is missed and the row runs to its
    // end. After the last pass the clock already stands on the first day of the next cycle.
    for (size_t i = 0; i < row.size(); ++i) {
        window->_LoadRewardItems();
        Frames(10);
        Press(window->gameObject(), "ClaimButton");
        Frames(60);
        Advance(Day());
    }
    window->_LoadRewardItems();
    Frames(10);
    EXPECT_EQ(window->cycle, 1);
    // A row of 7 rewards shows 6 entries in the second cycle.
    EXPECT_EQ(window->DailyRewardsDataListComponent->childCount(), int(row.size()) - 1);
    const int before = Wallet();
    Press(window->gameObject(), "ClaimButton");
    EXPECT_EQ(Wallet() - before, Pays(row[0], 1));
    // Exact doubling needs a first reward whose last pair is its sole currency. A currency pair
    // before it would not be scaled, and the sum would stay below double.
    EXPECT_EQ(Pays(row[0], 1), 2 * Pays(row[0], 0));
}

TEST_F(RewardWindowsTest, AClaimIsStoredWithItsCreditBeforeTheCollectWindowCloses) {
    auto* window = dynamic_cast<DailyRewardsWindowCtrl*>(ui->ShowDailyRewardsWindow());
    ASSERT_NE(window, nullptr);
    Frames(10);
    const int first = items.GetSevenDaysRewards()[0];
    const int before = Wallet();
    // With a reward of 0 the comparisons below would hold even if nothing was paid.
    ASSERT_GT(Pays(first, 0), 0);
    Press(window->gameObject(), "ClaimButton");
    // The window has to be open here, or the restart would not fall between the press and its
    // closing.
    ASSERT_NE(CollectRewardsWindowCtrl::instance, nullptr);
    // Quit now: a restart over the same settings keeps both.
    MakeStore();
    // Wallet now reads the new store, so the amount must have come from the settings and not from
    // the old object.
    EXPECT_EQ(Wallet() - before, Pays(first, 0));
    EXPECT_TRUE(store->IsDailyRewardCollected(first));
    Frames(60);  // the window's own timer must not pay a second time
    EXPECT_EQ(Wallet() - before, Pays(first, 0));
}

TEST_F(RewardWindowsTest, CollectWindowPaysOnceHalfASecondLaterEvenWhilePaused) {
    Data::OrderedMap<int, int> rewards, gifts;
    rewards.Add(148, 40);
    rewards.Add(257, 3);
    gifts.Add(650, 2);
    const int coins = store->coinCount(), fuel = store->fuelCount(), boosters = store->GetBoosterCount(650);
    // A timer on scaled time would stand still now, so the payment below shows that the window
    // counts real time.
    Time::SetTimeScale(0);
    auto* window = dynamic_cast<CollectRewardsWindowCtrl*>(ui->ShowCollectRewardsWindow(rewards, gifts));
    ASSERT_NE(window, nullptr);
    // 20 frames are about 0.33 s, still short of the half second. The next 20 bring it to about
    // 0.67 s.
    Frames(20);
    EXPECT_EQ(store->coinCount(), coins);
    Frames(20);
    Time::SetTimeScale(1);
    EXPECT_EQ(store->coinCount(), coins + 40);
    EXPECT_EQ(store->fuelCount(), fuel + 3);
    EXPECT_EQ(store->GetBoosterCount(650), boosters + 2);
    EXPECT_EQ(CollectRewardsWindowCtrl::instance, nullptr);
}

TEST_F(RewardWindowsTest, CrateContentsAreCreditedBeforeTheAnimation) {
    ASSERT_FALSE(items.GetAllCrateItems().empty());
    const Data::CrateItemData& crate = items.GetAllCrateItems().front();
    const int coins = store->coinCount(), fuel = store->fuelCount(), cash = store->cashCount(), xp = store->xp();
    auto* window = dynamic_cast<CrateOpenWindowCtrl*>(ui->ShowCrateOpenWindow(crate.itemId, 1));
    ASSERT_NE(window, nullptr);
    Frames(2);
    Press(window->gameObject(), "CrateButton");
    // This is a copy, because the window is destroyed before the contents are compared.
    const Data::OrderedMap<int, int> contents = window->contents;
    ASSERT_FALSE(contents.empty());
    // Quit mid-animation: the window goes, the pieces were never tapped.
    engine::Destroy(window->gameObject());
    Frames(2);
    MakeStore();
    int expectCoins = 0, expectFuel = 0, expectCash = 0, expectXp = 0;
    // Pieces with other ids are left out of the comparison.
    for (const auto& [id, count] : contents) {
        if (id == 148) expectCoins += count;
        if (id == 257) expectFuel += count;
        if (id == 272) expectCash += count;
        if (id == 155) expectXp += count;
    }
    EXPECT_EQ(store->coinCount() - coins, expectCoins);
    EXPECT_EQ(store->fuelCount() - fuel, expectFuel);
    EXPECT_EQ(store->cashCount() - cash, expectCash);
    EXPECT_EQ(store->xp() - xp, expectXp);
}

TEST_F(RewardWindowsTest, TwoCratesInARowThenTheWindowCloses) {
    const Data::CrateItemData& crate = items.GetAllCrateItems().front();
    auto* window = dynamic_cast<CrateOpenWindowCtrl*>(ui->ShowCrateOpenWindow(crate.itemId, 2));
    ASSERT_NE(window, nullptr);
    // The window goes away by itself at the end. The Ref then reads as null, where a raw pointer
    // would dangle.
    Ref<GameObject> root(window->gameObject());
    for (int crateNo = 0; crateNo < 2; ++crateNo) {
        Frames(2);
        // On the second pass this shows that collecting the first crate's pieces has switched the
        // button on again.
        EXPECT_TRUE(window->CrateButton->interactable()) << crateNo;
        Press(root.Get(), "CrateButton");
        EXPECT_FALSE(window->CrateButton->interactable()) << crateNo;
        Frames(60 * 4);  // open, place, reveal
        for (auto& piece : window->pieces) {
            ASSERT_TRUE(piece);
            piece->Collect();
            piece->Collect();  // once only
        }
    }
    // No frame has run since the last Collect, so the window must still be there.
    EXPECT_TRUE(root);
    Frames(60 * 4);
    EXPECT_FALSE(root) << "closes 3 s after the last crate";
}

// The expected values follow 180 / (n - 1): 180 for two and 60 for four. One would divide by zero,
// so it gives 0, as does zero.
TEST(CrateAngles, OnePairSitsAtZeroAndOthersSpreadOverAHalfCircle) {
    EXPECT_EQ(CrateOpenWindowCtrl::AngleStep(1), 0.f);
    EXPECT_EQ(CrateOpenWindowCtrl::AngleStep(0), 0.f);
    EXPECT_EQ(CrateOpenWindowCtrl::AngleStep(2), 180.f);
    EXPECT_EQ(CrateOpenWindowCtrl::AngleStep(4), 60.f);
}

TEST_F(RewardWindowsTest, AdWindowWithAndWithoutCallback) {
    int rewarded = 0;
    auto* withCallback = ui->ShowAdWindow([&] { ++rewarded; });
    ASSERT_NE(withCallback, nullptr);
    Ref<GameObject> a(withCallback->gameObject());
    Frames(120);
    EXPECT_TRUE(a) << "a rewarded ad waits for its finish button";
    Press(a.Get(), "FinishButton");
    Frames(2);
    EXPECT_EQ(rewarded, 1);
    EXPECT_FALSE(a);

    // Without a callback the ad ends by time. It is still there after 2 frames and gone after 62,
    // about one second.
    auto* interstitial = ui->ShowAdWindow(nullptr);
    Ref<GameObject> b(interstitial->gameObject());
    EXPECT_FALSE(b->FindDeep("FinishButton")->activeSelf());
    Press(b.Get(), "CloseButton");
    Frames(2);
    EXPECT_TRUE(b) << "the close button does nothing without a callback";
    Frames(60);
    EXPECT_FALSE(b);
}

}  // namespace
