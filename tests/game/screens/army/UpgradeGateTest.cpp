// The rank a unit's next level needs, at the ranks a player reaches through
// missions 1 to 30: the card says what is needed and the director refuses to
// upgrade before it, without taking the coins.
#include <set>

#include "../WindowsFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/MarketItemData.h"
#include "game/data/SceneItemData.h"
#include "game/data/UnitLevelItemData.h"
#include "game/screens/army/DeckWindowCtrl.h"
#include "game/screens/army/TroopsWindowCtrl.h"

using namespace engine;

namespace {

// Checks the rank gate on upgrades twice for each case, once on the unit's card and once directly
// on the battle director, so neither can rely on the other. XpAfter turns a number of won missions
// into experience by adding up mission rewards; the store turns that experience into a rank, and
// the rank is compared with the one the next level asks for. The second test applies the same idea
// to a unit that is still locked.
class UpgradeGateTest : public WindowsTest {
public:
    void SetUp() override {
        WindowsTest::SetUp();
        RegisterArmyWindowTemplates();
    }
    // The experience of a player who has won missions 1 to `mission`, once each.
    int XpAfter(int mission) {
        // Wins are set to m - 1 before the rewards of mission m are read, so the lookup sees the
        // player just before that victory. For 3 missions the wins go 0, 1, 2.
        int xp = 0;
        for (int m = 1; m <= mission; ++m) {
            store->SetWins(0, m - 1);
            const auto rewards = items->GetRewardsFromMission(m, Data::MissionType::CAMPAIGN);
            if (rewards)
                if (const int* gained = rewards->Find(155)) xp += *gained;
        }
        // A lasting effect on the store: the caller is left with a player who has won all the
        // missions counted.
        store->SetWins(0, mission);
        return xp;
    }
};

TEST_F(UpgradeGateTest, EachLevelWaitsForItsRankThroughTheFirstThirtyMissions) {
    const int rifleman = 56;
    ASSERT_TRUE(store->IsTroopHired(rifleman));
    auto* window = dynamic_cast<TroopsWindowCtrl*>(ui->ShowTroopsWindow("main_menu"));
    ASSERT_NE(window, nullptr);
    UnitsStatsComponentCtrl* stats = window->UnitsStatsComponent.Get();
    // Levels run from 0 to top - 1 in the loop, so level + 1 always names an entry of the table.
    const int top = int(items->GetUnitLevels().size());
    int refusedAtSomeRank = 0, allowedAtSomeRank = 0;
    std::set<int> ranksSeen;
    for (int mission = 1; mission <= 30; ++mission) {
        const int xp = XpAfter(mission);
        for (int level = 0; level < top; ++level) {
            SCOPED_TRACE("mission " + std::to_string(mission) + ", level " + std::to_string(level));
            // Set again for each level, so nothing the previous upgrade did can shift the rank.
            store->SetXp(xp);
            const int rank = store->currentRank();
            ranksSeen.insert(rank);
            store->SetItemLevel(rifleman, level);
            const Data::UnitLevelItemData* next = items->GetUnitLevelItem(level + 1);
            ASSERT_NE(next, nullptr);
            // Reaching the rank exactly is enough: a level that needs rank 4 is open at 4 and
            // closed at 3.
            const bool reached = rank >= next->unlockRank;
            // The card.
            stats->selectedItemId = -1;
            // The same unit is chosen in every pass; with the id just reset to -1, this counts as
            // a new selection and the card is filled from the level set above.
            stats->SelectItem(rifleman);
            EXPECT_EQ(stats->actionAllowed(), reached);
            EXPECT_EQ(stats->ActionButton->interactable(), reached);
            EXPECT_EQ(stats->NeedPlayerRankPanel->activeSelf(), !reached);
            if (!reached) {
                EXPECT_EQ(stats->NeedPlayerRankInfoLabel->text, "Need Player Rank ");
                EXPECT_EQ(stats->NeedPlayerRankInfoText->text, std::to_string(next->unlockRank));
            }
            // The director, whatever the card shows.
            store->SetCoinCount(next->cost.cost);
            // The purse holds the exact price, so a refusal can only come from the rank, and an
            // upgrade leaves 0.
            EXPECT_EQ(director->UpgradeItem(rifleman), reached);
            EXPECT_EQ(store->GetItemLevel(rifleman), reached ? level + 1 : level);
            EXPECT_EQ(store->coinCount(), reached ? 0 : next->cost.cost) << "nothing paid when refused";
            (reached ? allowedAtSomeRank : refusedAtSomeRank)++;
        }
    }
    // Guards the loop itself: with a single rank, or only one of the two outcomes, its checks
    // would prove little.
    EXPECT_GT(ranksSeen.size(), 3u) << "the missions bring several ranks";
    EXPECT_GT(allowedAtSomeRank, 0);
    EXPECT_GT(refusedAtSomeRank, 0);
    // A player fresh from mission 1 cannot take the first level yet.
    store->SetXp(XpAfter(1));
    store->SetItemLevel(rifleman, 0);
    store->SetCoinCount(1 << 20);
    EXPECT_LT(store->currentRank(), items->GetUnitLevelItem(1)->unlockRank);
    EXPECT_FALSE(director->UpgradeItem(rifleman));
    EXPECT_EQ(store->coinCount(), 1 << 20);
}

// A unit the player's rank has not unlocked shows the rank that unlocks it.
TEST_F(UpgradeGateTest, ALockedUnitShowsTheRankThatUnlocksIt) {
    store->SetXp(XpAfter(1));
    auto* window = dynamic_cast<TroopsWindowCtrl*>(ui->ShowTroopsWindow("main_menu"));
    ASSERT_NE(window, nullptr);
    UnitsStatsComponentCtrl* stats = window->UnitsStatsComponent.Get();
    int locked = -1;
    for (int id : items->GetMarketItem(159)->GetItems()) {
        const Data::SceneItemData* u = items->GetSceneItemById(id);
        // Vehicles are passed over, and the first unit above the player's rank is taken.
        if (u && !u->isVehicle && u->unlockRank > store->currentRank()) {
            locked = id;
            break;
        }
    }
    ASSERT_GT(locked, 0);
    stats->SelectItem(locked);
    EXPECT_FALSE(stats->actionAllowed());
    // A locked unit loses the whole action panel, whereas a hired unit waiting for a rank keeps
    // its button, disabled.
    EXPECT_FALSE(stats->ActionButtonPanel->activeSelf());
    EXPECT_TRUE(stats->NeedPlayerRankPanel->activeSelf());
    EXPECT_EQ(stats->NeedPlayerRankInfoText->text, std::to_string(items->GetSceneItemById(locked)->unlockRank));
    // Plenty of coins, so the refusal below cannot be for lack of money.
    store->SetCoinCount(1 << 20);
    EXPECT_FALSE(stats->OnClickActionButton());
    EXPECT_FALSE(store->IsTroopHired(locked));
}

}  // namespace
