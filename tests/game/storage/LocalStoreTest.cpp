/*
 * Exercises the player store against an in-memory settings table, the small catalog and a manual
 * clock. Some tests call Load first to get first-start values; others skip it, or write raw
 * settings beforehand, to see how missing, marked or malformed keys are handled. Checks go through
 * the getters and often to the table as well, because some reads write their default back. The
 * fixture's counter tells which writes ask for a save.
 */
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "StoreFixture.h"
#include "game/storage/UnitRules.h"

namespace {

using Value = std::variant<int, std::string>;

// Checks the stored type before the value, so a number kept as text is reported as a type error.
// The ASSERT macros leave just this helper, not the calling test, so the caller goes on to its
// next key.
void ExpectStored(const engine::Settings& settings, const std::string& key, const Value& expected) {
    if (const int* i = std::get_if<int>(&expected)) {
        ASSERT_EQ(settings.TypeOf(key), engine::SettingType::Int) << key;
        EXPECT_EQ(settings.GetInt(key), *i) << key;
    } else {
        ASSERT_EQ(settings.TypeOf(key), engine::SettingType::String) << key;
        EXPECT_EQ(settings.GetString(key), std::get<std::string>(expected)) << key;
    }
}

}  // namespace

TEST_F(StoreTest, FirstLoadOnAnEmptyStore) {
    Load();
    // The wins come from the catalog's first missions less one: 1, 81 and 161 give 0, 80 and 160.
    // The deck walks the unit list in order, passing over 68, 252 and the locked 297, and is full
    // at 264, before the air units get a turn.
    const std::vector<std::pair<std::string, Value>> expected = {
        {"nickname", std::string("Player")},
        {"xp", 0},
        {"cash_count", 5},
        {"coin_count", 100},
        {"fuel_count", 20},
        {"booster_649", 3},
        {"booster_650", 3},
        {"booster_651", 3},
        {"campaign_wins", 0},
        {"dday_wins", 80},
        {"somme_wins", 160},
        {"selected_location", 445},
        // Hired without a cost, unlocked, gas mask left out, unit 252 (hire cost) refused;
        // the sixth accepted unit fills the deck.
        {"troops", std::string("56,58,57,59,60,264")},
    };
    for (const auto& [key, value] : expected) ExpectStored(settings, key, value);
    // The first start hands out three of the boosters 649 to 651; for 106 it does not even write a
    // 0.
    EXPECT_FALSE(settings.HasKey("booster_106"));
    EXPECT_EQ(store->currentRank(), 1);
    EXPECT_TRUE(store->isSoundEffectsOn());
    EXPECT_TRUE(store->isMusicOn());
    EXPECT_TRUE(store->isSkinColorsUnlocked);
    EXPECT_FALSE(store->popAdsRemoved);
    EXPECT_EQ(store->GetDeck(), (std::vector<int>{56, 58, 57, 59, 60, 264}));
    EXPECT_EQ(changeRequests, 0);
    EXPECT_FALSE(store->isLoadingUser);
}

TEST_F(StoreTest, LoadKeepsStoredProgress) {
    settings.SetString("nickname", "Ann");
    settings.SetInt("xp", 150);
    settings.SetInt("coin_count", 7);
    // A stored 0 is a real value, not a missing one: a player who used up this booster must not
    // get the first-start 3 again. The two 0 flags below follow the same rule, although both
    // default to on.
    settings.SetInt("booster_649", 0);
    settings.SetInt("dday_wins", 90);
    settings.SetInt("is_music_on", 0);
    settings.SetInt("is_skincolors_unlocked", 0);
    settings.SetInt("pillbox_unlocked", 1);
    Load();
    EXPECT_EQ(store->nickname(), "Ann");
    EXPECT_EQ(store->xp(), 150);
    // 150 xp lies between the catalog's thresholds of 100 and 300, hence rank 2.
    EXPECT_EQ(store->currentRank(), 2);
    EXPECT_EQ(store->coinCount(), 7);
    EXPECT_EQ(store->GetBoosterCount(649), 0);
    EXPECT_EQ(store->GetWins(1), 90);
    EXPECT_FALSE(store->isMusicOn());
    EXPECT_FALSE(store->isSkinColorsUnlocked);
    EXPECT_TRUE(store->isPillboxUnlocked);
}

TEST_F(StoreTest, NoChangeRequestWhileLoadingOrResetting) {
    // The second callback runs inside the load, while isLoadingUser is still set. Its writes reach
    // the store, as the 999 coins show, but ask for no save.
    store->LoadUserData(nullptr, [this] {
        EXPECT_TRUE(store->isLoadingUser);
        store->SetCoinCount(999);
        store->SetBossLevel(226, 4);
    });
    EXPECT_EQ(changeRequests, 0);
    EXPECT_EQ(store->coinCount(), 999);

    // Shows that requests resume once loading is over, so the zero above is not just an
    // unconnected hook.
    store->SetCoinCount(5);
    EXPECT_EQ(changeRequests, 1);
    changeRequests = 0;
    store->ResetLocalStore();
    EXPECT_EQ(changeRequests, 0);
    EXPECT_FALSE(store->isLoadingUser);
    // The reset must lower the loading flag again, or this change would go unreported.
    store->SetNickname("Bo");
    EXPECT_EQ(changeRequests, 1);
    // Writes the cloud document does not carry send none.
    store->MarkTutorialAsPlayed(3);
    store->SelectSkin(2);
    store->SetIsMusicOn(false);
    EXPECT_EQ(changeRequests, 1);
}

TEST_F(StoreTest, SetterRulesForNegativeValuesAndTheMissingMark) {
    struct Case {
        const char* what;
        std::function<void(engine::Settings&)> before;
        std::function<void(LocalStore&)> act;
        std::string key;
        int stored;
    };
    // Negative amounts depend on what is stored. Over a real value they become 0, as with cash 10
    // set to -5. Over a missing key or the -1 mark they are written unchanged, giving -5 for cash
    // and -1 for coins. Experience becomes 0 even when its key is missing.
    const std::vector<Case> cases = {
        {"xp below 0", {}, [](LocalStore& s) { s.SetXp(-3); }, "xp", 0},
        {"cash below 0 over a value", [](engine::Settings& st) { st.SetInt("cash_count", 10); },
         [](LocalStore& s) { s.SetCashCount(-5); }, "cash_count", 0},
        {"cash below 0 while missing", {}, [](LocalStore& s) { s.SetCashCount(-5); }, "cash_count", -5},
        {"coins -1 over the missing mark", [](engine::Settings& st) { st.SetInt("coin_count", -1); },
         [](LocalStore& s) { s.SetCoinCount(-1); }, "coin_count", -1},
        {"fuel below 0 over a value", [](engine::Settings& st) { st.SetInt("fuel_count", 3); },
         [](LocalStore& s) { s.SetFuelCount(-2); }, "fuel_count", 0},
        {"booster used at 0", {}, [](LocalStore& s) { s.UseBooster(106); }, "booster_106", 0},
        {"booster level read stores 0",
         {},
         [](LocalStore& s) { EXPECT_EQ(s.GetBoosterLevel(107), 0); },
         "booster_level_107",
         0},
        {"item level read stores 0", {}, [](LocalStore& s) { EXPECT_EQ(s.GetItemLevel(56), 0); }, "item_level_56", 0},
        {"boss level read stores 1", {}, [](LocalStore& s) { EXPECT_EQ(s.GetBossLevel(226), 1); }, "boss_level_226", 1},
        {"booster added", [](engine::Settings& st) { st.SetInt("booster_108", 2); },
         [](LocalStore& s) { s.AddBoosterCount(108, 3); }, "booster_108", 5},
    };
    for (const auto& c : cases) {
        // The same store serves all rows, so the table is emptied to keep one row's keys from
        // deciding the next. Load is not called, so a key is absent unless the row's setup writes
        // it.
        settings.DeleteAll();
        if (c.before) c.before(settings);
        c.act(*store);
        // The odd fallback tells a missing key from a stored 0, which is how the rows named "read
        // stores" prove that the getter wrote its default.
        EXPECT_EQ(settings.GetInt(c.key, 12345), c.stored) << c.what;
    }
}

TEST_F(StoreTest, DefaultsOfMissingAndMarkedKeys) {
    EXPECT_EQ(store->GetSelectedTruck(), 259);
    store->SelectTruck(263);
    EXPECT_EQ(store->GetSelectedTruck(), 263);
    store->ResetAllTruckData();
    // The reset writes the -1 mark and does not delete the key; the getter treats both alike and
    // falls back to truck 259.
    EXPECT_EQ(settings.GetInt("truck_id"), -1);
    EXPECT_EQ(store->GetSelectedTruck(), 259);
    EXPECT_EQ(store->GetSelectedLanguageIndex(), -1);
    // A flag read gives its default for a missing key, -1 or a text.
    settings.SetInt("a", -1);
    settings.SetString("b", "1");
    EXPECT_TRUE(store->GetDataBool("a", true));
    EXPECT_TRUE(store->GetDataBool("b", true));
    EXPECT_FALSE(store->GetDataBool("missing", false));
    // The seven-day flag and the reward date share a key; the other type reads as missing.
    store->SetRewardCollected(800, Now());
    EXPECT_FALSE(store->IsDailyRewardCollected(800));
    store->SetDailyRewardCollected(800);
    EXPECT_TRUE(store->IsDailyRewardCollected(800));
    // Reward 800 has a period of 86400 seconds in the catalog, so the date given back lies ten
    // seconds short of a full period ago.
    EXPECT_EQ(store->GetLastCollectedTimeOfReward(800).ticks(),
              Now().AddSeconds(-86400 + 10).ticks());  // a row flag reads as a date never stored
}

TEST_F(StoreTest, DeckParsingAndRefusals) {
    Load();
    settings.SetString("troops", "58,999,56,56");
    EXPECT_EQ(store->GetDeck(), (std::vector<int>{56, 58}));  // list order; unknown and repeated ids drop out
    engine::Log::SetEcho(false);
    // Blanks around a number are accepted, while "x" and the empty last entry are dropped. 57
    // comes first because the ground list is walked before the air list that holds 141.
    settings.SetString("troops", "x,141, 57 ,");
    EXPECT_EQ(store->GetDeck(), (std::vector<int>{57, 141}));
    engine::Log::SetEcho(true);

    // Five units leave one slot free, so the refusals below have their own reasons and are not
    // caused by a full deck. 141 then takes the last slot, which is what stops 647.
    settings.SetString("troops", "56,58,57,59,60");
    EXPECT_FALSE(store->AddToDeck(252)) << "hire cost, not hired";
    EXPECT_FALSE(store->AddToDeck(297)) << "locked";
    EXPECT_FALSE(store->AddToDeck(56)) << "already in the deck";
    EXPECT_FALSE(store->AddToDeck(12345)) << "no such unit";
    EXPECT_TRUE(store->AddToDeck(141));
    EXPECT_FALSE(store->AddToDeck(647)) << "seventh unit";
    // The text keeps the order of adding, with the new unit at the end; GetDeck is what sorts by
    // catalog order.
    EXPECT_EQ(settings.GetString("troops"), "56,58,57,59,60,141");

    EXPECT_FALSE(store->RemoveFromDeck(647));
    EXPECT_TRUE(store->RemoveFromDeck(58));
    // Works because removing 58 has just freed a slot. 252 is listed before 141 since ground units
    // come first.
    store->HireTroop(252, true);  // hiring adds to the deck
    EXPECT_EQ(store->GetDeck(), (std::vector<int>{56, 57, 59, 60, 252, 141}));
}

TEST_F(StoreTest, UnlocksAndPurchases) {
    Load();
    EXPECT_TRUE(UnitRules::IsItemLocked(*store, 297));
    // Beyond raising the flag, this purchase hires the unit it unlocks, so 297 needs no separate
    // HireTroop.
    store->FinishAchievement(310);
    EXPECT_TRUE(store->isPillboxUnlocked);
    EXPECT_FALSE(UnitRules::IsItemLocked(*store, 297));
    EXPECT_TRUE(store->IsTroopHired(297));

    store->FinishAchievement(691);
    EXPECT_TRUE(store->IsLocationUnlocked(448));
    EXPECT_FALSE(store->IsLocationUnlocked(449));
    EXPECT_TRUE(store->IsLocationUnlocked(445));
    // The unlock also moves the last played location to type 1, the type of location 448.
    EXPECT_EQ(settings.GetInt("last_played_location_type"), 1);
    store->FinishAchievement(345);
    EXPECT_EQ(settings.GetInt("dday_event_unlocked"), 1);

    const std::string before = store->GetUserData().dump();
    changeRequests = 0;
    // An id the store does not handle must change nothing: the document stays the same text and no
    // save is requested.
    store->FinishAchievement(500);
    EXPECT_EQ(store->GetUserData().dump(), before);
    EXPECT_EQ(changeRequests, 0);
}

TEST_F(StoreTest, ResetKeepsPurchasesAndRestoresFirstStartWins) {
    Load();
    store->UnlockPillBox();
    store->UnlockDDay();
    store->RemovePopupAds();
    store->SetXp(500);
    store->SetWins(0, 12);
    store->SetWins(1, 95);
    store->SetBossLevel(226, 3);
    store->SetItemLevel(56, 4);
    store->SetBoosterCount(649, 9);
    store->SetMapUnlocked(2, true);
    store->MarkTutorialAsPlayed(7);
    settings.SetInt("rated_app", 1);

    store->ResetLocalStore();
    EXPECT_EQ(store->xp(), 0);
    EXPECT_EQ(store->fuelCount(), 20);
    EXPECT_EQ(store->coinCount(), 100);
    EXPECT_EQ(store->GetWins(0), 0);
    EXPECT_EQ(store->GetWins(1), 80) << "the same as a first start, not 0";
    EXPECT_EQ(store->GetWins(2), 160);
    EXPECT_FALSE(store->isDDayUnlocked);
    EXPECT_FALSE(store->popAdsRemoved);
    EXPECT_EQ(store->GetBossLevel(226), 1);
    EXPECT_EQ(store->GetItemLevel(56), 0);
    // A reset is not a full first start: the boosters go to 0, where a new player gets 3 of this
    // one.
    EXPECT_EQ(store->GetBoosterCount(649), 0);
    EXPECT_FALSE(store->IsMapUnlocked(2));
    EXPECT_EQ(settings.GetInt("rated_app"), 0);
    EXPECT_EQ(settings.GetInt("dday_event_unlocked"), 0);
    // Left as they were: a bought unit stays unlocked and hired, tutorials stay played.
    EXPECT_TRUE(store->isPillboxUnlocked);
    EXPECT_TRUE(store->IsTroopHired(297));
    EXPECT_TRUE(store->IsTutorialPlayed(7));
    // The deck is chosen again by the first-start rules, but 297 is now unlocked and comes before
    // 264 in the unit list, so it takes the sixth slot.
    EXPECT_EQ(store->GetDeck(), (std::vector<int>{56, 58, 57, 59, 60, 297}));
}

TEST_F(StoreTest, FuelClockCountsWallClockTime) {
    // Never started: a full tank of production (20 x 300 s, the time truncated).
    EXPECT_EQ(store->GetFuelProductionTime(), 6000);
    // The first read stores a start time as a side effect: 6000 seconds are 1 h 40 min, and 11:00
    // less that is 09:20. Later reads count from this text, so one second on gives 6001.
    EXPECT_EQ(settings.GetString("fuel_production_start_time"), "2026-12-27T09:20:00Z");
    Advance(1);
    EXPECT_EQ(store->GetFuelProductionTime(), 6001);

    store->StartFuelProduction(30);
    EXPECT_EQ(store->GetFuelProductionTime(), 30);
    // The stored text is UTC, so a change of the device's time zone changes nothing.
    clock->SetOffset(std::chrono::hours(-7));
    EXPECT_EQ(store->GetFuelProductionTime(), 30);
}

TEST_F(StoreTest, FuelClockReadsOlderTextsAndRestartsOnBadOnes) {
    struct Case {
        const char* text;
        int elapsed;  // now is 11:00 UTC, 12:00 local
    };
    // Worked from 12:00 local: 11:50 is 600 seconds ago and 11:59:30 is 30. With the offset,
    // 12:00+02:00 is 10:00 UTC, an hour before 11:00 UTC, so 3600.
    const std::vector<Case> cases = {
        {"12/27/2026 11:50:00 AM", 600},      // older per-device form, local time
        {"27.12.2026 11:59:30", 30},          // another device's form
        {"2026-12-27T12:00:00+02:00", 3600},  // ISO with an offset
        {"not a date", 0},                    // restarts from now
        {"2026-12-27T11:10:00Z", 0},          // ahead of the clock (moved back): restarts
    };
    engine::Log::SetEcho(false);
    for (const auto& c : cases) {
        settings.SetString("fuel_production_start_time", c.text);
        EXPECT_EQ(store->GetFuelProductionTime(), c.elapsed) << c.text;
        Advance(10);
        // The second read proves that a restart is stored. If a bad or future text stayed in
        // place, the clock would restart on each read and give 0 here, not 10.
        EXPECT_EQ(store->GetFuelProductionTime(), c.elapsed + 10) << c.text << ": production goes on";
        // Puts the clock back, since the texts are fixed and the next row counts from 11:00 UTC
        // again.
        Advance(-10);
    }
    engine::Log::SetEcho(true);
}
