// The booster panel: upgrading a booster pack against its next level's cost.
#include "../WindowsFixture.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/BoosterLevelItemData.h"
#include "game/screens/army/BoosterContentsCtrl.h"
#include "game/screens/army/DeckWindowCtrl.h"

using namespace engine;

namespace {

// Upgrades three booster packs in turn through one panel, checking that the panel's text, the
// store's levels and coins, and the item tables agree. Each pass selects a pack, tries with one
// coin too few, then pays the exact price. The passes share the panel and the store, so each sets
// its own coin count before a click.
class BoosterContentsTest : public WindowsTest {};

TEST_F(BoosterContentsTest, UpgradePaysEachPacksOwnLevelCostAndStopsAtTheTop) {
    RegisterArmyWindowTemplates();
    GameObject* object = Templates::Instantiate("BoosterContents", wc->Overlay.Get());
    ASSERT_NE(object, nullptr);
    auto* panel = object->GetComponent<BoosterContentsCtrl>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isInited) << "set up the first time it is enabled";
    struct Row {
        int id;
        // The member pointer lets one loop read three separate level tables. Each id must stand
        // beside its own pack's getter, or the price shown would be compared with another pack's.
        const Data::BoosterLevelItemData* (Items::*next)(int) const;
    } rows[] = {
        {106, &Items::GetBooster2xProductionLevelItem},
        {107, &Items::GetBoosterShieldLevelItem},
        {108, &Items::GetBooster2XAttackLevelItem},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        panel->SelectItem(r.id);
        const int level = store->GetBoosterLevel(r.id);
        const Data::BoosterLevelItemData* next = (items.get()->*r.next)(level + 1);
        ASSERT_NE(next, nullptr);
        // Only coins are handed out below, so a price in another currency would make both clicks
        // meaningless.
        ASSERT_EQ(next->cost.costType, SceneController::kCoins);
        EXPECT_EQ(panel->CostText->text, std::to_string(next->cost.cost));
        // The pair of counts pins the boundary: at a price of 100, 99 coins are refused and change
        // no level, while 100 are accepted and leave 0.
        store->SetCoinCount(next->cost.cost - 1);
        EXPECT_FALSE(panel->OnClickUpgradeButton());
        EXPECT_EQ(store->GetBoosterLevel(r.id), level);
        store->SetCoinCount(next->cost.cost);
        EXPECT_TRUE(panel->OnClickUpgradeButton());
        EXPECT_EQ(store->GetBoosterLevel(r.id), level + 1);
        EXPECT_EQ(store->coinCount(), 0);
        EXPECT_EQ(panel->LevelText->text, "LEVEL " + std::to_string(level + 1));
    }
    // At the top level the button is off and nothing is paid.
    store->SetBoosterLevel(106, BoosterContentsCtrl::kTopLevel);
    // About 1.07 billion coins, still within an int, so the level is the only reason left for a
    // refusal.
    store->SetCoinCount(1 << 30);
    // The level was written straight to the store and the panel last showed 108, so 106 is
    // selected again before its button is read.
    panel->SelectItem(106);
    EXPECT_FALSE(panel->UpgradeButton->interactable());
    EXPECT_FALSE(panel->OnClickUpgradeButton());
    EXPECT_EQ(store->coinCount(), 1 << 30);
}

}  // namespace
