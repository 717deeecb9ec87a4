// Records read from one item each: defaults, value forms, pair lists and twins.
#include <set>

#include <gtest/gtest.h>

#include "DataTestHelpers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/data/BuildConfig.h"
#include "game/data/ConfigError.h"
#include "game/data/Items.h"
#include "game/data/LocalizationData.h"
#include "game/data/MissionConfigData.h"

using datatest::Json;
using datatest::Parse;

namespace {

// Builds an item in the form SetData expects. The data is parsed from text, so each test can show
// just the keys it is about.
Json Item(const char* data, int id = 1, const char* name = "ITEM_1") {
    Json item = Json::object();
    item["id"] = id;
    item["name"] = name;
    item["data"] = Json::parse(data);
    return item;
}

// Reads a single record without a store, which is why most tests here need no loaded
// configuration. The name matters for unit levels, whose number is taken from it.
template <class Record>
Record Read(const char* data, const char* name = "ITEM_1") {
    Record record;
    record.SetData(Item(data, 1, name));
    return record;
}

// Copies the entries in their stored order, so comparing two results checks order and values
// together.
template <class K, class V>
std::vector<std::pair<K, V>> Entries(const Data::OrderedMap<K, V>& map) {
    return {map.begin(), map.end()};
}

// The same view of a twin, so that a map and its twin can be compared directly.
std::vector<std::pair<int, int>> Entries(const Data::CustomDictionary<int, int>& twin) {
    std::vector<std::pair<int, int>> out;
    for (const auto& p : twin.dictionary) out.emplace_back(p.key, p.value);
    return out;
}

using Pairs = std::vector<std::pair<int, int>>;

}  // namespace

// Pins the value of each field when its key is absent. -1 mostly marks an absent id or amount,
// while ranks start at 1 and some flags start as true, so a field left at zero would change how a
// unit behaves.
TEST(Records, DefaultsOnEmptyData) {
    const auto unit = Read<Data::SceneItemData>("{}");
    EXPECT_EQ(unit.itemId, 1);
    EXPECT_EQ(unit.cost.costType, -1);
    EXPECT_EQ(unit.cost.cost, -1);
    EXPECT_EQ(unit.hireCost.costType, -1);
    EXPECT_EQ(unit.attackCycles, -1);
    EXPECT_EQ(unit.linkedProjectile, -1);
    EXPECT_EQ(unit.unlockRank, 1);
    EXPECT_EQ(unit.npcItemLimit, -1);
    EXPECT_EQ(unit.npcUnlockRank, 1);
    EXPECT_EQ(unit.bunchCount, 1);
    EXPECT_TRUE(unit.isAttackableByUnits);
    EXPECT_TRUE(unit.destroyAfterKill);
    EXPECT_TRUE(unit.isAttackableByGas);
    EXPECT_FLOAT_EQ(unit.attackSoundVolume, 1.f);
    EXPECT_TRUE(unit.attackFXs.empty());
    EXPECT_TRUE(unit.gainResources.empty());
    EXPECT_TRUE(unit.requiredItems.empty());
    EXPECT_FALSE(unit.renderData.randomizePosition);  // no "R" section

    EXPECT_TRUE(Read<Data::ProjectileItemData>("{}").alignWithDirection);
    EXPECT_EQ(Read<Data::BoosterPackItemData>("{}").unlockRank, 99999);
    EXPECT_EQ(Read<Data::BoosterLevelItemData>("{}").cost.costType, -1);
    EXPECT_EQ(Read<Data::PlayerLevelItemData>("{}").requiredXP, 999999);
    EXPECT_FLOAT_EQ(Read<Data::ResourceItemData>("{}").productionTime, 0.f);

    const auto level = Read<Data::UnitLevelItemData>("{}", "LEVEL_3");
    // The level comes from the number in the name, since the data is empty.
    EXPECT_EQ(level.level, 3);
    EXPECT_EQ(level.unlockRank, 2);  // 1 x 1.8, rounded up
    EXPECT_TRUE(level.rewards.empty());

    const auto mission = Read<Data::MissionItemData>("{}");
    EXPECT_EQ(mission.difficulty, Data::Difficulty::MEDIUM);
    EXPECT_FLOAT_EQ(mission.waitTimeMin, 0.f);
    EXPECT_FLOAT_EQ(mission.waitTimeMax, 0.f);
    // The list has its five slots even without data, so code may index it by trench number and
    // then has to test whether the slot is filled.
    ASSERT_EQ(mission.trenchUnitsDataList.size(), 5u);
    for (const auto& slot : mission.trenchUnitsDataList) EXPECT_FALSE(slot.has_value());
    EXPECT_TRUE(mission.holdingTrenches.empty());

    const auto location = Read<Data::LocationItemData>("{}");
    EXPECT_EQ(location.startMisison, -1);
    EXPECT_EQ(location.endMission, -1);
    EXPECT_EQ(location.locationType, Data::LocationType::LOCATION_1);

    const auto boss = Read<Data::BossItemData>("{}");
    EXPECT_EQ(boss.linkedUnit, -1);
    EXPECT_EQ(boss.linkedMission, -1);

    // Text that is absent still gives one empty line, unlike attackFXs above, which is empty in
    // that case.
    EXPECT_EQ(Read<Data::DialoguesData>("{}").dialogues, std::vector<std::string>{""});
    EXPECT_EQ(Read<Data::TutorialItemData>("{}").targettedMission, 0);
    EXPECT_EQ(Read<Data::CrateItemData>("{}").numberOfRandomItems, 2);
    EXPECT_EQ(Read<Data::ShopItemData>("{}").discount, -1);
    const auto notification = Read<Data::LocalNotificationData>("{}");
    EXPECT_FLOAT_EQ(notification.time, -1.f);
    EXPECT_EQ(notification.day, -1);
    EXPECT_TRUE(Read<Data::DailyRewardItemData>("{}").linkedRewards.empty());
    EXPECT_TRUE(Read<Data::MarketItemData>("{}").GetItems().empty());
}

TEST(Records, ValueForms) {
    // Covers the text forms: "%" stands for a space in names, colons separate the parts of a
    // range, commas separate list entries, and a number may be given as a string, as in "wt".
    const auto unit = Read<Data::SceneItemData>(R"({
        "C": {"n": "Heavy%MG%Nest", "ptn": 10, "hr": [{"155": 10}, {"148": 10}], "c": {"257": 3}},
        "W": {"s": 2},
        "A": {"atv": "2:4:3", "lp": {"2401": 1}, "af": "flash,smoke"},
        "AAIR": {"wt": "1.5"},
        "SI": {"ri": [{"57": 1}, {"56": 2}]},
        "R": {"psn": "mg"}})");
    EXPECT_EQ(unit.name, "Heavy MG Nest");
    // Some numbers are adjusted while reading: a configured speed of 2 is stored as 2.5, and a
    // preparation time of 10 as 8.
    EXPECT_FLOAT_EQ(unit.speed, 2.5f);
    EXPECT_FLOAT_EQ(unit.prepareTimeNew, 8.f);
    // In hire rewards 155 is scaled by 1.8 and 148 is not; mission rewards scale both. The order
    // of the pairs is kept.
    EXPECT_EQ(Entries(unit.hireRewards), (Pairs{{155, 18}, {148, 10}}));
    EXPECT_EQ(unit.cost.costType, 257);
    EXPECT_EQ(unit.cost.cost, 3);
    // "2:4:3" reads as minimum, maximum and number of cycles.
    EXPECT_FLOAT_EQ(unit.attackStartTimeMin, 2.f);
    EXPECT_FLOAT_EQ(unit.attackStartTimeMax, 4.f);
    EXPECT_EQ(unit.attackCycles, 3);
    EXPECT_EQ(unit.linkedProjectile, 2401);
    EXPECT_EQ(unit.attackFXs, (std::vector<std::string>{"flash", "smoke"}));
    EXPECT_FLOAT_EQ(unit.airAttackWaitTime, 1.5f);
    // The ids and their counts go into two parallel lists, so the same index must be used for
    // both.
    EXPECT_EQ(unit.requiredItems, (std::vector<int>{57, 56}));
    EXPECT_EQ(unit.numberOfItemsRequired, (std::vector<int>{1, 2}));
    // Without an "R" section this flag is false; once the section exists, its own default of true
    // applies.
    EXPECT_TRUE(unit.renderData.randomizePosition);  // "R" without "rp"
    EXPECT_TRUE(unit.renderData.invisibleOnOutOfScreen);
    EXPECT_FALSE(unit.renderData.showShadow);

    const auto level =
        Read<Data::UnitLevelItemData>(R"({"C": {"ur": 4, "r": [{"155": 5}, {"148": 5}]}})", "LEVEL_7_EXTRA");
    // The number between the underscores counts, and the text after it is ignored.
    EXPECT_EQ(level.level, 7);
    EXPECT_EQ(level.unlockRank, 8);  // 4 x 1.8 = 7.2
    EXPECT_EQ(Entries(level.rewards), (Pairs{{155, 9}, {148, 5}}));

    // Ranks are multiplied by 1.8 and rounded up: 2 gives 3.6 and so 4, 3 gives 5.4 and so 6.
    // Whole products must not be pushed one further by floating-point error: 5 gives 9 and 10
    // gives 18.
    for (auto [rank, expected] : {std::pair{2, 4}, {3, 6}, {5, 9}, {10, 18}}) {
        const std::string data = R"({"C": {"ur": )" + std::to_string(rank) + "}}";
        EXPECT_EQ(Read<Data::UnitLevelItemData>(data.c_str(), "LEVEL_1").unlockRank, expected) << rank;
    }
}

TEST(Records, CostObjects) {
    Data::CostData cost;
    const Json priced = Parse(R"({"257": 3})");
    cost.SetData(&priced);
    EXPECT_EQ(cost.costType, 257);
    EXPECT_EQ(cost.cost, 3);
    // A null pointer means that the key was absent. It resets the object, so the cost read before
    // does not linger.
    cost.SetData(nullptr);
    EXPECT_EQ(cost.costType, -1);
    EXPECT_EQ(cost.cost, -1);
    // A resource that is no number is the same as no cost (and logged).
    engine::Log::SetEcho(false);
    const Json broken = Parse(R"({"coins": 3})");
    cost.SetData(&broken);
    // Echo comes back on before the checks, so it is on again however they turn out.
    engine::Log::SetEcho(true);
    EXPECT_EQ(cost.costType, -1);
    EXPECT_EQ(cost.cost, -1);
}

TEST(Records, PairListsKeepOrderInMapAndTwinAndInitRebuildsTheMap) {
    auto mission = Read<Data::MissionItemData>(R"({"C": {
        "r": [{"148": 100}, {"155": 50}, {"257": 2}], "sr": [{"148": 10}, {"151": 3}], "g": [{"148": 100}]}})");
    EXPECT_EQ(Entries(mission.rewards), (Pairs{{148, 180}, {155, 90}, {257, 2}}));
    // The twin holds the amounts after scaling. Init can therefore copy them as they are; scaling
    // there would make 324 out of 180.
    EXPECT_EQ(Entries(mission.rewardsData), Entries(mission.rewards));
    // Within the repeat rewards 148 is scaled, 10 to 18, while 151 keeps its 3.
    EXPECT_EQ(Entries(mission.subRewards), (Pairs{{148, 18}, {151, 3}}));
    EXPECT_EQ(Entries(mission.gifts), (Pairs{{148, 100}}));

    // As restored from the asset: twins only.
    mission.rewards = {};
    mission.subRewards = {};
    mission.gifts = {};
    // Twins are what the asset stores, so after a restore Init is the step that fills the maps
    // which lookups use.
    mission.Init();
    EXPECT_EQ(Entries(mission.rewards), (Pairs{{148, 180}, {155, 90}, {257, 2}}));
    EXPECT_EQ(Entries(mission.gifts), (Pairs{{148, 100}}));

    Data::SceneItemData unit;
    unit.attackAffinityData.Add(56, 2);
    unit.attackAffinityData.Add(57, 1);
    unit.Init();
    EXPECT_EQ(Entries(unit.attackAffinity), (Pairs{{56, 2}, {57, 1}}));
    EXPECT_TRUE(unit.hireRewards.empty());  // empty twin
    unit.attackAffinityData = {};
    // Init replaces the map and does not merge into it: with the twin emptied, the entries from
    // the first call must be gone.
    unit.Init();
    EXPECT_TRUE(unit.attackAffinity.empty());
}

// A repeated key is refused even though the values differ, since neither could be preferred. The
// last two cases show that both the key and the value have to be numbers.
TEST(Records, RepeatedPairKeyStopsReading) {
    EXPECT_THROW(Read<Data::MissionItemData>(R"({"C": {"r": [{"148": 1}, {"148": 2}]}})"), Data::ConfigError);
    EXPECT_THROW(Read<Data::SceneItemData>(R"({"C": {"gr": [{"152": 1}, {"152": 2}]}})"), Data::ConfigError);
    EXPECT_THROW(Read<Data::MarketItemData>(R"({"C": {"il": [{"56": 0}, {"56": 1}]}})"), Data::ConfigError);
    EXPECT_THROW(Read<Data::MarketItemData>(R"({"C": {"il": [{"abc": 0}]}})"), Data::ConfigError);
    EXPECT_THROW(Read<Data::MarketItemData>(R"({"C": {"il": [{"56": "first"}]}})"), Data::ConfigError);
}

TEST(Records, GainResourcesNeedResourceRecords) {
    Items items;
    // The store is not passed to Read, but it has to be loaded first, because the ids under "gr"
    // are resolved to resource records.
    ASSERT_TRUE(items.LoadConfigs(datatest::Fixture("tiny_config.json")));
    const auto unit = Read<Data::SceneItemData>(R"({"C": {"gr": [{"148": 5}, {"999": 2}]}})");
    // 999 has no resource record and is dropped from both lists, so records and counts still match
    // by index.
    ASSERT_EQ(unit.gainResources.size(), 1u);
    EXPECT_EQ(unit.gainResources[0].itemId, 148);
    EXPECT_EQ(unit.gainResourceCounts, std::vector<int>{5});
}

TEST(Records, MissionSections) {
    // The match is exact, so "hard" is an unknown word and gives EASY. An absent key gives MEDIUM
    // instead.
    for (auto [text, expected] : {std::pair{"NIGHTMARE", Data::Difficulty::NIGHTMARE},
                                  {"EASY", Data::Difficulty::EASY},
                                  {"HARD", Data::Difficulty::HARD},
                                  {"hard", Data::Difficulty::EASY}}) {
        const std::string data = std::string(R"({"C": {"dff": ")") + text + "\"}}";
        EXPECT_EQ(Read<Data::MissionItemData>(data.c_str()).difficulty, expected) << text;
    }
    // The digit in keys such as "t2sc" and "t4u" is the index of the trench slot. A slot is
    // created as soon as one of its keys is present, so the other part may be lacking.
    const auto mission = Read<Data::MissionItemData>(
        R"({"C": {"wt": "3.5:8"}, "T": {"t2sc": 3, "t4u": [{"56": 2}, {"59": 1}], "hot": "1:30,4:45,4:50"}})");
    EXPECT_FLOAT_EQ(mission.waitTimeMin, 3.5f);
    EXPECT_FLOAT_EQ(mission.waitTimeMax, 8.f);
    ASSERT_EQ(mission.trenchUnitsDataList.size(), 5u);
    EXPECT_FALSE(mission.trenchUnitsDataList[0]);
    EXPECT_FALSE(mission.trenchUnitsDataList[1]);
    ASSERT_TRUE(mission.trenchUnitsDataList[2]);
    EXPECT_EQ(mission.trenchUnitsDataList[2]->stationaryCount, 3);
    // A slot with a count alone has no unit list, so the pointer has to be tested before use. Slot
    // 4 is the reverse: units are given and the count is 0.
    EXPECT_FALSE(mission.trenchUnitsDataList[2]->units);
    EXPECT_FALSE(mission.trenchUnitsDataList[3]);
    ASSERT_TRUE(mission.trenchUnitsDataList[4]);
    EXPECT_EQ(mission.trenchUnitsDataList[4]->stationaryCount, 0);
    EXPECT_EQ(*mission.trenchUnitsDataList[4]->units, (std::vector<int>{56, 59}));
    EXPECT_EQ(*mission.trenchUnitsDataList[4]->counts, (std::vector<int>{2, 1}));
    // Ten places, numbered from 1 in the text: "1:30" fills index 0, and of the two entries for 4
    // the later one, 50, remains at index 3. A place beyond ten, such as 11, throws.
    EXPECT_EQ(mission.holdingTrenches, (std::vector<int>{30, 0, 0, 50, 0, 0, 0, 0, 0, 0}));
    EXPECT_THROW(Read<Data::MissionItemData>(R"({"T": {"hot": "11:30"}})"), Data::ConfigError);

    EXPECT_EQ(Read<Data::LocationItemData>(R"({"C": {"lt": "COLDWAR"}})").locationType, Data::LocationType::DDAY);
    EXPECT_EQ(Read<Data::LocationItemData>(R"({"C": {"lt": "INTENSE_WW"}})").locationType, Data::LocationType::SOMME);
    EXPECT_EQ(Read<Data::LocationItemData>(R"({"C": {"lt": "MOON"}})").locationType, Data::LocationType::LOCATION_1);

    EXPECT_EQ(Read<Data::DialoguesData>(R"({"C": {"dsc": "A,B%C"}})").dialogues,
              (std::vector<std::string>{"A", "B C"}));
    // In the raw string the JSON text has an escaped backslash, so the parsed value holds a
    // backslash and an "n". Reading the record turns the two characters into a real line feed.
    EXPECT_EQ(Read<Data::DialoguesData>(R"({"C": {"dsc": "Go\\nnow"}})").dialogues,
              (std::vector<std::string>{"Go\nnow"}));
}

TEST(Records, MissionFileLines) {
    Data::MissionConfigData lanes;
    // The first line goes to raw3 and the third to raw1; a fourth is ignored.
    lanes.SetData("L1\nL2\r\nL3\nL4\n");
    EXPECT_EQ(lanes.raw3, "L1");
    EXPECT_EQ(lanes.raw2, "L2\r");  // only line feeds split
    EXPECT_EQ(lanes.raw1, "L3");
    // A second call overwrites all lines, so raw1 does not keep "L3" from before.
    lanes.SetData("only");
    EXPECT_EQ(lanes.raw3, "only");
    EXPECT_EQ(lanes.raw1, "");
}

TEST(Records, MarketListsInPositionOrder) {
    // The values are positions: 57 at 0, 56 at 1, 58 at 2.
    EXPECT_EQ(Read<Data::MarketItemData>(R"({"C": {"il": [{"56": 1}, {"57": 0}, {"58": 2}]}})").GetItems(),
              (std::vector<int>{57, 56, 58}));
    // Positions outside the list or taken twice still list every id.
    EXPECT_EQ(Read<Data::MarketItemData>(R"({"C": {"il": [{"56": 5}, {"57": 0}, {"58": 0}]}})").GetItems(),
              (std::vector<int>{57, 56, 58}));
}

TEST(Records, DailyRewardTimeByEnvironment) {
    const char* data = R"({"C": {"t": 86400, "lri": [{"545": 1}, {"292": 3}]}})";
    EXPECT_EQ(Read<Data::DailyRewardItemData>(data).time, 86400);
    // Just the ids are compared here, in listed order; the amounts beside them are not part of
    // this list.
    EXPECT_EQ(Read<Data::DailyRewardItemData>(data).linkedRewards, (std::vector<int>{545, 292}));
    // The environment is shared by all tests, so it has to be set back below. In development the
    // wait of 86400 shrinks to 20.
    BuildConfig::env = Data::ENVIRONMENT::DEVELOPMENT;
    EXPECT_EQ(Read<Data::DailyRewardItemData>(data).time, 20);
    BuildConfig::env = Data::ENVIRONMENT::PRODUCTION;
}

TEST(Records, SmallSharedRecords) {
    EXPECT_EQ(Data::LocalizationData({"1^000", "a^b^c"}).translations, (std::vector<std::string>{"1,000", "a,b,c"}));
    const auto note = Read<Data::LocalNotificationData>(R"({"C": {"n": "Caf\\u00e9%time"}})");
    EXPECT_EQ(note.name, "Caf\xC3\xA9 time");
}

TEST(Crates, GuaranteedBoostersAreDistinctAndInOrder) {
    auto crate = Read<Data::CrateItemData>(R"({"C": {"grnt": [{"148": 50}, {"108": 3}], "nri": 0}})");
    // With "nri" at 0 nothing is drawn at random. An amount of 3 for 108 means three different
    // boosters, one of each, taken in order from 106, not three of the same kind.
    EXPECT_EQ(Entries(crate.GenerateRewards()), (Pairs{{148, 50}, {106, 1}, {107, 1}, {108, 1}}));
    crate = Read<Data::CrateItemData>(R"({"C": {"grnt": [{"108": 7}], "nri": 0}})");
    // There are six boosters, so a request for seven ends with six.
    EXPECT_EQ(crate.GenerateRewards().size(), 6u);
    // Gives the first booster not yet in the list, and -1 when all six are taken, which is how the
    // request for seven comes to an end.
    EXPECT_EQ(Data::CrateItemData::GetBoosterPack({106, 107, 108, 649, 650}), 651);
    EXPECT_EQ(Data::CrateItemData::GetBoosterPack({106, 107, 108, 649, 650, 651}), -1);
}

TEST(Crates, RandomDrawsOnASeededStream) {
    const auto crate = Read<Data::CrateItemData>(R"({"C": {"rnd": [{"155": 10}, {"151": 4}, {"257": 6}]}})");
    ASSERT_EQ(crate.numberOfRandomItems, 2);
    std::set<int> seenIds;
    // A fixed seed makes all 200 draws repeatable, so a failure here can be reproduced.
    engine::Random stream(42);
    for (int i = 0; i < 200; ++i) {
        const auto rewards = crate.GenerateRewards(stream);
        ASSERT_EQ(rewards.size(), 2u);
        for (const auto& [id, amount] : rewards) {
            seenIds.insert(id);
            const int full = crate.randomItems.Get(id, -1);
            // An amount lies between half of the configured one, by integer division, and the full
            // one, both included: 5 to 10 for 155, 2 to 4 for 151, 3 to 6 for 257.
            EXPECT_GE(amount, full / 2) << id;
            EXPECT_LE(amount, full) << id;
        }
        EXPECT_NE(rewards[0].first, rewards[1].first);
    }
    // Each configured id has to turn up at some point; a draw that can never reach the first or
    // last entry would fail here.
    EXPECT_EQ(seenIds, (std::set<int>{155, 151, 257}));

    // The same seed gives the same draw; the simulation stream is the default.
    engine::Random::Sim().Seed(7);
    const auto first = crate.GenerateRewards();
    // The first draw has moved the stream on, so it must be seeded again before the second.
    engine::Random::Sim().Seed(7);
    EXPECT_EQ(Entries(crate.GenerateRewards()), Entries(first));
}

TEST(Crates, MorePicksThanRandomIdsEnds) {
    // Picks are distinct, so the second pick finds no id left. The draw has to stop with one
    // reward instead of searching on for another.
    const auto crate = Read<Data::CrateItemData>(R"({"C": {"rnd": [{"155": 10}]}})");  // default 2 picks
    engine::Random stream(1);
    const auto rewards = crate.GenerateRewards(stream);
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].first, 155);
    // Three picks from an empty list must also end, with no rewards.
    const auto empty = Read<Data::CrateItemData>(R"({"C": {"nri": 3}})");
    EXPECT_TRUE(empty.GenerateRewards(stream).empty());
}
