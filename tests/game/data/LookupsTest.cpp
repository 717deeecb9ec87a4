// Lookups and derived queries of the configuration store.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "DataTestHelpers.h"
#include "game/data/Items.h"

using datatest::FakeProgress;
using datatest::Json;

namespace {

// The data is given as JSON text, which keeps the cases close to the form of the configuration;
// malformed text makes the parse throw.
Json Item(int id, const std::string& name, const std::string& data) {
    return Json{{"id", id}, {"name", name}, {"data", Json::parse(data)}};
}

// A store restored from an asset built in code.
struct Store {
    // Add fills this asset and Load hands it to the store, so all records have to be added before
    // Load is called.
    std::shared_ptr<AppConfig> config = std::make_shared<AppConfig>();
    Items items;
    // The store is given a pointer to this object, so changes a test makes after Load take effect
    // at the next query.
    FakeProgress progress;

    // Passes the data through the record's own SetData, so defaults and scaling apply as they do
    // for imported items: 100 coins in a mission's "r" end up as 180. The requires test leaves out
    // the name for record types that have no such field.
    template <class Record>
    void Add(std::vector<Record>& list, int id, const std::string& name, const std::string& data) {
        Record record;
        if constexpr (requires { record.name; }) record.name = name;
        record.SetData(Item(id, name, data));
        list.push_back(std::move(record));
    }
    // Missing mission files are harmless here, so every request is answered with nullopt. An
    // ASSERT that fails in this function leaves Load but not the calling test.
    void Load() {
        items.SetFileRequest([](const std::string&, Items::FileDone done) { done(std::nullopt); });
        ASSERT_TRUE(items.LoadConfigs(config, nullptr));
        items.SetPlayerProgress(&progress);
    }
};

}  // namespace

// The ids 1 to 4 differ from the mission numbers on purpose: the lookup by number goes through the
// record name, while GetMissionItemFromId compares ids. The two also differ on duplicates, as both
// CAMPAIGN_07 records show.
TEST(Lookups, MissionRecordsByName) {
    Store s;
    s.Add(s.config->missionsItems, 1, "CAMPAIGN_07", R"({"C": {"dff": "EASY"}})");
    s.Add(s.config->missionsItems, 2, "CAMPAIGN_10", "{}");
    s.Add(s.config->missionsItems, 3, "CUSTOM_CAMPAIGN", "{}");
    s.Add(s.config->missionsItems, 4, "CAMPAIGN_07", R"({"C": {"dff": "HARD"}})");
    s.Load();
    EXPECT_EQ(Items::MissionRecordName(7), "CAMPAIGN_07");
    EXPECT_EQ(Items::MissionRecordName(0), "CAMPAIGN_00");
    EXPECT_EQ(Items::MissionRecordName(10), "CAMPAIGN_10");
    // 692 is the one number here that does not follow the pattern of CAMPAIGN_ and two digits.
    EXPECT_EQ(Items::MissionRecordName(692), "CUSTOM_CAMPAIGN");
    ASSERT_NE(s.items.GetMissionItem(7), nullptr);
    EXPECT_EQ(s.items.GetMissionItem(7)->itemId, 4);  // the last one wins
    EXPECT_EQ(s.items.GetMissionItem(10)->itemId, 2);
    EXPECT_EQ(s.items.GetMissionItem(692)->itemId, 3);
    EXPECT_EQ(s.items.GetMissionItem(8), nullptr);
    EXPECT_EQ(s.items.GetMissionItemFromId(1)->difficulty, Data::Difficulty::EASY);  // the first by id
}

TEST(Lookups, RanksFromExperience) {
    struct Case {
        std::vector<int> thresholds;
        int xp, rank;
    };
    // A threshold belongs to the rank it opens: with {0, 100, 300}, 99 is still rank 1 and 100 is
    // rank 2. Beyond the last threshold the top rank stays. An amount below the first threshold
    // also gives the last rank, so 10 with {50, 100} gives 2.
    for (const Case& c : {Case{{0, 100, 300}, 0, 1}, Case{{0, 100, 300}, 99, 1}, Case{{0, 100, 300}, 100, 2},
                          Case{{0, 100, 300}, 5000, 3}, Case{{50, 100}, 10, 2}}) {
        Store s;
        // The rank follows from the position in the table; the record ids, here simply the index,
        // play no part in it.
        for (std::size_t i = 0; i < c.thresholds.size(); ++i)
            s.Add(s.config->playerLevelItems, static_cast<int>(i), "RANK",
                  R"({"C": {"rxp": )" + std::to_string(c.thresholds[i]) + "}}");
        s.Load();
        EXPECT_EQ(s.items.GetPlayerRankFromXP(c.xp), c.rank) << c.xp;
    }
}

TEST(Lookups, PositionsAreBoundsChecked) {
    Store s;
    // Ids end in the level they stand for, so the id alone shows whether a lookup took the right
    // row or one beside it.
    for (int i = 1; i <= 3; ++i) s.Add(s.config->playerLevelItems, 2200 + i, "RANK", "{}");
    for (int i = 1; i <= 2; ++i) s.Add(s.config->unitLevelItems, 2000 + i, "LEVEL_" + std::to_string(i), "{}");
    for (int i = 1; i <= 5; ++i) s.Add(s.config->bossLevelItems, 2100 + i, "BOSSLEVEL_" + std::to_string(i), "{}");
    for (int i = 1; i <= 10; ++i) s.Add(s.config->booster2xAttackLevelItems, 1100 + i, "A", "{}");
    s.config->gameConfigValues.Add("MISSIONS_COUNT", 2);
    s.Load();
    // Record id, 0 for null.
    auto id = [](const auto* record) { return record ? record->itemId : 0; };
    const Items& it = s.items;
    // Levels count from 1, so 0 and negative values must give null just like values past the end.
    // The first entry spells out std::tuple so that the type of the plain braces after it is
    // known.
    for (auto [what, got, expected] : {std::tuple{"rank 0", id(it.GetPlayerLevelItem(0)), 0},
                                       {"rank 1", id(it.GetPlayerLevelItem(1)), 2201},
                                       {"rank 3", id(it.GetPlayerLevelItem(3)), 2203},
                                       {"rank 4", id(it.GetPlayerLevelItem(4)), 0},
                                       {"unit level 2", id(it.GetUnitLevelItem(2)), 2002},
                                       {"unit level 3", id(it.GetUnitLevelItem(3)), 0},
                                       {"unit level -1", id(it.GetUnitLevelItem(-1)), 0},
                                       {"boss level 0", id(it.GetBossLevelItem(0)), 0},
                                       {"boss level 4", id(it.GetBossLevelItem(4)), 2104},
                                       {"boss level 5", id(it.GetBossLevelItem(5)), 0},
                                       {"booster level 10", id(it.GetBooster2XAttackLevelItem(10)), 1110},
                                       {"booster level 11", id(it.GetBooster2XAttackLevelItem(11)), 0},
                                       {"booster level 0", id(it.GetBooster2XAttackLevelItem(0)), 0},
                                       {"empty table", id(it.GetBoosterShieldLevelItem(1)), 0}})
        EXPECT_EQ(got, expected) << what;
    // Mission files 0 to 2 were asked for and all missing.
    EXPECT_EQ(it.GetMissionConfig(2), nullptr);
}

TEST(Lookups, BossAndCampaignRewards) {
    Store s;
    // The boss is tied to mission 9, which the lookup of the linked mission relies on further
    // down.
    s.Add(s.config->bossItems, 3101, "BOSS", R"({"C": {"r": [{"148": 10}, {"155": 7}], "lm": {"9": 1}}})");
    s.Add(s.config->missionsItems, 9, "BOSS_MISSION", "{}");
    // This location spans missions 1 to 160, so both campaign missions below fall inside it.
    s.Add(s.config->locationItems, 445, "L1", R"({"C": {"sm": 1, "em": 160, "lt": "LOCATION_1"}})");
    s.Add(s.config->missionsItems, 150, "CAMPAIGN_150",
          R"({"C": {"r": [{"148": 100}], "sr": [{"148": 10}], "g": [{"106": 1}]}})");
    s.Add(s.config->missionsItems, 151, "CAMPAIGN_151", R"({"C": {"r": [{"148": 100}, {"155": 50}, {"257": 3}]}})");
    s.Load();

    // The same configured 10 coins grow with the level the player has reached against this boss.
    // At level 1 the amount is the configured one, without the factor 1.8 that campaign rewards
    // get.
    for (auto [level, coins] : {std::pair{1, 10}, {2, 16}, {3, 25}}) {
        s.progress.bossLevels[3101] = level;
        auto rewards = s.items.GetRewardsFromMission(3101, Data::MissionType::BOSSES);
        ASSERT_TRUE(rewards);
        EXPECT_EQ(rewards->Get(148, -1), coins) << level;
    }
    // An unknown boss gives an empty map, not null, so callers can go through the result directly.
    // The CUSTOM type below differs: it gives no map at all.
    EXPECT_TRUE(s.items.GetRewardsFromMission(999, Data::MissionType::BOSSES)->empty());
    EXPECT_EQ(s.items.GetLinkedMissionItemFromBossId(3101)->itemId, 9);
    EXPECT_EQ(s.items.GetLinkedMissionItemFromBossId(1), nullptr);

    // Configured 100 coins are stored as 180.
    EXPECT_EQ(s.items.GetRewardsFromMission(150, Data::MissionType::CAMPAIGN)->Get(148, -1), 180);
    // Mission 150 keeps its stored rewards; from 151 on they are divided by 1.8. For coins this
    // undoes the scaling. The 3 of resource 257 was never scaled, so it really shrinks: 3 / 1.8 =
    // 1.67 gives 2.
    const auto late = s.items.GetRewardsFromMission(151, Data::MissionType::CAMPAIGN);
    EXPECT_EQ(late->Get(148, -1), 100);  // 180 / 1.8
    EXPECT_EQ(late->Get(155, -1), 50);   // 90 / 1.8 is 50 in single precision
    EXPECT_EQ(late->Get(257, -1), 2);    // every reward is divided
    EXPECT_TRUE(s.items.GetRewardsFromMission(152, Data::MissionType::CAMPAIGN)->empty());
    EXPECT_FALSE(s.items.GetRewardsFromMission(150, Data::MissionType::CUSTOM));

    ASSERT_NE(s.items.GetGiftsFromMission(150), nullptr);
    // The checks for an open mission have to come before this line. Once the mission is won, the
    // smaller "sr" list is paid instead, 10 x 1.8 = 18, and the gifts are no longer offered.
    s.progress.wins[0] = 150;  // won
    EXPECT_EQ(s.items.GetRewardsFromMission(150, Data::MissionType::CAMPAIGN)->Get(148, -1), 18);
    EXPECT_EQ(s.items.GetGiftsFromMission(150), nullptr);
}

TEST(Lookups, LateMissionRuleOnTheConfiguredAmount) {
    // A configured 100 becomes 56 from mission 151 when the record holds 100.
    Store s;
    // Neither 257 nor 272 is scaled when the record is read, so the division shows by itself: 100
    // / 1.8 = 55.6 becomes 56 and 90 / 1.8 is 50.
    s.Add(s.config->missionsItems, 151, "CAMPAIGN_151", R"({"C": {"r": [{"257": 100}, {"272": 90}]}})");
    s.Load();
    const auto rewards = s.items.GetRewardsFromMission(151, Data::MissionType::CAMPAIGN);
    EXPECT_EQ(rewards->Get(257, -1), 56);
    EXPECT_EQ(rewards->Get(272, -1), 50);
}

TEST(Lookups, LocationsAndLists) {
    Store s;
    // Added out of mission order, so a lookup has to compare the ranges and cannot lean on
    // positions.
    s.Add(s.config->locationItems, 449, "SOMME", R"({"C": {"sm": 21, "em": 30, "lt": "INTENSE_WW"}})");
    s.Add(s.config->locationItems, 445, "L1", R"({"C": {"sm": 1, "em": 10, "lt": "LOCATION_1"}})");
    s.Add(s.config->locationItems, 448, "DDAY", R"({"C": {"sm": 11, "em": 20, "lt": "COLDWAR"}})");
    // The value beside each id is its position in the list, so this one reads 56, 57, 68.
    s.Add(s.config->marketItems, 159, "GROUND", R"({"C": {"il": [{"57": 1}, {"56": 0}, {"68": 2}]}})");
    s.Add(s.config->marketItems, 645, "AIR", R"({"C": {"il": [{"141": 0}]}})");
    s.Add(s.config->marketItems, 265, "NPC", R"({"C": {"il": [{"58": 1}, {"56": 0}]}})");
    s.Add(s.config->marketItems, 544, "SEVEN", R"({"C": {"il": [{"602": 1}, {"601": 0}]}})");
    s.Add(s.config->sceneItems, 56, "RIFLEMAN", R"({"NPC": {"ur": 1}})");
    s.Add(s.config->sceneItems, 57, "OFFICER", R"({"NPC": {"ur": 3}})");
    s.Add(s.config->sceneItems, 68, "MASK", "{}");
    for (int i = 1; i <= 2; ++i)
        s.Add(s.config->unitLevelItems, 2000 + i, "LEVEL_" + std::to_string(i),
              R"({"C": {"ur": )" + std::to_string(i) + "}}");
    s.Load();

    // 15 lies in 11 to 20 and 25 in 21 to 30. 99 is in no range and falls back to LOCATION_1.
    EXPECT_EQ(s.items.GetLocationType(15), Data::LocationType::DDAY);
    EXPECT_EQ(s.items.GetLocationType(25), Data::LocationType::SOMME);
    EXPECT_EQ(s.items.GetLocationType(99), Data::LocationType::LOCATION_1);
    EXPECT_EQ(s.items.GetLocationTypeFromMission(25), Data::LocationType::SOMME);
    EXPECT_EQ(s.items.GetLocationItem(Data::LocationType::DDAY)->itemId, 448);
    EXPECT_EQ(s.items.GetLocationItemFromLocationType(Data::LocationType::SOMME)->itemId, 449);

    // The ground list followed by the air list, each sorted by position. 58 appears only in the
    // NPC list and so is not included.
    EXPECT_EQ(s.items.GetAllUnitsList(), (std::vector<int>{56, 57, 68, 141}));
    EXPECT_EQ(s.items.GetNPCList(), (std::vector<int>{58, 56}));  // stored order
    EXPECT_EQ(s.items.GetSevenDaysRewards(), (std::vector<int>{601, 602}));
    s.progress.locked[141] = true;
    EXPECT_EQ(s.items.GetUnlockedUnits(), (std::vector<int>{56, 57, 68}));
    // Unit 57 asks for rank 3 and drops out at rank 2. Unit 68 has no NPC section, so its rank
    // defaults to 1 and it stays.
    s.progress.rank = 2;
    EXPECT_EQ(s.items.GetUnlockedNPCUnits(), (std::vector<int>{56, 68}));  // 141 has no record

    // Level 1 needs rank 2, level 2 rank 4; the mask and units at the top level never show.
    s.progress.itemLevels[57] = 1;
    // Unit 56 has no level yet and needs rank 2 for the first one. Unit 57 is at level 1, and its
    // next level needs rank 4.
    EXPECT_EQ(s.items.GetUpgradeAvailableUnits(), (std::vector<int>{56}));
    s.progress.rank = 4;
    EXPECT_EQ(s.items.GetUpgradeAvailableUnits(), (std::vector<int>{56, 57}));
    // The table has two levels, so 57 has nothing left to reach.
    s.progress.itemLevels[57] = 2;
    EXPECT_EQ(s.items.GetUpgradeAvailableUnits(), (std::vector<int>{56}));
}
