/*
 * Checks the JSON document that carries a player's progress between devices, from the store to
 * text and back into a store. The tests change the store through its setters, take a document with
 * GetUserData, alter it where needed and hand it to SetUserData, whose result tells whether it was
 * accepted. Outcomes are read through the store's getters, through a second document or straight
 * from the settings table. The fixture's save-request counter shows whether an import touched the
 * store. The last test stands apart: it covers an account link posted through a hook.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "StoreFixture.h"

namespace {

using Json = nlohmann::ordered_json;

// Loads the store before the test body runs, so these tests begin from a first start: deck
// 56,58,57,59,60,264, 100 coins, 5 cash and 20 fuel.
class CloudDocumentTest : public StoreTest {
public:
    void SetUp() override {
        // The base class builds the store that Load works on, so it has to run first.
        StoreTest::SetUp();
        Load();
    }
    // Some progress on top of a first start.
    void Play() {
        store->SetNickname("Ann");
        store->SetXp(150);
        store->SetCoinCount(500);
        store->SetCashCount(300);
        store->SetTutorialTooltipPlayed("units_button");
        // Counted back from the manual clock: 11:00:00 UTC less 60 seconds gives the 10:59:00Z
        // expected in the document.
        store->StartFuelProduction(60);
        store->SetWins(0, 12);
        store->SetBossLevel(248, 3);
        store->SetItemLevel(58, 2);
        store->SetItemLevel(263, 1);
        // The deck already holds six units here, so 252 is hired without joining it. Removing 57
        // afterwards leaves the five units 56,58,59,60,264; with the two calls swapped, 252 would
        // take the free slot.
        store->HireTroop(252, true);
        store->RemoveFromDeck(57);
        store->SetBoosterCount(106, 4);
        store->SetBoosterLevel(106, 2);
        store->SetMapUnlocked(3, true);
        store->RemovePopupAds();
        store->UnlockDDay();
        store->SetRewardCollected(820, Now());
        // Written to the settings table directly, not through a store setter; the document still
        // reports it as 1.
        settings.SetInt("youtube_subscribed", 1);
    }
};

// Returns the names in document order. This can check the writer's order because Json is
// ordered_json, which keeps insertion order; the library's default json type sorts its keys and
// would hide a moved field.
std::vector<std::string> Keys(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) keys.push_back(key);
    return keys;
}

}  // namespace

TEST_F(CloudDocumentTest, FieldsInTheirFixedOrder) {
    Json doc = store->GetUserData();
    EXPECT_FALSE(doc.contains("fuel_production_start_time")) << "not before fuel production started";
    EXPECT_EQ(doc["xp"], 0);
    EXPECT_EQ(doc["is_skincolors_unlocked"], true);
    EXPECT_EQ(doc["troops_data"]["deck"], "56,58,57,59,60,264");

    Play();
    doc = store->GetUserData();
    // Comparing the whole list catches an added or missing field as well as a moved one.
    EXPECT_EQ(Keys(doc), (std::vector<std::string>{"tutorial_tooltips",
                                                   "nickname",
                                                   "xp",
                                                   "fuel_count",
                                                   "fuel_production_start_time",
                                                   "cash_count",
                                                   "coin_count",
                                                   "is_skincolors_unlocked",
                                                   "daily_rewards",
                                                   "campaign_wins",
                                                   "dday_wins",
                                                   "somme_wins",
                                                   "boss_wins",
                                                   "truck",
                                                   "troops_data",
                                                   "boosters",
                                                   "map_unlocks",
                                                   "popupads_removed",
                                                   "dday_unlocked",
                                                   "somme_unlocked",
                                                   "preregister_done",
                                                   "facebook_subscribed",
                                                   "youtube_subscribed",
                                                   "instagram_subscribed"}));
    EXPECT_EQ(doc["tutorial_tooltips"].dump(), R"({"units_button":1})");
    EXPECT_EQ(doc["fuel_production_start_time"], "2026-12-27T10:59:00Z");
    // Play sets boss 248 alone; 226 still appears, with the level 1 that an unset boss reads as.
    EXPECT_EQ(doc["boss_wins"].dump(), R"({"boss_level_226":1,"boss_level_248":3})");
    EXPECT_EQ(doc["truck"].dump(), R"({"selected":259,"levels":{"item_level_259":0,"item_level_263":1}})");
    // The order is that of the catalog's unit list, not of the ids. Unit 68 is in that list too
    // but is not carried.
    EXPECT_EQ(Keys(doc["troops_data"]["hired_data"]),
              (std::vector<std::string>{"56", "58", "57", "59", "60", "252", "297", "264"}));
    EXPECT_EQ(doc["troops_data"]["hired_data"]["252"], 1);
    // A unit that is not hired travels as an explicit 0, not as a missing name.
    EXPECT_EQ(doc["troops_data"]["hired_data"]["297"], 0);
    EXPECT_EQ(Keys(doc["boosters"]).front(), "booster_106");
    EXPECT_EQ(doc["boosters"]["booster_level_106"], 2);
    // The ending of a page's key comes from the catalog's shop entry: page 902 has the text "3",
    // so unlocking page 3 sets map_unlocked_3.
    EXPECT_EQ(doc["map_unlocks"].dump(), R"({"map_unlocked_1":0,"map_unlocked_2":0,"map_unlocked_3":1})");
    EXPECT_EQ(doc["daily_rewards"]["daily_reward_820"], "2026-12-27T11:00:00Z");
    EXPECT_EQ(doc["daily_rewards"]["daily_reward_800"], "") << "row flags travel as empty texts";
    EXPECT_EQ(doc["popupads_removed"], 1);
    EXPECT_EQ(doc["youtube_subscribed"], 1);
}

TEST_F(CloudDocumentTest, RoundTripThroughTextRestoresProgress) {
    Play();
    store->SetDailyRewardCollected(800);
    const std::string text = store->GetUserData().dump();

    // Another device: a fresh install that takes the cloud copy.
    settings.DeleteAll();
    // Clearing the table does not clear what the old store object holds in its own fields, so a
    // new one is built and loaded as on a first start.
    MakeStore();
    Load();
    // Drops the requests counted during Play, so the check below sees those of the import.
    changeRequests = 0;
    ASSERT_TRUE(store->SetUserData(Json::parse(text)));
    EXPECT_GT(changeRequests, 0);

    Json after = store->GetUserData();
    Json before = Json::parse(text);
    // The seven-day row starts again; everything else carried comes back,
    // except the three fields the reader leaves alone.
    before["daily_rewards"]["daily_reward_800"] = "";
    // These are taken out of both sides because the fresh store writes its own values for them:
    // truck 263 has level 1 in the old document and 0 in the new one. The contains check makes
    // sure that the document did carry them.
    for (const char* unread : {"tutorial_tooltips", "truck", "is_skincolors_unlocked"}) {
        EXPECT_TRUE(before.contains(unread));
        before.erase(unread);
        after.erase(unread);
    }
    // Comparing the texts covers values, value types and field order in one step.
    EXPECT_EQ(after.dump(), before.dump());
    EXPECT_EQ(store->GetDeck(), (std::vector<int>{56, 58, 59, 60, 264}));
    EXPECT_TRUE(store->IsTroopHired(252));
    EXPECT_TRUE(store->popAdsRemoved);
    EXPECT_TRUE(store->isDDayUnlocked);
    EXPECT_FALSE(store->IsDailyRewardCollected(800));
}

TEST_F(CloudDocumentTest, ADocumentWithOnlyExperience) {
    store->SetCoinCount(500);
    store->SetCashCount(300);
    store->SetBoosterCount(650, 5);
    store->SetBossLevel(226, 4);
    store->SetMapUnlocked(1, true);
    store->SetWins(1, 95);
    // Absent fields fall into two groups, which is why so much is set first: amounts, boosters and
    // wins are overwritten with a default, while boss levels, map pages and the deck keep what the
    // device had.
    ASSERT_TRUE(store->SetUserData(Json::parse(R"({"xp": 50})")));
    EXPECT_EQ(store->xp(), 50);
    EXPECT_EQ(store->nickname(), "Player");
    // Fuel goes back to the catalog's starting amount of 20, but coins and cash drop to 0 and not
    // to their starting amounts of 100 and 5.
    EXPECT_EQ(store->fuelCount(), 20);
    EXPECT_EQ(store->coinCount(), 0);
    EXPECT_EQ(store->cashCount(), 0);
    EXPECT_EQ(store->GetBoosterCount(650), 0);
    // Location type 1 starts at mission 81 in the catalog, so its default is 81 - 1 = 80 and the
    // stored 95 is lost.
    EXPECT_EQ(store->GetWins(1), 80) << "a missing location takes its first-start value";
    EXPECT_TRUE(store->GetLastCollectedTimeOfReward(820).IsMinValue());
    // Not in the document: left as they were.
    EXPECT_EQ(store->GetBossLevel(226), 4);
    EXPECT_TRUE(store->IsMapUnlocked(1));
    EXPECT_EQ(store->GetDeck(), (std::vector<int>{56, 58, 57, 59, 60, 264}));
}

TEST_F(CloudDocumentTest, HiresFollowTheDocumentButBoughtUnitsStay) {
    store->UnlockPillBox();
    store->HireTroop(252, true);
    Json doc = store->GetUserData();
    // Both units are taken out of the document, so the different results below come from how they
    // were obtained: 252 by a hire, 297 through the pillbox unlock.
    doc["troops_data"]["hired_data"].erase("252");
    doc["troops_data"]["hired_data"].erase("297");
    doc["map_unlocks"]["map_unlocked_3"] = 1;
    doc["fuel_production_start_time"] = "12/27/2026 11:30:00 AM";  // an older device's text
    ASSERT_TRUE(store->SetUserData(doc));
    EXPECT_FALSE(store->IsTroopHired(252));
    EXPECT_TRUE(store->IsTroopHired(297)) << "the pillbox was bought on this device";
    EXPECT_TRUE(store->IsMapUnlocked(3));
    // The older text names no time zone and is read as local time, one hour ahead of UTC in the
    // fixture: 11:30 becomes 10:30Z. The import also rewrites it in the ISO form.
    EXPECT_EQ(settings.GetString("fuel_production_start_time"), "2026-12-27T10:30:00Z");
}

TEST_F(CloudDocumentTest, HostileDocumentsChangeNothing) {
    store->SetCoinCount(500);
    // The reference for the loop: after a refusal the store must still write exactly this text.
    const Json good = store->GetUserData();
    struct Case {
        const char* what;
        std::function<void(Json&)> spoil;
    };
    // The rows cover wrong types, ranges, lengths and nesting. 1e12 lies above the int range.
    // 18446744073709551615 is the largest unsigned 64-bit value, and narrowing it to a signed int
    // would give -1, the store's mark for a missing value. 2147483647 does fit an int, so refusing
    // it takes a limit on the level itself.
    const std::vector<Case> cases = {
        {"experience as text", [](Json& d) { d["xp"] = "5000"; }},
        {"experience with a fraction", [](Json& d) { d["xp"] = 50.5; }},
        {"huge coins", [](Json& d) { d["coin_count"] = 1e12; }},
        {"coins past 64 bits", [](Json& d) { d["coin_count"] = 18446744073709551615ull; }},
        {"coins far below 0", [](Json& d) { d["coin_count"] = -50; }},
        {"a flag of 2", [](Json& d) { d["popupads_removed"] = 2; }},
        {"a flag as true", [](Json& d) { d["dday_unlocked"] = true; }},
        {"a section as an array",
         [](Json& d) {
             // Json::array names the type outright; with a bare brace list the library decides
             // between array and object from the contents.
             d["boosters"] = Json::array({1, 2});
         }},
        {"a huge level", [](Json& d) { d["troops_data"]["levels"]["item_level_56"] = 2147483647; }},
        {"a long nickname", [](Json& d) { d["nickname"] = std::string(5000, 'a'); }},
        {"a nickname with a line break", [](Json& d) { d["nickname"] = "Ann\nBo"; }},
        {"a long deck", [](Json& d) { d["troops_data"]["deck"] = std::string(1000, '5'); }},
        {"a deck as a list", [](Json& d) { d["troops_data"]["deck"] = Json::array({56}); }},
        {"wins as text", [](Json& d) { d["dday_wins"] = "90"; }},
        {"not an object", [](Json& d) { d = Json::array(); }},
    };
    engine::Log::SetEcho(false);
    for (const auto& c : cases) {
        // A fresh copy for each row keeps one row's damage out of the next.
        Json doc = good;
        doc["xp"] = 777;  // would change the store if anything were applied
        // Runs after the xp change, so in most rows a valid new xp stands beside the bad value. A
        // reader that applied fields while still checking them would leave 777 behind and fail the
        // comparison.
        c.spoil(doc);
        changeRequests = 0;
        EXPECT_FALSE(store->SetUserData(doc)) << c.what;
        EXPECT_EQ(changeRequests, 0) << c.what;
        EXPECT_EQ(store->GetUserData().dump(), good.dump()) << c.what;
    }
    engine::Log::SetEcho(true);
    EXPECT_EQ(store->xp(), 0);
    // Reads the table itself, past anything the store object may hold.
    EXPECT_EQ(settings.GetInt("coin_count"), 500);
}

// A document from a newer version (fields added, ids since removed) imports
// what this version knows; the names it does not know write nothing.
TEST_F(CloudDocumentTest, ANewerDocumentImportsWhatItKnows) {
    store->SetNickname("Ann");
    Json doc = store->GetUserData();
    doc["xp"] = 777;
    doc["session"] = 1;
    // This name and the "xp" under daily_rewards below are real settings keys placed in sections
    // where they do not belong. A reader that stored section entries under their own names would
    // turn the nickname into 1 and xp into an empty text.
    doc["boosters"]["nickname"] = 1;
    doc["boosters"]["booster_999"] = 1;
    // A known id next to the unknown ones shows that the rest of the section is still imported.
    doc["boosters"]["booster_106"] = 3;
    doc["boss_wins"]["boss_level_1"] = 2;
    doc["map_unlocks"]["map_unlocked_9"] = 1;
    doc["troops_data"]["hired_data"]["68"] = 1;
    doc["daily_rewards"]["xp"] = "";
    doc["tutorial_tooltips"]["a_later_tooltip"] = 1;
    engine::Log::SetEcho(false);
    ASSERT_TRUE(store->SetUserData(doc));
    engine::Log::SetEcho(true);
    EXPECT_EQ(store->xp(), 777);
    EXPECT_EQ(store->GetBoosterCount(106), 3);
    EXPECT_EQ(store->nickname(), "Ann");
    EXPECT_EQ(settings.GetString("nickname"), "Ann");
    for (const char* key : {"session", "booster_999", "boss_level_1", "map_unlocked_9", "68"})
        EXPECT_FALSE(settings.HasKey(key)) << key;
    // The type is checked as well as the value, since the stray "xp" entry carried a text.
    EXPECT_EQ(settings.TypeOf("xp"), engine::SettingType::Int);

    // A malformed value still refuses the whole document, unknown names or not.
    doc["xp"] = 5;
    // The new xp of 5 is valid by itself but must fall with the bad coin count, leaving the 777
    // from the first import.
    doc["coin_count"] = "lots";
    engine::Log::SetEcho(false);
    EXPECT_FALSE(store->SetUserData(doc));
    engine::Log::SetEcho(true);
    EXPECT_EQ(store->xp(), 777);
}

TEST_F(CloudDocumentTest, ADocumentWithoutANameGivesTheDefaultName) {
    store->SetNickname("Ann");
    Json doc = store->GetUserData();
    // A missing name is not read as "unchanged": the device's own "Ann" gives way to the default.
    doc.erase("nickname");
    ASSERT_TRUE(store->SetUserData(doc));
    EXPECT_EQ(store->nickname(), "Player");
}

TEST_F(CloudDocumentTest, LinkPostsTheAccountId) {
    std::string path, body;
    // The hook refers to two locals of this test, so it must not be called once the body has
    // returned. The strings are checked right after the link call, so the post has to happen
    // within it.
    store->hooks.apiPost = [&](const std::string& p, const Json& b) {
        path = p;
        body = b.dump();
    };
    store->LinkWithGooglePlayGames("g-123");
    EXPECT_EQ(path, "/user/link_gpg");
    EXPECT_EQ(body, R"({"gpg_uid":"g-123"})");
}
