// The deck window: toggling units in and out of a full or empty deck, and the
// battle button that pays the fuel and starts the mission, or refuses an empty deck.
#include "../WindowsFixture.h"
#include "game/data/MarketItemData.h"
#include "game/screens/army/DeckWindowCtrl.h"

using namespace engine;

namespace {

// Opens the deck window over a player who has hired the listed units but holds an empty deck, acts
// on it as taps would, and reads the outcome back from the store. SetUp prepares that state first,
// because the window draws its lists from it. Clicks on troop entries change the stored deck,
// while the drawn deck list is compared after a frame step.
class DeckWindowTest : public WindowsTest {
public:
    void SetUp() override {
        WindowsTest::SetUp();
        RegisterArmyWindowTemplates();
        store->SetXp(1 << 30);
        store->SetWins(0, 20);
        for (int id : items->GetMarketItem(159)->GetItems()) store->HireTroop(id, true);
        // Emptied after the hires, so the tests start from zero units whatever the deck held by
        // then.
        for (int id : store->GetDeck()) store->RemoveFromDeck(id);
    }
    DeckWindowCtrl* Open(int mission) { return dynamic_cast<DeckWindowCtrl*>(ui->ShowDeckWindow(mission)); }
    DeckContentItemCtrl* Entry(GameObject* list, int i) {
        return list->GetChild(i)->GetComponent<DeckContentItemCtrl>();
    }
    int Live(GameObject* list) {
        int n = 0;
        // Entries marked for destruction still count as children, so they are left out of the
        // total.
        for (int i = 0; i < list->childCount(); ++i) n += !list->GetChild(i)->IsDestroying();
        return n;
    }
};

TEST_F(DeckWindowTest, TogglesFillTheDeckUpToItsSlotsAndTheBattleNeedsAUnit) {
    DeckWindowCtrl* deck = Open(6);
    ASSERT_NE(deck, nullptr);
    EXPECT_EQ(deck->deckRenders(), 1) << "an empty deck renders once";
    EXPECT_EQ(Live(deck->DeckDataList.Get()), 0);
    // Fuel for five battles, so the refusal below can only come from the empty deck.
    store->SetFuelCount(5 * items->missionCost);
    MarkLog();
    deck->OnClickBattleButton();
    EXPECT_EQ(Opened("MessageWindow"), 1);
    EXPECT_EQ(store->fuelCount(), 5 * items->missionCost) << "no fuel for a battle without units";

    GameObject* troops = deck->TroopsDataList.Get();
    const int slots = items->troopsSlots;
    ASSERT_GT(troops->childCount(), slots);
    // The bound is inclusive: with 4 slots, entries 0 to 4 are clicked and entry 4 is the one
    // refused.
    for (int i = 0; i <= slots; ++i) deck->OnClickItem(*Entry(troops, i));
    EXPECT_EQ(int(store->GetDeck().size()), slots);
    EXPECT_FALSE(Entry(troops, slots)->isSelected) << "a full deck refuses the next unit";
    Step(1);
    EXPECT_EQ(Live(deck->DeckDataList.Get()), slots);
    // The first click on entry 0 put it in the deck, so this one takes it out again.
    deck->OnClickItem(*Entry(troops, 0));
    EXPECT_EQ(int(store->GetDeck().size()), slots - 1);
    EXPECT_FALSE(Entry(troops, 0)->isSelected);

    deck->OnClickBattleButton();
    Step(2);
    EXPECT_EQ(store->fuelCount(), 4 * items->missionCost);
    EXPECT_EQ(director->currentMission, 6);
    EXPECT_EQ(store->GetDataInt("PlayingLevel", 0), 6);
}

}  // namespace

namespace {

// The deck window keeps the shared back button, also after the one-unit troops window over it closes.
TEST_F(DeckWindowTest, TheSharedBackButtonStaysOnUnderTheMiniWindow) {
    GameObject* back = GameObject::Create("BackButton", wc->gameObject());
    wc->BackButton = Ref<GameObject>(back);
    // Hidden by hand first, so that seeing it active later proves the deck window turned it on.
    back->SetActive(false);
    DeckWindowCtrl* deck = Open(5);
    ASSERT_NE(deck, nullptr);
    EXPECT_TRUE(back->activeSelf());
    ClosableWindowCtrl* mini = ui->ShowTroopsWindowMini(56);
    ASSERT_NE(mini, nullptr);
    mini->Close();
    Step(60);
    EXPECT_TRUE(deck->IsActive());
    EXPECT_TRUE(back->activeSelf());
}

}  // namespace
