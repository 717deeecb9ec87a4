// The troops window: hiring and upgrading the selected unit against the
// coins the player has, through the battle director.
#include "../WindowsFixture.h"
#include "engine/ui/Text.h"
#include "game/data/MarketItemData.h"
#include "game/data/SceneItemData.h"
#include "game/render/UnitFigurePreviewCtrl.h"
#include "game/screens/army/ArmyCardParts.h"
#include "game/screens/army/DeckWindowCtrl.h"
#include "game/screens/army/TroopsWindowCtrl.h"

using namespace engine;

namespace {

// Drives the troops window, full size and as the one-unit mini window, over a player with enough
// experience and wins to have units unlocked. Each test picks or names a unit, sets the coins in
// the store, presses the card's action button and compares store, card and window log. The store
// is the shared state: writing to it does not by itself redraw the card, so tests that look at the
// card after such a write call Refresh first. The mini window is reached through its static
// instance, which is null again once it has closed.
class TroopsWindowTest : public WindowsTest {
public:
    void SetUp() override {
        WindowsTest::SetUp();
        RegisterArmyWindowTemplates();
        store->SetXp(1 << 30);
        store->SetWins(0, 20);
    }
};

TEST_F(TroopsWindowTest, HireThenUpgradePayTheirCostsAndRefuseWhenShort) {
    // A unit to hire that costs coins.
    int unit = -1;
    // The loop has no break, so the last matching unit is used; -1 means that none matched and the
    // assertion below stops the test.
    for (int id : items->GetMarketItem(159)->GetItems()) {
        const Data::SceneItemData* u = items->GetSceneItemById(id);
        // A positive price is needed because the first row below sets one coin less than it.
        if (u && store->IsTroopUnlocked(id) && !store->IsTroopHired(id) &&
            u->hireCost.costType == SceneController::kCoins && u->hireCost.cost > 0)
            unit = id;
    }
    ASSERT_GT(unit, 0) << "a unit for hire in the content";
    auto* window = dynamic_cast<TroopsWindowCtrl*>(ui->ShowTroopsWindow("missions_window"));
    ASSERT_NE(window, nullptr);
    UnitsStatsComponentCtrl* stats = window->UnitsStatsComponent.Get();
    stats->SelectItem(unit);
    EXPECT_EQ(stats->ActionLabel->text, "HIRE");
    // NextCost follows the unit's state: read before the hire it is the hiring price, read again
    // after it the price of the next level.
    const int hire = UnitsStatsComponentCtrl::NextCost(unit);
    struct Row {
        const char* what;
        int coins;
        bool done;
        bool hired;
        int level;
    } rows[] = {
        {"hire short by one", hire - 1, false, false, store->GetItemLevel(unit)},
        {"hire", hire, true, true, store->GetItemLevel(unit)},
    };
    // The order of the rows matters: the refused attempt must leave the unit unhired for the
    // second row to hire it. Both rows hold the level read before the hire, so hiring must not
    // raise it.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        store->SetCoinCount(r.coins);
        EXPECT_EQ(stats->OnClickActionButton(), r.done);
        EXPECT_EQ(store->IsTroopHired(unit), r.hired);
        // The exact price was in the purse, so a paid hire leaves 0; a refused one leaves every
        // coin.
        EXPECT_EQ(store->coinCount(), r.done ? 0 : r.coins);
        EXPECT_EQ(store->GetItemLevel(unit), r.level);
    }
    EXPECT_EQ(stats->ActionLabel->text, "UPGRADE");
    const int level = store->GetItemLevel(unit);
    const int upgrade = UnitsStatsComponentCtrl::NextCost(unit);
    ASSERT_GE(upgrade, 0);
    // One coin short again, now for the upgrade: the level must stay. With the exact price it
    // rises by one.
    store->SetCoinCount(upgrade - 1);
    EXPECT_FALSE(stats->OnClickActionButton());
    EXPECT_EQ(store->GetItemLevel(unit), level);
    store->SetCoinCount(upgrade);
    EXPECT_TRUE(stats->OnClickActionButton());
    EXPECT_EQ(store->GetItemLevel(unit), level + 1);
    EXPECT_EQ(stats->LevelText->text, "LEVEL " + std::to_string(level + 1));
    // Back to the map it was opened from.
    MarkLog();
    // The name given when the window was opened decides where the back button leads, here the
    // missions window.
    window->OnClickBackButton();
    Step(2);
    EXPECT_EQ(Opened("MissionsWindow"), 1);
}

}  // namespace

namespace {

// The selected unit's preview is its own figure, animated, made once per unit.
TEST_F(TroopsWindowTest, TheSelectedUnitShowsItsFigure) {
    auto* window = dynamic_cast<TroopsWindowCtrl*>(ui->ShowTroopsWindow("main_menu"));
    ASSERT_NE(window, nullptr);
    UnitsStatsComponentCtrl* stats = window->UnitsStatsComponent.Get();
    stats->SelectItem(56);
    ASSERT_TRUE(stats->activedArmatureUIPrefab);
    // The figure component sits somewhere below the preview object, so it is searched for among
    // the children.
    auto* figure = stats->activedArmatureUIPrefab->GetComponentInChildren<UnitFigurePreviewCtrl>();
    ASSERT_NE(figure, nullptr) << "a figure, not the portrait";
    EXPECT_GT(figure->frames.size(), 1u);
    // Kept to compare identity: unit 57 hides this object, and choosing 56 again must bring back
    // the same one.
    GameObject* rifleman = stats->activedArmatureUIPrefab.Get();
    stats->SelectItem(57);
    EXPECT_FALSE(rifleman->activeSelf());
    stats->SelectItem(56);
    EXPECT_EQ(stats->activedArmatureUIPrefab.Get(), rifleman) << "kept, not made again";
    EXPECT_TRUE(UnitFigurePreviewCtrl::Frames("no_such_figure").empty());
}

}  // namespace

namespace {

// A unit for hire that the deck window sends to the one-unit troops window.
int UnitForHire(const Items& items, LocalStore& store) {
    // Takes the first match in list order and returns -1 when nothing matches, which the callers
    // assert against.
    for (int id : items.GetMarketItem(159)->GetItems()) {
        const Data::SceneItemData* u = items.GetSceneItemById(id);
        if (u && store.IsTroopUnlocked(id) && !store.IsTroopHired(id) &&
            u->hireCost.costType == SceneController::kCoins)
            return id;
    }
    return -1;
}

DeckContentItemCtrl* Entry(GameObject* list, int itemId) {
    // Searches by item id, since the position in the list is not known. A null list skips the loop
    // and gives null, as does an id that is not listed.
    for (int i = 0; list && i < list->childCount(); ++i)
        if (auto* e = list->GetChild(i)->GetComponent<DeckContentItemCtrl>(); e && e->itemId == itemId) return e;
    return nullptr;
}

TEST_F(TroopsWindowTest, TheMiniWindowShowsOneUnitAndClosesOnceItIsHired) {
    const int unit = UnitForHire(*items, *store);
    ASSERT_GT(unit, 0);
    auto* deck = dynamic_cast<DeckWindowCtrl*>(ui->ShowDeckWindow(5));
    ASSERT_NE(deck, nullptr);
    DeckContentItemCtrl* entry = Entry(deck->TroopsDataList.Get(), unit);
    ASSERT_NE(entry, nullptr);
    MarkLog();
    deck->OnClickItem(*entry);  // not hired: the mini window opens for it
    EXPECT_EQ(Opened("TroopsWindowMini"), 1);
    // The deck window opened the mini window itself and returned nothing, so the static instance
    // is the way to reach it.
    TroopsWindowCtrl* mini = TroopsWindowCtrl::instance;
    ASSERT_NE(mini, nullptr) << "the real window, not a stand-in";
    EXPECT_TRUE(mini->isMiniWindow);
    UnitsStatsComponentCtrl* stats = mini->UnitsStatsComponent.Get();
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->selectedItemId, unit);
    EXPECT_EQ(stats->NameText->text, items->GetSceneItemById(unit)->name);
    EXPECT_EQ(stats->ActionLabel->text, "HIRE");
    // Short of coins: refused, the window stays.
    store->SetCoinCount(UnitsStatsComponentCtrl::NextCost(unit) - 1);
    // The coins were changed only in the store; the card has to be refreshed before its price can
    // show as unaffordable.
    stats->Refresh();
    EXPECT_FALSE(stats->CostItem->isAvailable) << "the price shows it cannot be paid";
    EXPECT_FALSE(stats->OnClickActionButton());
    EXPECT_FALSE(mini->isClosing);
    // Paid: hired, the mini window closes and the deck window shows the unit hired.
    store->SetCoinCount(UnitsStatsComponentCtrl::NextCost(unit));
    stats->Refresh();
    EXPECT_TRUE(stats->CostItem->isAvailable);
    // Sampled before the hire, so that a higher count afterwards proves the deck window drew
    // itself again.
    const int renders = deck->deckRenders();
    EXPECT_TRUE(stats->OnClickActionButton());
    EXPECT_TRUE(store->IsTroopHired(unit));
    EXPECT_TRUE(mini->isClosing);
    EXPECT_GT(deck->deckRenders(), renders);
    // Closing is flagged at once but takes frames to finish; the instance is checked only after
    // they have run.
    Step(60);
    EXPECT_EQ(TroopsWindowCtrl::instance, nullptr);
    EXPECT_TRUE(deck->IsActive()) << "the deck window stays";

    // An upgrade in the mini window keeps it open.
    MarkLog();
    ui->ShowTroopsWindowMini(56);
    ASSERT_NE(TroopsWindowCtrl::instance, nullptr);
    mini = TroopsWindowCtrl::instance;
    store->SetCoinCount(1 << 20);
    // Unit 56 is already hired, so the same button upgrades it here, and only a hire closes the
    // mini window.
    EXPECT_TRUE(mini->UnitsStatsComponent->OnClickActionButton());
    EXPECT_FALSE(mini->isClosing);
}

// Unit buttons mark what waits for the player: a unit to hire, an upgrade the rank allows.
TEST_F(TroopsWindowTest, ButtonsMarkNewUnitsAndUpgrades) {
    const int unit = UnitForHire(*items, *store);
    ASSERT_GT(unit, 0);
    auto* window = dynamic_cast<TroopsWindowCtrl*>(ui->ShowTroopsWindow("main_menu"));
    ASSERT_NE(window, nullptr);
    GameObject* list = window->UnitsStatsComponent->ButtonsList.Get();
    // Looks the button up anew for every check, so no pointer to a button is held across a
    // Refresh.
    auto button = [&](int id) -> UnitItemButtonCtrl* {
        for (int i = 0; i < list->childCount(); ++i)
            if (auto* b = list->GetChild(i)->GetComponent<UnitItemButtonCtrl>(); b && b->itemId == id) return b;
        return nullptr;
    };
    ASSERT_NE(button(unit), nullptr);
    EXPECT_TRUE(button(unit)->NewIndicator->activeSelf());
    EXPECT_FALSE(button(unit)->UpgradeNotification->activeSelf());
    ASSERT_NE(button(56), nullptr);
    // A low level under a high rank leaves an upgrade open, which is what the mark stands for.
    store->SetItemLevel(56, 1);
    window->UnitsStatsComponent->Refresh();
    EXPECT_FALSE(button(56)->NewIndicator->activeSelf());
    EXPECT_TRUE(button(56)->UpgradeNotification->activeSelf());
    EXPECT_TRUE(button(56)->LevelPanel->activeSelf());
    EXPECT_EQ(button(56)->LevelText->text, "LV 1");
    // The size of the level table is the top level: with 10 entries, level 10 has no next one to
    // offer.
    store->SetItemLevel(56, int(items->GetUnitLevels().size()));
    window->UnitsStatsComponent->Refresh();
    EXPECT_FALSE(button(56)->UpgradeNotification->activeSelf()) << "nothing above the top level";
}

}  // namespace

#include "game/screens/shop/ShopWindows.h"

namespace {

// The card's shop shortcut opens the coin shop, or refreshes the one already open.
TEST_F(TroopsWindowTest, TheShopShortcutOpensTheShopOnce) {
    // Registered here and not in SetUp, as only this test opens the shop.
    RegisterShopWindowTemplates();
    auto* window = dynamic_cast<TroopsWindowCtrl*>(ui->ShowTroopsWindow("main_menu"));
    ASSERT_NE(window, nullptr);
    MarkLog();
    window->UnitsStatsComponent->_ShowShopWindow();
    EXPECT_EQ(Opened("ShopWindow"), 1);
    ASSERT_NE(ShopWindowCtrl::instance, nullptr);
    // The shop from the first call is still open. The log is not marked again, so a second opening
    // would make the count 2.
    window->UnitsStatsComponent->_ShowShopWindow();
    EXPECT_EQ(Opened("ShopWindow"), 1) << "the open shop is refreshed, not opened again";
}

}  // namespace
