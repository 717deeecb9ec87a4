// The troops window: hiring and upgrading the selected unit against the
// coins the player has, through the battle director.
#include "../WindowsFixture.h"

#include "engine/ui/Text.h"
#include "game/data/MarketItemData.h"
#include "game/data/SceneItemData.h"
#include "game/screens/army/DeckWindowCtrl.h"
#include "game/render/UnitFigurePreviewCtrl.h"
#include "game/screens/army/TroopsWindowCtrl.h"

using namespace engine;

namespace {

// Hires and upgrades a unit through the statistics panel of the troops window, and checks the
// preview figure shown for the selected unit. The tests set the coin count, press the one action
// button and compare the store with the panel's labels. SetUp raises experience and wins so that
// locks do not get in the way of the payments.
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
    for (int id : items->GetMarketItem(159)->GetItems()) {
        const Data::SceneItemData* u = items->GetSceneItemById(id);
        // The unit must be unlocked but not hired, and priced in coins above zero; otherwise "one
        // coin short" would mean a negative balance or the wrong currency.
        if (u && store->IsTroopUnlocked(id) && !store->IsTroopHired(id) && u->hireCost.costType == SceneController::kCoins && u->hireCost.cost > 0)
            unit = id;
    }
    ASSERT_GT(unit, 0) << "a unit for hire in the content";
    auto* window = dynamic_cast<TroopsWindowCtrl*>(ui->ShowTroopsWindow("missions_window"));
    ASSERT_NE(window, nullptr);
    UnitsStatsComponentCtrl* stats = window->UnitsStatsComponent.Get();
    stats->SelectItem(unit);
    EXPECT_EQ(stats->ActionLabel->text, "HIRE");
    // NextCost follows the unit's state: it gives the hiring price now and the upgrade price once
    // the unit is hired, which is why it is asked again further down.
    const int hire = UnitsStatsComponentCtrl::NextCost(unit);
    // The refused attempt comes first because a successful one changes the unit for good. Both
    // rows expect the starting level: hiring does not raise it.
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
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        store->SetCoinCount(r.coins);
        EXPECT_EQ(stats->OnClickActionButton(), r.done);
        EXPECT_EQ(store->IsTroopHired(unit), r.hired);
        // A refused press leaves the balance alone, and a paid one uses up the exact price.
        EXPECT_EQ(store->coinCount(), r.done ? 0 : r.coins);
        EXPECT_EQ(store->GetItemLevel(unit), r.level);
    }
    EXPECT_EQ(stats->ActionLabel->text, "UPGRADE");
    const int level = store->GetItemLevel(unit);
    const int upgrade = UnitsStatsComponentCtrl::NextCost(unit);
    ASSERT_GE(upgrade, 0);
    store->SetCoinCount(upgrade - 1);
    EXPECT_FALSE(stats->OnClickActionButton());
    EXPECT_EQ(store->GetItemLevel(unit), level);
    store->SetCoinCount(upgrade);
    EXPECT_TRUE(stats->OnClickActionButton());
    EXPECT_EQ(store->GetItemLevel(unit), level + 1);
    EXPECT_EQ(stats->LevelText->text, "LEVEL " + std::to_string(level + 1));
    // Back to the map it was opened from.
    MarkLog();
    // The window was opened with "missions_window" as its origin, and the back button uses that to
    // choose where to go.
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
    auto* figure = stats->activedArmatureUIPrefab->GetComponentInChildren<UnitFigurePreviewCtrl>();
    ASSERT_NE(figure, nullptr) << "a figure, not the portrait";
    EXPECT_GT(figure->frames.size(), 1u);
    // The raw pointer is kept for comparing identity: selecting another unit must only hide this
    // object, so that the later selection finds the same one again.
    GameObject* rifleman = stats->activedArmatureUIPrefab.Get();
    stats->SelectItem(57);
    EXPECT_FALSE(rifleman->activeSelf());
    stats->SelectItem(56);
    EXPECT_EQ(stats->activedArmatureUIPrefab.Get(), rifleman) << "kept, not made again";
    // An unknown figure name yields an empty list of frames rather than a failure.
    EXPECT_TRUE(UnitFigurePreviewCtrl::Frames("no_such_figure").empty());
}

}  // namespace
