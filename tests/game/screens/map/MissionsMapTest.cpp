// The missions map: its pages for every lock state of the two extra
// locations, and starting a mission from it (what is refused, what is paid).
#include "../WindowsFixture.h"
#include "engine/core/Templates.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/data/BuildConfig.h"
#include "game/data/LocationItemData.h"
#include "game/data/MarketItemData.h"
#include "game/data/ShopItemData.h"
#include "game/screens/battle/NewRankWindowCtrl.h"
#include "game/screens/map/MapWindowTemplates.h"
#include "game/screens/map/MissionPages.h"
#include "game/screens/map/MissionsWindowCtrl.h"
#include "game/screens/shop/RewardWindows.h"
#include "game/screens/shop/ShopWindows.h"
#include "game/services/AdController.h"
#include "game/ui/widgets/CountDownTimerCtrl.h"

using namespace engine;

namespace {

using Kind = MissionPages::Kind;

class MissionsMapTest : public WindowsTest {
public:
    void SetUp() override {
        WindowsTest::SetUp();
        RegisterMapWindowTemplates();
    }
    // Returns null when the window is missing or of another type, so callers check the result
    // before using it.
    MissionsWindowCtrl* Open() { return dynamic_cast<MissionsWindowCtrl*>(ui->ShowMissionsWindow()); }
};

TEST_F(MissionsMapTest, PagesForEveryLockStateComeFromTheLocationRecords) {
    const MissionPages all = MissionPages::From(*items, false, false);
    // With eight missions to a page, missions 1 to 96 fill pages 0 to 11, 97 to 128 fill four
    // D-Day pages, and 129 to 168 fill five Somme pages.
    ASSERT_EQ(all.missionsCount, 168);
    ASSERT_EQ(all.dDayFirst, 97);
    ASSERT_EQ(all.sommeFirst, 129);
    // Each row names a lock state and a page, then what that page must be. Pages without missions
    // expect -1 as their first mission and an empty name. A locked location shrinks to a single
    // offer page, which moves everything after it forward: the Somme starts on page 16 with D-Day
    // open (12 + 4) and on page 13 with it locked (12 + 1).
    struct Row {
        bool dDayLocked, sommeLocked;
        int page;
        Kind kind;
        int firstMission;
        std::string name;
    } rows[] = {
        {false, false, 0, Kind::Missions, 1, "Forward Front"},
        {false, false, 11, Kind::Missions, 89, "Lost Island"},
        {false, false, 12, Kind::Missions, 97, "Dardanelles"},
        {false, false, 15, Kind::Missions, 121, "Canakkale"},
        {false, false, 16, Kind::Missions, 129, "City of Albert"},
        {false, false, 20, Kind::Missions, 161, "Mametz West"},
        {false, false, 21, Kind::End, -1, ""},
        {false, false, 22, Kind::ComingSoon, -1, ""},
        {false, false, 23, Kind::None, -1, ""},
        {false, true, 15, Kind::Missions, 121, "Canakkale"},
        {false, true, 16, Kind::SommeOffer, -1, ""},
        {false, true, 17, Kind::End, -1, ""},
        {false, true, 18, Kind::ComingSoon, -1, ""},
        {true, true, 11, Kind::Missions, 89, "Lost Island"},
        {true, true, 12, Kind::DDayOffer, -1, ""},
        {true, true, 13, Kind::SommeOffer, -1, ""},
        {true, true, 14, Kind::End, -1, ""},
        {true, true, 15, Kind::ComingSoon, -1, ""},
        {true, false, 11, Kind::Missions, 89, "Lost Island"},
        {true, false, 12, Kind::DDayOffer, -1, ""},
        {true, false, 13, Kind::Missions, 129, "City of Albert"},
        {true, false, 17, Kind::Missions, 161, "Mametz West"},
        {true, false, 18, Kind::End, -1, ""},
        {true, false, 19, Kind::None, -1, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.dDayLocked) + std::to_string(r.sommeLocked) + " page " + std::to_string(r.page));
        const MissionPages p = MissionPages::From(*items, r.dDayLocked, r.sommeLocked);
        EXPECT_EQ(p.KindOf(r.page), r.kind);
        EXPECT_EQ(p.FirstMission(r.page), r.firstMission);
        EXPECT_EQ(p.Name(r.page), r.name);
        if (r.firstMission > 0) {
            // Adding 7 gives the last of the page's eight missions, the one an off-by-one would
            // push to the next page. For example, 97 + 7 = 104 must still lead back to page 12.
            EXPECT_EQ(p.MissionToPage(r.firstMission + 7), r.page);
        }
    }
    // The next button stops at the last page of each layout.
    EXPECT_EQ(MissionPages::From(*items, false, false).LastPage(), 22);
    EXPECT_EQ(MissionPages::From(*items, false, true).LastPage(), 18);
    EXPECT_EQ(MissionPages::From(*items, true, true).LastPage(), 15);
    // This layout ends on its End page, with no coming-soon page after it: 12 main pages, one
    // offer, five Somme pages and the end make 19, so the last index is 18.
    EXPECT_EQ(MissionPages::From(*items, true, false).LastPage(), 18);
    // A location's shown name drops the record's 9-character prefix; a shorter name stays whole.
    EXPECT_EQ(LocationItemCtrl::ShownName("Location D-Day"), "D-Day");
    EXPECT_EQ(LocationItemCtrl::ShownName("Somme"), "Somme");
    EXPECT_FALSE(MissionPages::Mirrored(9));
    EXPECT_TRUE(MissionPages::Mirrored(6) && MissionPages::Mirrored(8) && MissionPages::Mirrored(0));
}

TEST_F(MissionsMapTest, ANewPlayerSeesMissionOneSelectedAndPagesWithinTheMap) {
    MissionsWindowCtrl* map = Open();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->currentPage, 0);
    EXPECT_EQ(map->selectedMission, 1);
    ASSERT_EQ(map->campaignItems().size(), 8u);
    ASSERT_NE(map->selectedItem(), nullptr);
    EXPECT_TRUE(map->selectedItem()->IndicatorArrow->activeSelf());
    EXPECT_EQ(map->MapNameText->text, "Forward Front");
    // With no wins mission 1 is next, so a click on 3 is refused and must leave the selection
    // where it was.
    EXPECT_FALSE(map->OnClickMissionItem(3)) << "two missions ahead";
    EXPECT_EQ(map->selectedMission, 1);
    map->OnClickPreviousButton();
    EXPECT_EQ(map->currentPage, 0);
    // Paging destroys the markers; the selection is kept by number.
    map->OnClickNextButton();
    Step(1);
    EXPECT_EQ(map->currentPage, 1);
    EXPECT_EQ(map->selectedItem(), nullptr);
    EXPECT_EQ(map->selectedMission, 1);
    const int last = map->Pages().LastPage();
    // Forty presses are more than any layout has pages, so the page number must stop at the last
    // one and not run past it.
    for (int i = 0; i < 40; ++i) map->OnClickNextButton();
    EXPECT_EQ(map->currentPage, last);
    EXPECT_TRUE(map->ComingSoonPanel->activeSelf());
}

TEST_F(MissionsMapTest, MissionStartRefusesPaysOnceOrGoesThroughTheDeck) {
    const int cost = items->missionCost;
    // The inputs come first: wins, fuel, the mission to pick and which other window is open. The
    // last three fields are the expected outcome. Rows with fuel hold five times the cost, so a
    // second payment would be possible and would show in the count.
    struct Row {
        const char* what;
        int wins, fuel, mission;
        bool newRankOpen, collectOpen;
        bool started, deckOpened, mapOpen;
    } rows[] = {
        {"no fuel", 0, 0, 1, false, false, false, false, true},
        {"fuel", 0, 5 * cost, 1, false, false, true, false, false},
        {"new rank showing", 0, 5 * cost, 1, true, false, false, false, true},
        {"rewards being collected", 0, 5 * cost, 1, false, true, false, false, true},
        {"deck for mission 6", 5, 5 * cost, 6, false, false, false, true, false},
        {"replay mission 3", 5, 5 * cost, 3, false, false, true, false, false},
    };
    RegisterRewardWindowTemplates();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The rows share one store and one director, so everything a start changes is set back
        // first. Otherwise the mission or level left by one row could satisfy the checks of the
        // next.
        store->SetWins(0, r.wins);
        store->SetFuelCount(r.fuel);
        store->SetData("PlayingLevel", 0);
        director->UnloadMission();
        director->currentMission = -1;
        // Holds whichever extra window the row opens, so it can be destroyed at the end of the
        // row; no row opens both.
        GameObject* rank = nullptr;
        if (r.newRankOpen) rank = ui->ShowNewRankWindow(99)->gameObject();
        if (r.collectOpen) rank = ui->ShowCollectRewardsWindow(Data::OrderedMap<int, int>{}, {})->gameObject();
        MissionsWindowCtrl* map = Open();
        ASSERT_NE(map, nullptr);
        ASSERT_TRUE(map->OnClickMissionItem(r.mission));
        // Opened counts windows from this mark on, so a deck opened by an earlier row does not
        // count here.
        MarkLog();
        // A successful start may destroy the map, and the plain pointer would then dangle. The Ref
        // turns empty instead, and the later checks go through it.
        Ref<MissionsWindowCtrl> alive(map);
        map->OnClickBattleButton();
        // A second press while the map is still there stands for a double click: it must not take
        // fuel twice.
        if (alive) map->OnClickBattleButton();
        Step(2);
        EXPECT_EQ(director->currentMission == r.mission, r.started);
        // Fuel is taken when a mission starts. Opening the deck for mission 6 leaves the count
        // untouched.
        EXPECT_EQ(store->fuelCount(), r.started ? r.fuel - cost : r.fuel);
        EXPECT_EQ(Opened("DeckWindow"), r.deckOpened ? 1 : 0);
        EXPECT_EQ(alive && alive->IsActive(), r.mapOpen);
        // The level is recorded both when a mission starts and when the deck opens for it, while a
        // refused press leaves the 0 written above.
        EXPECT_EQ(store->GetDataInt("PlayingLevel", 0), r.started || r.deckOpened ? r.mission : 0);
        if (rank) Destroy(rank);
        if (alive && alive->IsActive()) alive->Close();
        // Gives whatever this row started or closed time to finish before the next row resets the
        // state.
        StepSeconds(6);
    }
}

TEST_F(MissionsMapTest, ThePlainStartDropsTheShieldAndTheAdButtonsPayOnlyForAFinishedAd) {
    const auto env = BuildConfig::env;
    BuildConfig::env = Data::ENVIRONMENT::DEVELOPMENT;  // the game's own ad window stands in
    RegisterRewardWindowTemplates();
    GameObject::Create("Ads")->AddComponent<AdController>();
    // Finds the button by name and presses it, so the wiring from button to handler is tested too,
    // unlike a direct call to the handler. A failed assertion leaves this lambda but not the test.
    auto press = [](GameObject* root, const std::string& name) {
        GameObject* button = root ? root->FindDeep(name) : nullptr;
        ASSERT_NE(button, nullptr) << name;
        button->GetComponent<Button>()->Press();
    };
    // Clears the current mission first, so a currentMission of 1 afterwards can only come from
    // this press.
    auto start = [&](const char* button) {
        director->UnloadMission();
        director->currentMission = -1;
        MissionsWindowCtrl* map = Open();
        EXPECT_TRUE(map && map->OnClickMissionItem(1));
        if (map) press(map->gameObject(), button);
        Step(2);
        return map;
    };
    store->SetWins(0, 0);
    store->SetFuelCount(10 * items->missionCost);
    // Set to 1 beforehand so that the plain start has something to clear; a value already at 0
    // would prove nothing.
    store->SetData("ShieldDamage", 1);
    start("BattleButton");
    EXPECT_EQ(store->GetDataInt("ShieldDamage", -1), 0);
    EXPECT_EQ(director->currentMission, 1);
    StepSeconds(6);

    Ref<MissionsWindowCtrl> map(start("ShieldButton"));
    GameObject* ad = GameObject::FindByName("adWindow");
    ASSERT_NE(ad, nullptr);
    press(ad, "CloseButton");  // closed early: no shield, no start
    Step(2);
    EXPECT_EQ(store->GetDataInt("ShieldDamage", -1), 0);
    EXPECT_EQ(director->currentMission, -1);
    // The same map must survive the ad that was closed early, because the second attempt presses
    // the button on it again.
    ASSERT_TRUE(map && map->IsActive());
    press(map->gameObject(), "ShieldButton");
    press(GameObject::FindByName("adWindow"), "FinishButton");
    Step(2);
    EXPECT_EQ(store->GetDataInt("ShieldDamage", -1), 1);
    EXPECT_EQ(director->currentMission, 1);
    StepSeconds(6);

    const int coins = store->coinCount();
    map = Ref<MissionsWindowCtrl>(Open());
    ASSERT_TRUE(map);
    press(map->gameObject(), "WatchButton");
    press(GameObject::FindByName("adWindow"), "FinishButton");
    EXPECT_EQ(store->coinCount(), coins + kCoinsForAd);
    map->Close();
    Step(30);
    // The hooks are static and outlive this test's AdController object, so they are emptied before
    // the next test.
    AdController::hooks = {};
    BuildConfig::env = env;
}

TEST_F(MissionsMapTest, TheTimedMapLockHoldsTheNextMissionAndUnlocksTheMapItLocked) {
    // The lock is looked up in the content instead of being fixed here, and the last match wins.
    // The id must be 2 or more, so that there is an earlier map to page back to, and the offer
    // must last over ten seconds, so that it does not run out during the steps below.
    const Data::ShopItemData* lock = nullptr;
    for (int id : items->GetMarketItem(350)->GetItems())
        if (const Data::ShopItemData* item = items->GetShopItem(id);
            item && std::atoi(item->id.c_str()) >= 2 && item->offerTime > 10)
            lock = item;
    ASSERT_NE(lock, nullptr) << "a timed map lock in the content";
    const int map = std::atoi(lock->id.c_str());
    // Wins that finish every map before the locked one. For map 3 that is 2 x 8 = 16 wins, so
    // mission 17 is next, on page index 2.
    store->SetWins(0, (map - 1) * 8);
    store->SetFuelCount(10 * items->missionCost);
    MissionsWindowCtrl* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->currentPage, map - 1);
    EXPECT_TRUE(window->mapLocked);
    EXPECT_TRUE(window->MapLockedPanel->activeSelf());
    EXPECT_EQ(window->selectedMission, (map - 1) * 8 + 1);
    // Its count-down counts the seconds left, in real time.
    const int left = MissionsWindowCtrl::LockSeconds(map);
    Step();
    EXPECT_EQ(window->MapLockedTimer->TimerText->text, CountDownTimerCtrl::Format(left, false, false));
    StepSeconds(2);
    // Two seconds of stepping must take exactly two from the starting value, in the same text
    // format.
    EXPECT_EQ(window->MapLockedTimer->TimerText->text, CountDownTimerCtrl::Format(left - 2, false, false));
    window->OnClickBattleButton();
    EXPECT_TRUE(window->IsActive()) << "the locked map's first mission waits";
    // Rendering again (paging away and back) keeps one timer for the locked map.
    window->OnClickPreviousButton();
    window->OnClickNextButton();
    EXPECT_TRUE(window->mapUnlockTimerPending());
    // From another page the locked mission still cannot start, and no timer runs there.
    window->OnClickPreviousButton();
    EXPECT_FALSE(window->mapUnlockTimerPending());
    window->OnClickBattleButton();
    EXPECT_TRUE(window->IsActive());
    window->OnClickNextButton();
    EXPECT_TRUE(window->mapUnlockTimerPending());
    // Moves the test clock one second past the offer time in one jump, without playing the frames
    // in between.
    clock->Advance(std::chrono::seconds(int(lock->offerTime) + 1));
    StepSeconds(1);
    // The map is opened anew and the pointer replaced before the lock is checked, so the check
    // does not depend on what became of the earlier window.
    window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->mapLocked) << "its stopwatch has passed the offer time";
}

}  // namespace

namespace {

// Returns an empty string when the image or its sprite is missing, so absent art fails the
// comparison and does not crash the test.
std::string ArtOf(MissionsWindowCtrl* map) {
    return map->MapImage && map->MapImage->sprite ? map->MapImage->sprite->name : std::string();
}

// Each page shows its own location's painted map: a Somme page shown right
// after the D-Day offer still shows the Somme, and the offer the map it offers.
TEST_F(MissionsMapTest, EachPageShowsTheMapOfItsLocation) {
    // The Somme is unlocked in each row, so its first page is 16 with D-Day open and 13 with D-Day
    // locked, directly behind the offer on page 12.
    struct Row {
        bool dDayLocked;
        int page;
        const char* art;
    } rows[] = {
        {false, 0, "map_location_1"}, {false, 11, "map_location_1"}, {false, 12, "map_dday"},
        {false, 16, "map_somme"},     {true, 12, "map_dday"},        {true, 13, "map_somme"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.page) + (r.dDayLocked ? " with D-Day locked" : ""));
        // The second argument means unlocked, the opposite of the row's field, hence the negation.
        store->UnlockLocation(Data::LocationIDs::DDAY, !r.dDayLocked);
        store->UnlockLocation(Data::LocationIDs::SOMME, true);
        MissionsWindowCtrl* map = Open();
        ASSERT_NE(map, nullptr);
        // Jumps straight to the page, so its art cannot come from having paged through the ones
        // before it.
        map->RenderCampaign(r.page);
        EXPECT_EQ(ArtOf(map), r.art);
        map->Close();
        Step(30);
    }
}

// The development finish credits every mission from the next one up to the
// selected one and opens the map again; in production it does nothing.
TEST_F(MissionsMapTest, TheDevelopmentFinishCreditsTheMissionsUpToTheSelectedOne) {
    const auto env = BuildConfig::env;
    for (bool development : {false, true}) {
        SCOPED_TRACE(development ? "development" : "production");
        BuildConfig::env = development ? Data::ENVIRONMENT::DEVELOPMENT : Data::ENVIRONMENT::PRODUCTION;
        store->SetWins(0, 0);
        MissionsWindowCtrl* map = Open();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->FinishButton->activeSelf(), development);
        director->currentMissionType = Data::MissionType::CAMPAIGN;
        // Written directly, because a click on mission 3 would be refused for a player without
        // wins. The development finish then has to credit missions 1, 2 and 3.
        map->selectedMission = 3;
        // Placed after the first Open, so that just a map opened by the finish button is counted.
        MarkLog();
        map->OnClickFinishButton();
        Step(30);
        EXPECT_EQ(store->GetWins(0), development ? 3 : 0);
        EXPECT_EQ(Opened("MissionsWindow"), development ? 1 : 0);
        // Uses the current instance instead of `map`, since in development the finish has opened
        // the map again and the old pointer may be gone.
        if (MissionsWindowCtrl::instance) MissionsWindowCtrl::instance->Close();
        Step(30);
    }
    BuildConfig::env = env;
}

TEST_F(MissionsMapTest, MissionTypeTabsAndCampaignSets) {
    MissionsWindowCtrl* map = Open();
    ASSERT_NE(map, nullptr);
    // The strip is created on its own, not under the map, so the tab has to reach the open window
    // and the director by itself.
    GameObject* strip = GameObject::Create("Tabs");
    auto* tabs = strip->AddComponent<MissionTypeTabComponentCtrl>();
    tabs->SelectTab(int(Data::MissionType::BOSSES));
    EXPECT_EQ(map->selectedMissionType, Data::MissionType::BOSSES);
    EXPECT_EQ(director->currentMissionType, Data::MissionType::BOSSES);

    // A set of ten missions: markers for s x 10 + 1..s x 10 + 10; a pack set: its shop entry alone.
    store->SetWins(0, 22);
    RegisterShopWindowTemplates();
    GameObject* entry = Templates::Instantiate("CampaignSetItem", map->gameObject());
    auto* set = entry ? entry->GetComponent<CampaignSetItemCtrl>() : nullptr;
    ASSERT_NE(set, nullptr);
    CampaignSetItemOptions record;
    // Set 2 covers missions 2 x 10 + 1 = 21 to 30. With 22 wins, markers 0 and 1 (missions 21 and
    // 22) are finished, and marker 2 (mission 23) is not.
    record.id = 2;
    set->SetData(record);
    ASSERT_EQ(set->markers.size(), 10u);
    EXPECT_EQ(set->markers.front()->mission, 21);
    EXPECT_EQ(set->markers.back()->mission, 30);
    EXPECT_EQ(set->markers[2]->FlagFinished->activeSelf(), false) << "mission 23 is not won yet";
    EXPECT_EQ(set->markers[1]->FlagFinished->activeSelf(), true);
    EXPECT_TRUE(set->DataList->activeSelf());
    record.id = CampaignSetItemCtrl::kColdwarSet;
    // The same item is filled a second time, so the ten markers of the previous set must be
    // removed and their list hidden.
    set->SetData(record);
    EXPECT_TRUE(set->markers.empty());
    EXPECT_FALSE(set->DataList->activeSelf());
    ASSERT_TRUE(set->ColdwarPackItem);
    EXPECT_TRUE(set->ColdwarPackItem->activeSelf());
    // The other pack's entry may be missing or just inactive; either way it must not be showing.
    EXPECT_FALSE(set->IntenseWWPackItem && set->IntenseWWPackItem->activeSelf());
}

}  // namespace

namespace {

// The player store's calls reach the open map: a location bought while its
// offer page shows turns the page into its missions; ads removed redraw it.
TEST_F(MissionsMapTest, TheOpenMapFollowsTheStore) {
    MissionsWindowCtrl* window = Open();
    ASSERT_NE(window, nullptr);
    // A copy of the layout from before the purchase, kept to compare page counts once D-Day is
    // unlocked.
    const MissionPages locked = window->Pages();
    // Stays at -1 if no D-Day offer page is found, which the assertion after the loop catches. The
    // loop ends at the first match.
    int offer = -1;
    for (int p = 0; p <= locked.LastPage() && offer < 0; ++p)
        if (locked.KindOf(p) == Kind::DDayOffer) offer = p;
    ASSERT_GE(offer, 0);
    window->RenderCampaign(offer);
    EXPECT_TRUE(window->DDayUnlockPanel->activeSelf());
    EXPECT_TRUE(window->campaignItems().empty());
    EXPECT_EQ(window->_GetTotalPageCount(), locked.Count());
    // The test draws nothing itself after this call, so the changes checked below come from the
    // store reaching the open window. The page number stays the same while its content turns from
    // the offer into missions.
    store->UnlockDDay();
    EXPECT_EQ(window->currentPage, offer);
    EXPECT_FALSE(window->DDayUnlockPanel->activeSelf());
    EXPECT_EQ(window->Pages().KindOf(offer), Kind::Missions);
    EXPECT_FALSE(window->campaignItems().empty());
    EXPECT_EQ(window->_GetTotalPageCount(), locked.Count() + locked.dDayPages());
    // A refresh of the menus draws the map again on the next mission's page
    // of the location played last (the one just unlocked).
    window->RenderCampaign(0);
    // The map was put on page 0 just before, so a redraw that merely kept the current page would
    // not meet the expectation below.
    store->RemovePopupAds();
    EXPECT_EQ(window->currentPage,
              window->Pages().MissionToPage(MissionsWindowCtrl::Wins(Data::LocationType::DDAY) + 1));
    // A closed map is left alone.
    window->Close();
    Step();
    // No check follows: the call just has to return without touching the window that was closed
    // and given a frame to go away.
    store->UnlockSomme();
}

}  // namespace
