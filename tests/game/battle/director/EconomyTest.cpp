// Costs and their refusals, the courage refill, fuel production over a moved
// clock, kill rewards and pending rewards.
#include "../BattleFixture.h"
#include "game/data/BoosterLevelItemData.h"
#include "game/data/SceneItemData.h"

namespace {

// Checks how the director charges, refills and pays out, mostly with limits and rates overwritten
// in the test so that the sums can be worked by hand. Two kinds of time are in play: the refill of
// courage runs on stepped game time, while fuel is reckoned from a stored start against a clock
// that the tests move. A fuel check first credits what the clock has already earned, then leaves a
// game-time timer for the rest, so a test of that timer must move both.
class EconomyTest : public BattleTest {
public:
    std::vector<std::string> messages;
    int shops = 0;
    void SetUp() override {
        BattleTest::SetUp();
        BattleHooks::Get().showMessageWindow = [this](const std::string& t, float) { messages.push_back(t); };
        // Only the shop page with this id counts; any other page leaves the count at 0 and fails
        // the row that expects one.
        BattleHooks::Get().showShopWindow = [this](int id) { shops += id == 286; };
        InitDirector();
    }
};

TEST_F(EconomyTest, UseCostPaysOrRefuses) {
    director->LoadCampaign(1);
    Resource(257).max = 5;
    Resource(257).productionTime = 600;
    struct Row {
        int type, cost, have;
        bool paid;
        int left;
        const char* message;
        // Refusals differ by resource: missing coins open the shop, missing fuel or cash gives a
        // message, and missing courage or rage is refused silently. An unknown type is refused
        // too.
        int shop;
    } rows[] = {
        {148, 30, 40, true, 10, "", 0},       {148, 50, 40, false, 40, "", 1},      {151, 100, 400, true, 300, "", 0},
        {151, 500, 400, false, 400, "", 0},   {152, 2, 2, true, 0, "", 0},          {152, 3, 2, false, 2, "", 0},
        {257, 3, 2, false, 2, "No Fuel!", 0}, {272, 5, 4, false, 4, "No Cash!", 0}, {272, 4, 4, true, 0, "", 0},
        {999, 1, 0, false, 0, "", 0},
    };
    for (const Row& r : rows) {
        messages.clear();
        shops = 0;
        director->SetCurrentCouragePoints(r.type == 151 ? r.have : 0);
        director->SetCurrentRagePoints(r.type == 152 ? r.have : 0);
        if (r.type == 148) store->SetCoinCount(r.have);
        if (r.type == 257) store->SetFuelCount(r.have);
        if (r.type == 272) store->SetCashCount(r.have);
        director->totalExpense = 0;
        SCOPED_TRACE(std::to_string(r.type) + " " + std::to_string(r.cost));
        EXPECT_EQ(director->UseCost(r.type, r.cost), r.paid);
        const int left = r.type == 148   ? store->coinCount()
                         : r.type == 151 ? director->currentCouragePoints()
                         : r.type == 152 ? director->currentRagePoints()
                         : r.type == 257 ? store->fuelCount()
                         : r.type == 272 ? store->cashCount()
                                         : 0;
        EXPECT_EQ(left, r.left);
        EXPECT_EQ(messages.empty() ? "" : messages[0], std::string(r.message));
        EXPECT_EQ(shops, r.shop);
        // Only courage that was actually paid adds to the expense: 100 of 400 books 100, while 30
        // coins book nothing.
        EXPECT_EQ(director->totalExpense, r.type == 151 && r.paid ? r.cost : 0);
    }
    EXPECT_FALSE(director->IsCostAvailable(257, 0));  // fuel is never "available"

    // Spending from a full tank starts production; a running one goes on.
    Resource(257).max = 3;
    store->SetFuelCount(3);
    // With the tank full at 3 there is nothing to produce, so this check must leave refilling off.
    director->CheckFuel();
    EXPECT_FALSE(director->fuelRefilling);
    EXPECT_TRUE(director->UseCost(257, 3));
    EXPECT_EQ(store->fuelCount(), 0);
    EXPECT_TRUE(director->fuelRefilling);
    EXPECT_EQ(store->GetFuelProductionTime(), 0);
    Resource(257).max = 5;
    store->SetFuelCount(4);
    // 250 s into a running unit. Spending three of the four must leave that progress at 250 and
    // not restart it.
    clock->Advance(std::chrono::seconds(250));
    EXPECT_TRUE(director->UseCost(257, 3));
    EXPECT_EQ(store->fuelCount(), 1);
    EXPECT_EQ(store->GetFuelProductionTime(), 250);
}

TEST_F(EconomyTest, CheckFuelCatchesUpWithTheClock) {
    Resource(257).max = 5;
    Resource(257).productionTime = 600;
    struct Row {
        int elapsed, fuel;
        bool timer;
        int restartedAt;
    } rows[] = {{1900, 5, false, -1}, {1300, 4, true, 100}, {599, 2, true, 599}};
    // With 600 s a unit and 2 in store, 1900 s earn three units, which fills the tank at 5 and
    // ends production. 1300 s earn two and carry 100 s over; 599 s earn none.
    for (const Row& r : rows) {
        store->SetFuelCount(2);
        store->StartFuelProduction(0);
        clock->Advance(std::chrono::seconds(r.elapsed));
        director->CheckFuel();
        SCOPED_TRACE(r.elapsed);
        EXPECT_EQ(store->fuelCount(), r.fuel);
        EXPECT_EQ(director->fuelRefilling, r.timer);
        EXPECT_EQ(director->fuelTimerPending(), r.timer);
        // -1 marks the full tank, where no production time is compared.
        if (r.restartedAt >= 0) {
            EXPECT_EQ(store->GetFuelProductionTime(), r.restartedAt);
        }
    }
    // The timer fires after the remaining 1 s of game time and credits the unit.
    clock->Advance(std::chrono::seconds(1));
    StepSeconds(1.1);
    EXPECT_EQ(store->fuelCount(), 3);
    EXPECT_TRUE(director->fuelTimerPending());

    // A production time of zero or below a second produces nothing and sets no timer.
    for (float p : {0.f, 0.5f}) {
        Resource(257).productionTime = p;
        store->SetFuelCount(1);
        store->StartFuelProduction(0);
        clock->Advance(std::chrono::seconds(5000));
        director->CheckFuel();
        EXPECT_EQ(store->fuelCount(), 1) << p;
        EXPECT_FALSE(director->fuelTimerPending()) << p;
    }
    // A fractional time counts its whole seconds.
    Resource(257).productionTime = 600.7f;
    store->SetFuelCount(1);
    store->StartFuelProduction(0);
    // The time counts as 600 s, so 1200 s earn two units and 1 becomes 3; with the full 600.7 s
    // only one would be earned.
    clock->Advance(std::chrono::seconds(1200));
    director->CheckFuel();
    EXPECT_EQ(store->fuelCount(), 3);
}

TEST_F(EconomyTest, CourageRefillsAtItsCadence) {
    Resource(151).productionRate = 5;
    Resource(151).max = 122;
    Resource(151).productionTime = 0.5f;
    director->LoadCampaign(1);  // the first refill runs at once (400 -> clamped 122)
    director->SetCurrentCouragePoints(120);
    std::vector<int> seen;
    director->OnChangeCouragePointsCountEvent.Add([&] { seen.push_back(director->currentCouragePoints()); });
    StepSeconds(0.25);
    // The refill adds its whole 5 first and is then cut to the limit, so listeners hear 125 before
    // 122.
    EXPECT_EQ(seen, (std::vector<int>{125, 122}));

    // A higher limit keeps the cut from hiding how many refills ran.
    Resource(151).max = 1000;
    director->SetCurrentCouragePoints(0);
    StepSeconds(2.0);
    // Four refills of 5 in two seconds. With the booster on, the next second brings two refills of
    // 10, hence 40.
    EXPECT_EQ(director->currentCouragePoints(), 20);  // every 0.5 s of game time
    director->isProduction2XBoosterPackActive = true;
    StepSeconds(1.0);
    EXPECT_EQ(director->currentCouragePoints(), 40);

    // The menu battle has no refill.
    director->UnloadMission();
    director->LoadLiveMenuCampaign();
    EXPECT_FALSE(director->IsInvoking("_RefillMoney"));
}

TEST_F(EconomyTest, KillRewardsAndPendingRewards) {
    director->LoadCampaign(1);
    // With the new world order a kill pays no courage and makes no money box.
    Data::SceneItemData record;
    record.itemId = 56;
    Data::ResourceItemData courage, rage;
    courage.itemId = 151;
    rage.itemId = 152;
    record.gainResources = {courage, rage};
    // Counts pair with the resources by position: 30 courage and 50 rage.
    record.gainResourceCounts = {30, 50};
    SceneItemBaseCtrl* enemy = Unit(true, -1);
    enemy->itemData = &record;
    const int before = director->gainedMoneyFromUnits();
    const int points = director->currentCouragePoints();
    director->GainResourceFromUnit(*enemy);
    // The 30 still enters the tally of money gained, although the courage total does not move.
    EXPECT_EQ(director->gainedMoneyFromUnits(), before + 30);
    EXPECT_EQ(director->currentCouragePoints(), points);
    EXPECT_EQ(director->moneyBoxesCreated, 0);
    // The battle starts with 2 rage; the gain is added to that and held at the limit.
    EXPECT_EQ(director->currentRagePoints(), std::min(2 + 50, Resource(152).max));

    BattleHooks::Rewards shown;
    int windows = 0;
    BattleHooks::Get().showCollectRewardsWindow = [&](const BattleHooks::Rewards& r, const BattleHooks::Rewards&,
                                                      bool) {
        shown = r;
        ++windows;
    };
    BattleHooks::Rewards a, b, expected;
    a.Add(148, 20);
    a.Add(155, 5);
    b.Add(148, 50);
    expected.Add(148, 70);
    expected.Add(155, 5);
    director->AddToEarnedRewards(&a);
    // A null reward is skipped and leaves what was collected before it untouched.
    director->AddToEarnedRewards(nullptr);
    director->AddToEarnedRewards(&b);
    director->CheckAndUpdateEarnedRewards();
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(shown, expected);
    EXPECT_FALSE(director->earnedRewards);
    // The first call emptied the pending rewards, so a second one must not open another window.
    director->CheckAndUpdateEarnedRewards();
    EXPECT_EQ(windows, 1);
}

TEST_F(EconomyTest, UpgradesChargeTheNextLevel) {
    // Plenty of both currencies, so the refusals before the balances are emptied cannot come from
    // a lack of money.
    store->SetCoinCount(1000000);
    store->SetCashCount(100000);
    const int level = store->GetBoosterLevel(106);
    const auto* next = items->GetBooster2xProductionLevelItem(level + 1);
    ASSERT_NE(next, nullptr);
    const int coins = store->coinCount(), cash = store->cashCount();
    EXPECT_TRUE(director->UpgradeBooster(106));
    EXPECT_EQ(store->GetBoosterLevel(106), level + 1);
    // The level table decides the currency, so the amount is taken from whichever balance the cost
    // names.
    const int paid = next->cost.costType == 148 ? coins - store->coinCount() : cash - store->cashCount();
    EXPECT_EQ(paid, next->cost.cost);
    EXPECT_FALSE(director->UpgradeBooster(999));
    store->SetBoosterLevel(107, 10);
    EXPECT_FALSE(director->UpgradeBooster(107));

    // The last level in the table has no next one to buy, so the upgrade is refused whatever the
    // balance.
    store->SetItemLevel(56, int(items->GetUnitLevels().size()));
    EXPECT_FALSE(director->UpgradeItem(56));
    store->SetCoinCount(0);
    store->SetCashCount(0);
    store->SetItemLevel(56, 1);
    EXPECT_FALSE(director->UpgradeItem(56));
    // A refused upgrade must leave the level as it was.
    EXPECT_EQ(store->GetItemLevel(56), 1);
}

}  // namespace
