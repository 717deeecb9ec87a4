// The troops window's tabs: the deck tab adding and taking out units (refusing
// what is locked, not hired or beyond the slots), the ground/air switch, and a
// new rank reached inside the window, which stays open and shows it.
#include "../WindowsFixture.h"
#include "engine/ui/Text.h"
#include "game/data/MarketItemData.h"
#include "game/screens/army/DeckContentsCtrl.h"
#include "game/screens/army/DeckWindowCtrl.h"
#include "game/screens/army/TroopsWindowCtrl.h"
#include "game/screens/battle/NewRankWindowCtrl.h"
#include "game/ui/widgets/TabComponentCtrl.h"

using namespace engine;

namespace {

// Opens the troops window for each test and works its deck tab, its unit statistics and a rank
// window shown over it. Clicks go through the tab's handlers, and the results are read back both
// from the store's deck and from the entries on screen, which must tell the same story. Tests that
// change the store directly have the tab render again before they read its lists.
class DeckContentsTest : public WindowsTest {
public:
    TroopsWindowCtrl* window = nullptr;
    DeckContentsCtrl* tab = nullptr;
    void SetUp() override {
        // The base set-up comes first because it creates the ui that opens the window here.
        WindowsTest::SetUp();
        RegisterArmyWindowTemplates();
        window = dynamic_cast<TroopsWindowCtrl*>(ui->ShowTroopsWindow("main_menu"));
        ASSERT_NE(window, nullptr);
        tab = window->DeckContents.Get();
        ASSERT_NE(tab, nullptr);
    }
    // Ids of the live entries of a list, in order.
    static std::vector<int> Ids(GameObject* list) {
        std::vector<int> ids;
        // Entries already being destroyed can still be children after a list is rebuilt. Counting
        // them would show removed units, or the same unit twice.
        for (int i = 0; i < list->childCount(); ++i)
            if (!list->GetChild(i)->IsDestroying())
                if (auto* e = list->GetChild(i)->GetComponent<DeckContentItemCtrl>()) ids.push_back(e->itemId);
        return ids;
    }
    static bool Has(const std::vector<int>& v, int id) { return std::find(v.begin(), v.end(), id) != v.end(); }
    // A ground unit of the content that is locked for a new player.
    int LockedUnit() {
        for (int id : items->GetMarketItem(159)->GetItems())
            if (!store->IsTroopUnlocked(id)) return id;
        // No unit has a negative id, so callers assert a result above 0 before using it.
        return -1;
    }
};

TEST_F(DeckContentsTest, TheDeckTabAddsAndTakesOutUnitsWithinItsSlots) {
    window->TabComponent->SelectTab(int(TroopsWindowCtrl::Tab::DECK));
    EXPECT_EQ(window->selectedTab, TroopsWindowCtrl::Tab::DECK);
    EXPECT_TRUE(tab->gameObject()->activeInHierarchy());
    const std::vector<int> deck = store->GetDeck();
    ASSERT_FALSE(deck.empty());
    // The deck list: the deck's units, then an empty place per free slot.
    std::vector<int> shown = Ids(tab->TroopsDataList.Get());
    // Empty places are entries too, so the count equals the slots however few units the deck
    // holds.
    EXPECT_EQ(int(shown.size()), items->troopsSlots);
    for (int id : deck) {
        if (id == 68) continue;
        EXPECT_TRUE(Has(shown, id)) << id;
    }
    EXPECT_FALSE(Has(Ids(tab->UnitsItemsDataList.Get()), deck.front())) << "deck units are not offered again";

    const int rifleman = DeckContentsCtrl::kFirstUnit;
    const int locked = LockedUnit();
    ASSERT_GT(locked, 0);
    // The order matters: the rifleman starts in the deck, is taken out by the second row and put
    // back by the third, which needs the slot just freed.
    struct Row {
        const char* what;
        int unit;
        bool add;             // add (else take out)
        const char* message;  // the refusal shown, or null
        bool inDeckAfter;
    } rows[] = {
        {"a locked unit", locked, true, "Locked!", false},
        {"out of the deck", rifleman, false, nullptr, false},
        {"back into the deck", rifleman, true, nullptr, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Marking the log in each row keeps the message opened by an earlier row out of this row's
        // count.
        MarkLog();
        if (r.add) tab->OnClickUnitItem(r.unit);
        else tab->OnClickRemoveUnitItem(r.unit);
        Step(1);
        EXPECT_EQ(Opened("MessageWindow"), r.message ? 1 : 0);
        const std::vector<int> now = store->GetDeck();
        EXPECT_EQ(Has(now, r.unit), r.inDeckAfter);
        EXPECT_EQ(Has(Ids(tab->TroopsDataList.Get()), r.unit), r.inDeckAfter);
        // The two lists complement each other: a unit shows in the deck or among those on offer,
        // never in both. A refused unit therefore stays on offer.
        EXPECT_EQ(Has(Ids(tab->UnitsItemsDataList.Get()), r.unit), !r.inDeckAfter);
    }
    // A unit that is unlocked but not hired is refused with its own message.
    store->SetXp(1 << 30);
    int unhired = -1;
    for (int id : items->GetMarketItem(159)->GetItems())
        if (store->IsTroopUnlocked(id) && !store->IsTroopHired(id) && id != 68) unhired = id;
    ASSERT_GT(unhired, 0);
    MarkLog();
    tab->OnClickUnitItem(unhired);
    EXPECT_EQ(Opened("MessageWindow"), 1);
    EXPECT_FALSE(Has(store->GetDeck(), unhired));
}

TEST_F(DeckContentsTest, AFullDeckTakesNoMoreAndAnEmptyDeckStartsWithTheRiflemanInOneRender) {
    store->SetXp(1 << 30);
    store->SetWins(0, 20);
    for (int id : items->GetMarketItem(159)->GetItems()) store->HireTroop(id, true);
    int extra = -1;
    // AddToDeck also fails for a unit already in the deck, so the second check keeps only a unit
    // turned away with the deck full. The last such unit is used.
    for (int id : items->GetMarketItem(159)->GetItems())
        if (id != 68 && !store->AddToDeck(id) && !Has(store->GetDeck(), id)) extra = id;
    ASSERT_EQ(int(store->GetDeck().size()), items->troopsSlots);
    ASSERT_GT(extra, 0);
    // The deck was filled through the store, behind the tab's back, so the tab is set up again
    // before the click.
    tab->Init();
    tab->OnClickUnitItem(extra);
    EXPECT_FALSE(Has(store->GetDeck(), extra));
    EXPECT_EQ(int(Ids(tab->TroopsDataList.Get()).size()), items->troopsSlots);

    for (int id : store->GetDeck()) store->RemoveFromDeck(id);
    // Rendering an empty deck also puts the first unit in it. The counter must rise by exactly
    // one, so adding that unit may not set off a second render.
    const int renders = tab->troopRenders();
    tab->RenderTroops();
    EXPECT_EQ(tab->troopRenders(), renders + 1);
    EXPECT_EQ(store->GetDeck(), std::vector<int>{DeckContentsCtrl::kFirstUnit});
    EXPECT_EQ(Ids(tab->TroopsDataList.Get()).front(), DeckContentsCtrl::kFirstUnit);
}

TEST_F(DeckContentsTest, LeftAndRightSwapTheGroundAndTheAirUnits) {
    Step(1);
    UnitsStatsComponentCtrl* stats = window->UnitsStatsComponent.Get();
    ASSERT_EQ(stats->marketList, 159);
    // Read from the air list itself, so the test follows the data if its first unit changes.
    const int firstAir = items->GetMarketItem(645)->GetItems().front();
    stats->OnClickRightButton();
    EXPECT_EQ(stats->marketList, 645);
    EXPECT_EQ(stats->LeftContainerTitleLabel->text, "AIR UNITS");
    EXPECT_EQ(stats->selectedItemId, firstAir);
    stats->OnClickLeftButton();
    EXPECT_EQ(stats->marketList, 159);
    EXPECT_EQ(stats->LeftContainerTitleLabel->text, "TROOPS");
}

TEST_F(DeckContentsTest, ANewRankInsideTheTroopsWindowKeepsItOpen) {
    NewRankWindowCtrl* rank = dynamic_cast<NewRankWindowCtrl*>(ui->ShowNewRankWindow(2));
    ASSERT_NE(rank, nullptr);
    // Marked after the rank window opened, so only windows opened by the OK click or later are
    // counted.
    MarkLog();
    rank->OnClickOKButton();
    // Waits out a possible loading curtain, since a map opened behind one would be missed by an
    // immediate check.
    CurtainPasses();
    EXPECT_EQ(Opened("MissionsWindow"), 0) << "the troops window stays; the map does not open over it";
    ASSERT_NE(TroopsWindowCtrl::instance, nullptr);
    EXPECT_TRUE(TroopsWindowCtrl::instance->IsActive());
}

}  // namespace
