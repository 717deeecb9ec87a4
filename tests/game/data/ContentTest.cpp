// The shipped configuration: the asset the build made from assets/config and
// the mission files hold every record the code names, in a playable shape.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "DataTestHelpers.h"
#include "engine/io/Files.h"
#include "game/data/Data.h"
#include "game/data/Items.h"

namespace {

const std::string kSourceRoot = std::string(TW_FIXTURES_DIR) + "/../..";

// The content is loaded once for the whole suite and shared through static members. Tests must
// only read it, since a change would be seen by the tests that run after it.
class Content : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        asset_ = AppConfig::ReadFromFile(std::string(TW_TEST_BINARY_DIR) + "/assets/" + AppConfig::kAssetFile, error);
        ASSERT_TRUE(asset_) << error;
        items_ = new Items();
        const std::string streaming = kSourceRoot + "/assets/streaming/";
        // The path prefix is captured by value because items_ keeps the function after this method
        // and its local string are gone. The answer is given before the call returns, so there is
        // nothing to wait for.
        items_->SetFileRequest([streaming](const std::string& path, Items::FileDone done) {
            done(engine::io::ReadText(streaming + path));
        });
        ASSERT_TRUE(items_->LoadConfigs(asset_, nullptr));
    }
    static void TearDownTestSuite() {
        // The items are deleted before the asset they were loaded from is released.
        delete items_;
        items_ = nullptr;
        asset_.reset();
    }
    static std::shared_ptr<AppConfig> asset_;
    static Items* items_;
};

std::shared_ptr<AppConfig> Content::asset_;
Items* Content::items_ = nullptr;

}  // namespace

// Runs the JSON through the import again and compares the serialized text with that of the built
// asset. Any difference in a serialized value shows, so an edit to config.json without a new build
// fails here.
TEST_F(Content, TheAssetMatchesTheJson) {
    auto text = engine::io::ReadText(kSourceRoot + "/assets/config/config.json");
    ASSERT_TRUE(text);
    Items imported;
    std::string error;
    ASSERT_TRUE(imported.LoadConfigs(*text, &error)) << error;
    auto fresh = imported.BuildAppConfig(&error);
    ASSERT_TRUE(fresh) << error;
    EXPECT_EQ(fresh->Serialize(), asset_->Serialize()) << "rebuild: the asset is older than config.json";
}

// Ids written as numbers in the code get no help from the compiler, so a record dropped from the
// configuration would surface only when something looks it up. This test looks each listed id up
// in the table of its kind, then follows the references from one record to another.
TEST_F(Content, EveryIdTheCodeNamesHasARecord) {
    const Items& items = *items_;
    for (int id : Data::SceneItemIDs::kAll) EXPECT_NE(items.GetSceneItemById(id), nullptr) << "unit " << id;
    for (int id : {148, 151, 152, 155, 257, 272}) EXPECT_NE(items.GetResourceItem(id), nullptr) << "resource " << id;
    for (int id : Data::BoosterPackItemIDs::kAll) EXPECT_NE(items.GetBoosterPackItem(id), nullptr) << id;
    for (int id : {159, 645, 260, 265, 544, 223, 451, 350, 308, 286, 658, 694, 701, 703})
        EXPECT_NE(items.GetMarketItem(id), nullptr) << "market " << id;
    for (int id : {291, 292, 535}) EXPECT_NE(items.GetCrateItem(id), nullptr) << "crate " << id;
    for (int id : {283, 293, 534, 351, 404, 690, 700}) EXPECT_NE(items.GetShopItem(id), nullptr) << "shop " << id;
    for (int id : {445, 448, 449}) EXPECT_NE(items.GetLocationItem(id), nullptr) << "location " << id;
    // The other-games window opens 702 from a battle and the ids of list 703 from the menu.
    EXPECT_NE(items.GetOtherGameItem(702), nullptr);
    for (int id : items.GetMarketItem(703)->GetItems()) EXPECT_NE(items.GetOtherGameItem(id), nullptr) << id;
    // The missions map shows a location's name without its first 9 characters.
    for (int id : {445, 448, 449}) {
        const std::string& name = items.GetLocationItem(id)->name;
        // "Location " with its space is exactly 9 characters, so the cut leaves just the part
        // after it. A name of 9 characters or fewer would leave nothing to show.
        ASSERT_GT(name.size(), 9u) << id;
        EXPECT_EQ(name.substr(0, 9), "Location ") << id;
    }
    // Tutorials are looked up by mission number, not by their own id: mission 5 must give record
    // 664.
    for (auto [id, mission] : {std::pair{112, 1}, {117, 2}, {118, 3}, {664, 5}}) {
        const auto* tutorial = items.GetTutorialItem(mission);
        ASSERT_NE(tutorial, nullptr) << id;
        EXPECT_EQ(tutorial->itemId, id);
    }
    // Missions 0 and 692 lie outside the campaign's numbering, which the loop below covers from 1
    // to missionsCount.
    EXPECT_NE(items.GetMissionItem(0), nullptr);
    EXPECT_NE(items.GetMissionItem(692), nullptr);
    for (int m = 1; m <= items.missionsCount; ++m) EXPECT_NE(items.GetMissionItem(m), nullptr) << "mission " << m;
    // Market lists name records of the right kind.
    for (int list : {159, 645, 260, 265})
        for (int id : items.GetMarketItem(list)->GetItems())
            EXPECT_NE(items.GetSceneItemById(id), nullptr) << "list " << list << " unit " << id;
    for (int id : items.GetSevenDaysRewards()) EXPECT_NE(items.GetDailyRewardItem(id), nullptr) << id;
    EXPECT_EQ(items.GetSevenDaysRewards().size(), 7u);
    for (int list : {350, 308, 286, 658, 694, 701})
        for (int id : items.GetMarketItem(list)->GetItems())
            EXPECT_NE(items.GetShopItem(id), nullptr) << "list " << list << " offer " << id;
    // A listed boss needs its own record, a unit, a mission and a level record for each of its
    // unlock entries. The record is asserted because the checks after it read through the pointer.
    for (int id : items.GetMarketItem(223)->GetItems()) {
        const auto* boss = items.GetBossItem(id);
        ASSERT_NE(boss, nullptr) << id;
        EXPECT_NE(items.GetSceneItemById(boss->linkedUnit), nullptr) << id;
        EXPECT_NE(items.GetLinkedMissionItemFromBossId(id), nullptr) << id;
        for (const auto& [level, rank] : boss->levelUnlocks) {
            const auto& levels = items.GetBossLevels();
            // The init-capture gives the lambda its own copy of level, since not all compilers let
            // a lambda capture a structured binding by name.
            EXPECT_TRUE(
                std::any_of(levels.begin(), levels.end(), [level = level](const auto& r) { return r.itemId == level; }))
                << "boss " << id << " level record " << level;
        }
    }
    // linkedProjectile is only checked on units marked as projectiles; required items are checked
    // on all units.
    for (const auto& unit : items.GetAllSceneItems()) {
        if (unit.isProjectile) {
            EXPECT_NE(items.GetProjectileItem(unit.linkedProjectile), nullptr) << unit.itemId;
        }
        for (int required : unit.requiredItems) EXPECT_NE(items.GetSceneItemById(required), nullptr);
    }
    // A shop offer need not contain a crate. Only when its rewards name one of these three must
    // the crate's record exist.
    for (const auto& shop : items.GetAllShopItems())
        for (int crate : {291, 292, 535})
            if (shop.linkedRewardItems.ContainsKey(crate)) {
                EXPECT_NE(items.GetCrateItem(crate), nullptr) << shop.itemId;
            }
}

TEST_F(Content, CampaignShape) {
    const Items& items = *items_;
    EXPECT_EQ(items.missionsCount, 168);
    EXPECT_GT(items.missionCost, 0);
    EXPECT_GT(items.moneyBonusThresholdLimit, 0);
    EXPECT_FALSE(items.maxCounts.empty());
    // The locations follow each other without a gap and cover the campaign.
    const auto* first = items.GetLocationItem(Data::LocationType::LOCATION_1);
    const auto* dday = items.GetLocationItem(Data::LocationType::DDAY);
    const auto* somme = items.GetLocationItem(Data::LocationType::SOMME);
    // The three pointers are read from here on, so a missing location has to end the test now.
    ASSERT_TRUE(first && dday && somme);
    EXPECT_EQ(first->startMisison, 1);
    EXPECT_EQ(dday->startMisison, 97);
    EXPECT_EQ(somme->startMisison, 129);
    // Neighbouring ranges must touch: the first location ends at 96 and the second starts at 97,
    // the second ends at 128 and the third starts at 129, and the third ends at 168. A gap would
    // leave a mission without a location, and an overlap would give one mission two.
    EXPECT_EQ(first->endMission + 1, dday->startMisison);
    EXPECT_EQ(dday->endMission + 1, somme->startMisison);
    EXPECT_EQ(somme->endMission, items.missionsCount);
    // A set drops duplicates, so a size of 3 proves that no two locations keep their progress in
    // the same field.
    std::set<std::string> fields{first->storeField, dday->storeField, somme->storeField};
    EXPECT_EQ(fields.size(), 3u);
    EXPECT_TRUE(fields.contains("campaign_wins"));
    EXPECT_TRUE(fields.contains("dday_wins"));
    // A new player wins the first mission: easy, and it pays.
    const auto* one = items.GetMissionItem(1);
    EXPECT_EQ(one->difficulty, Data::Difficulty::EASY);
    // Get falls back to 0 for a reward that is not listed, so a missing entry fails in the same
    // way as an empty one.
    EXPECT_GT(one->rewards.Get(148, 0), 0);
    EXPECT_GT(one->rewards.Get(155, 0), 0);
    // The first unit level is affordable after a few missions.
    int coins = items.GetResourceItem(148)->initialCount;
    // Adds the rewards of the first three missions to the starting coins. With 100 at the start
    // and 50 a mission, for example, the first level could cost at most 250.
    for (int m = 1; m <= 3; ++m) coins += items.GetMissionItem(m)->rewards.Get(148, 0);
    EXPECT_GE(coins, items.GetUnitLevelItem(1)->cost.cost);
    // The player's first squads cost courage that a battle starts with.
    const auto* rifleman = items.GetSceneItemById(Data::SceneItemIDs::RIFLEMAN);
    EXPECT_EQ(rifleman->cost.costType, 151);
    EXPECT_LE(rifleman->cost.cost, 400);
    EXPECT_FALSE(rifleman->gainResources.empty());
    EXPECT_EQ(items.GetPlayerRankFromXP(0), 1);
    // These sizes pin the shape of the booster tables, so adding or removing a record means
    // changing the number here too.
    EXPECT_EQ(items.GetAllBoosterPackItems().size(), 6u);
    EXPECT_EQ(items.GetBooster2XAttackLevels().size(), 10u);
    EXPECT_EQ(items.GetBooster2xProductionLevels().size(), 10u);
    EXPECT_EQ(items.GetBoosterShieldLevels().size(), 10u);
}

// A lane is a string of '-' cells and trenches, each trench written as 'C' and a digit from 1 to
// 3. "--C1--C3-" is a valid lane with two trenches; a lane needs at least one and may hold five.
TEST_F(Content, EveryMissionHasThreeLanesItsStageCanHold) {
    const Items& items = *items_;
    ASSERT_TRUE(items.MissionConfigsLoaded());
    ASSERT_NE(items.GetMissionConfig(), nullptr);
    // The loop starts at 0, so the mission outside the campaign numbering is held to the same
    // format.
    for (int m = 0; m <= items.missionsCount; ++m) {
        const auto* lanes = items.GetMissionConfig(m);
        ASSERT_NE(lanes, nullptr) << "mission " << m;
        const auto text = engine::io::ReadText(kSourceRoot + "/assets/streaming/" + Items::MissionFileName(m));
        ASSERT_TRUE(text);
        // Counts line ends in the raw file, which the parsed lanes no longer show. The third lane
        // must end with a newline too, and an extra blank line at the end fails.
        EXPECT_EQ(std::count(text->begin(), text->end(), '\n'), 3) << m;
        for (const std::string* line : {&lanes->raw1, &lanes->raw2, &lanes->raw3}) {
            int trenches = 0;
            for (std::size_t i = 0; i < line->size(); ++i) {
                const char c = (*line)[i];
                if (c == 'C') {
                    ++trenches;
                    // Asserted because the next line reads the character after the 'C', which does
                    // not exist when the lane ends there.
                    ASSERT_LT(i + 1, line->size()) << m;
                    EXPECT_TRUE((*line)[i + 1] >= '1' && (*line)[i + 1] <= '3') << m << ": " << *line;
                    // Steps over the digit, which belongs to the trench and would otherwise fail
                    // the '-' check. In "-C2-" the loop visits indexes 0, 1 and 3.
                    ++i;
                } else {
                    EXPECT_EQ(c, '-') << m << ": " << *line;
                }
            }
            EXPECT_GE(trenches, 1) << m;
            EXPECT_LE(trenches, 5) << m;
        }
    }
}

// The committed content is what the generator writes (no hand edits drift away
// from it).
TEST(ContentGenerator, CommittedFilesMatchAFreshRun) {
    namespace fs = std::filesystem;
    // A machine without python3 skips the test, so a missing tool does not read as a difference in
    // content.
    if (std::system("python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
    const fs::path out = fs::path(TW_TEST_BINARY_DIR) / "test_tmp" / "content";
    // Output left by an earlier run would be listed below as if the generator had just written it.
    fs::remove_all(out);
    const std::string command =
        "python3 '" + kSourceRoot + "/scripts/gen_content.py' --out '" + out.string() + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // The two fixed files come first and the mission files of the fresh run follow. The count
    // check below relies on there being exactly two.
    std::vector<std::string> files{"assets/config/config.json", "assets/streaming/missionconfig.txt"};
    for (const auto& entry : fs::directory_iterator(out / "assets" / "streaming" / "missions"))
        files.push_back("assets/streaming/missions/" + entry.path().filename().string());
    // The comparison loop only visits files the generator wrote, so a committed mission it no
    // longer produces would go unnoticed. Comparing the counts catches that: with 3 fresh
    // missions, files holds 5 names and 3 must be committed.
    std::size_t committedMissions = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(kSourceRoot) / "assets" / "streaming" / "missions"))
        if (entry.path().extension() == ".txt") ++committedMissions;
    EXPECT_EQ(committedMissions, files.size() - 2);
    for (const std::string& file : files) {
        const auto fresh = engine::io::ReadText((out / file).string());
        const auto committed = engine::io::ReadText(kSourceRoot + "/" + file);
        ASSERT_TRUE(fresh && committed) << file;
        // Comparing inside EXPECT_TRUE keeps the full text of both files out of the failure
        // output; the name is enough to find the difference.
        EXPECT_TRUE(*fresh == *committed) << file << " differs from scripts/gen_content.py's output";
    }
}
