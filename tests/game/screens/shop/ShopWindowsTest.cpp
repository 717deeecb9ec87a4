// The shop and its purchases over the game's own offers.
#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "game/data/BuildConfig.h"
#include "game/data/ShopItemData.h"
#include "game/screens/shop/ShopWindows.h"
#include "game/services/AdController.h"
#include "game/ui/windows/WindowController.h"

using namespace engine;

namespace {

// Adds a purchase made the player's way, through the window; tests that care only about the result
// call FinishBuy directly.
class ShopWindowsTest : public ScreenTest {
protected:
    // Opens the purchase window for the offer and presses BUY.
    void BuyThroughWindow(int shopItemId) {
        // Opens the purchase window without regard to the player's money: the rows that cannot pay
        // get this far as well, and are refused only when BUY is pressed.
        IAPController::Buy(shopItemId);
        ASSERT_NE(PurchaseItemWindowCtrl::instance, nullptr) << shopItemId;
        Press(PurchaseItemWindowCtrl::instance->gameObject(), "BuyButton");
    }
};

TEST_F(ShopWindowsTest, PurchaseTable) {
    struct Row {
        const char* what;
        int offer;
        int coins, cash;            // before
        int coinsAfter, cashAfter;  // right after the purchase, before the collect window closes
        int crate;                  // crate window opened with this crate, -1 none
        bool collect;               // the collect-rewards window opened
    };
    // The refused rows are one short of the price: the crate costs 400 coins, so 500 leaves 100
    // and 399 stays 399; the other crate costs 10 cash, so 9 stays 9. The map offer must stay
    // last, because the checks after the loop read what it leaves behind.
    const Row rows[] = {
        {"crate for enough coins", 293, 500, 0, 100, 0, 291, false},
        {"crate, not enough coins", 293, 399, 0, 399, 0, -1, false},
        {"crate for cash", 283, 0, 10, 0, 0, 292, false},
        {"crate, not enough cash", 283, 0, 9, 0, 9, -1, false},
        {"booster combo", 2621, 0, 12, 0, 0, -1, true},
        {"map offer", 351, 0, 60, 5000, 0, -1, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        store->SetCoinCount(r.coins);
        store->SetCashCount(r.cash);
        for (int b : {106, 107, 108}) store->SetBoosterCount(b, 0);
        BuyThroughWindow(r.offer);
        EXPECT_EQ(store->coinCount(), r.coinsAfter);
        EXPECT_EQ(store->cashCount(), r.cashAfter);
        auto* crate = CrateOpenWindowCtrl::instance;
        EXPECT_EQ(crate ? crate->_options->crateId : -1, r.crate);
        EXPECT_EQ(CollectRewardsWindowCtrl::instance != nullptr, r.collect);
        // The reward window is still open at this point, so the new store shows that the price and
        // the coins were saved with the purchase and do not wait for the window to close.
        MakeStore();  // quitting now keeps the purchase whole
        EXPECT_EQ(store->coinCount(), r.coinsAfter);
        EXPECT_EQ(store->cashCount(), r.cashAfter);
        // Sixty frames are one second of engine time, in which the collect window can finish. A
        // crate window waits for a tap instead, so it is destroyed by hand; otherwise its instance
        // would still be set when the next row is checked.
        Frames(60);
        if (CrateOpenWindowCtrl::instance) Destroy(CrateOpenWindowCtrl::instance->gameObject());
        Frames(2);
    }
    // What the collect windows paid: the combo's boosters and the map's coins
    // with its location.
    EXPECT_EQ(store->coinCount(), 5000) << "paid once";
    EXPECT_TRUE(store->IsLocationUnlocked(Data::LocationIDs::DDAY));
}

TEST_F(ShopWindowsTest, BoosterComboPaysItsBoosters) {
    store->SetCashCount(12);
    const int before = store->GetBoosterCount(108);
    BuyThroughWindow(2621);
    Frames(60);
    // Read after a second of frames, when the collect window has done its work; the combo adds
    // three of this booster.
    EXPECT_EQ(store->GetBoosterCount(108), before + 3);
    EXPECT_EQ(store->cashCount(), 0);
}

TEST_F(ShopWindowsTest, TheCrateOpensWithItsOwnPair) {
    // An offer whose crate is not its first linked pair.
    const Data::ShopItemData* base = items.GetShopItem(293);
    ASSERT_NE(base, nullptr);
    // Changes the loaded offer in place, so its own rewards are copied first and put back straight
    // after the purchase, before any check can end the test.
    auto* offer = const_cast<Data::ShopItemData*>(base);
    const auto saved = offer->linkedRewardItems;
    offer->linkedRewardItems = {};
    offer->linkedRewardItems.Add(307, 1);
    offer->linkedRewardItems.Add(291, 2);
    store->SetCoinCount(400);
    EXPECT_TRUE(IAPController::FinishBuy(293));
    offer->linkedRewardItems = saved;
    ASSERT_NE(CrateOpenWindowCtrl::instance, nullptr);
    EXPECT_EQ(CrateOpenWindowCtrl::instance->_options->crateId, 291);
    // The offer grants two of crate 291. One is being opened, so the window is told that 2 - 1 = 1
    // is left.
    EXPECT_EQ(CrateOpenWindowCtrl::instance->_options->count, 1) << "two crates, one being opened";
}

TEST_F(ShopWindowsTest, WatchButtonPaysFifteenCoinsForAFinishedAd) {
    const auto env = BuildConfig::env;
    BuildConfig::env = Data::ENVIRONMENT::DEVELOPMENT;  // the game's own ad window stands in
    GameObject::Create("Ads")->AddComponent<AdController>();
    store->SetCoinCount(100);
    auto* shop = dynamic_cast<ShopWindowCtrl*>(ui->ShowShopWindow(-1, nullptr, -1));
    ASSERT_NE(shop, nullptr);
    // The first ad is closed early and pays nothing; the second is finished and takes the coins
    // from 100 to 115.
    Press(shop->gameObject(), "WatchButton");
    Press(GameObject::FindByName("adWindow"), "CloseButton");  // closed early: nothing
    EXPECT_EQ(store->coinCount(), 100);
    Press(shop->gameObject(), "WatchButton");
    Press(GameObject::FindByName("adWindow"), "FinishButton");
    EXPECT_EQ(store->coinCount(), 115);
    BuildConfig::env = env;
}

TEST_F(ShopWindowsTest, TabsSetsAndTheBoosterRow) {
    // With -1 and no list of sets, the shop picks its own tabs and starting set.
    auto* shop = dynamic_cast<ShopWindowCtrl*>(ui->ShowShopWindow(-1, nullptr, -1));
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->TabComponent->childCount(), 2);
    EXPECT_EQ(shop->currentShopSetId, 286);
    EXPECT_FALSE(shop->ShopSetItemSpecial->gameObject()->activeSelf());
    EXPECT_EQ(shop->ShopSetItemMain->DataList->childCount(), 7);
    Press(shop->gameObject(), "Tab658");
    EXPECT_EQ(shop->currentShopSetId, 658);
    EXPECT_TRUE(shop->ShopSetItemSpecial->gameObject()->activeSelf());
    EXPECT_EQ(shop->ShopSetItemSpecial->DataList->childCount(), 2);
    // Steps from the second tab back to the first, so the buttons and the tabs must share one
    // current set.
    shop->OnClickLeftButton();
    EXPECT_EQ(shop->currentShopSetId, 286);
}

TEST_F(ShopWindowsTest, DealsCountDownAndAnExpiredEntrySchedulesNothing) {
    // Limits the shop to a single set. The list is passed by pointer, so it is kept in a local
    // that outlives the window's use of it.
    const std::vector<int> sets{308};
    auto* shop = dynamic_cast<ShopWindowCtrl*>(ui->ShowShopWindow(308, &sets, -1));
    ASSERT_NE(shop, nullptr);
    GameObject* list = shop->ShopSetItemMain->DataList.Get();
    ASSERT_EQ(list->childCount(), 1);
    auto* deal = list->GetChild(0)->GetComponent<ShopItemCtrl>();
    ASSERT_NE(deal, nullptr);
    // The id is copied because the entry itself is replaced when the list refreshes below, after
    // which the old pointer is not used again.
    const int first = deal->shopItemData->itemId;
    EXPECT_TRUE(deal->timerPending());
    // Expired, refreshed by hand: nothing is scheduled, so no refresh loop.
    Advance(deal->shopItemData->offerTime + 5);
    // The clock has passed the end of the offer but no frame has run, so this call alone decides
    // that no new timer is started.
    deal->RefreshTimer();
    EXPECT_FALSE(deal->timerPending());
    // The list moves the deal on; the old entry's timer goes with it.
    shop->ShopSetItemMain->Refresh();
    // Two frames let the old entry leave the list, so the single child found next is the new deal
    // with a timer of its own.
    Frames(2);
    ASSERT_EQ(list->childCount(), 1);
    auto* next = list->GetChild(0)->GetComponent<ShopItemCtrl>();
    EXPECT_NE(next->shopItemData->itemId, first);
    EXPECT_TRUE(next->timerPending());
}

TEST_F(ShopWindowsTest, AMapOfferLeavesOnceItsLocationIsOpen) {
    // Unlocked before the shop opens, so the offer is already pointless when the list is built.
    // Its entry still exists but is hidden, and the other offer in the set stays visible.
    store->UnlockLocation(Data::LocationIDs::DDAY, true);
    const std::vector<int> sets{350};
    auto* shop = dynamic_cast<ShopWindowCtrl*>(ui->ShowShopWindow(350, &sets, -1));
    ASSERT_NE(shop, nullptr);
    GameObject* offer = shop->ShopSetItemMain->DataList->FindDeep("Offer351");
    ASSERT_NE(offer, nullptr);
    EXPECT_FALSE(offer->activeSelf());
    EXPECT_TRUE(shop->ShopSetItemMain->DataList->FindDeep("Offer404")->activeSelf());
}

}  // namespace
