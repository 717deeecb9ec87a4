// The configuration store's two loading paths and the mission files.
#include <chrono>
#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "DataTestHelpers.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/ImageData.h"
#include "engine/net/HttpClient.h"
#include "game/data/AppConfig.h"
#include "game/data/Items.h"
#include "game/data/Utils.h"

using datatest::Fixture;
using datatest::Json;

namespace {

// Turns the log's echo off for a scope in which warnings or errors are expected. The destructor
// also runs when an ASSERT_* leaves the test early. It sets echo to on rather than to an earlier
// value, so with two of these nested, the end of the inner one already turns echo on again.
struct Quiet {
    Quiet() { engine::Log::SetEcho(false); }
    ~Quiet() { engine::Log::SetEcho(true); }
};

// Keeps the order of the list, so comparing the result with a vector checks the order of the
// records as well as which ones are there.
std::vector<int> Ids(const auto& list) {
    std::vector<int> ids;
    for (const auto& record : list) ids.push_back(record.itemId);
    return ids;
}

// Imports the fixture and restores the asset it makes into a second store.
struct RoundTrip {
    Items imported;
    std::shared_ptr<AppConfig> asset;
    std::shared_ptr<AppConfig> restoredAsset;
    Items restored;
    // Each step uses the result of the one before. EXPECT_* is used throughout because the
    // ASSERT_* macros return from the enclosing function and cannot be used in a constructor; a
    // failed step is therefore recorded while the code goes on.
    RoundTrip() {
        EXPECT_TRUE(imported.LoadConfigs(Fixture("tiny_config.json")));
        asset = imported.BuildAppConfig();
        EXPECT_TRUE(asset);
        std::string error;
        restoredAsset = AppConfig::Deserialize(asset->Serialize(), error);
        EXPECT_TRUE(restoredAsset) << error;
        // Loading from an asset also asks for the mission files, so the request function has to be
        // set before LoadConfigs. It answers each request at once with nullopt, which keeps the
        // disk and the network out of these tests.
        restored.SetFileRequest([](const std::string&, Items::FileDone done) { done(std::nullopt); });
        EXPECT_TRUE(restored.LoadConfigs(restoredAsset, nullptr));
    }
};

}  // namespace

TEST(ItemsImport, GroupWalkTakesChildGroupsAfterTheGroupsOwnItems) {
    Items items;
    ASSERT_TRUE(items.LoadConfigs(Fixture("tiny_config.json")));
    // SCENE_ITEMS holds 56 and 57 itself; 259 comes from its child group and so stands last.
    EXPECT_EQ(Ids(items.GetAllSceneItems()), (std::vector<int>{56, 57, 259}));
    // Raw items of a group do not include those of its children.
    ASSERT_EQ(items.GetItemsByGroup("SCENE_ITEMS").size(), 2u);
    ASSERT_EQ(items.GetItemsByGroup("SCENE_ITEMS_VEHICLES").size(), 1u);
    // parentGroup is the group that directly holds the item, not the one at the top of the walk.
    EXPECT_EQ(items.GetItemsByGroup("SCENE_ITEMS_VEHICLES")[0]->parentGroup, "SCENE_ITEMS_VEHICLES");
    // Mission records take the item's name.
    EXPECT_EQ(items.GetAllMissionItems()[1].name, "CAMPAIGN_01");
    // During the import the constants come from the raw items.
    ASSERT_TRUE(items.GetItemByName("GAME_CONFIGS", "MISSIONS_COUNT"));
}

// Each case pairs a text that must be refused with a fragment its error must contain, so a message
// that no longer tells where the problem lies fails here too.
TEST(ItemsImport, BrokenConfigurationsStopWithTheGroupAndItem) {
    Quiet quiet;
    const std::string good = Fixture("tiny_config.json");
    ASSERT_FALSE(good.empty());
    struct Case {
        std::string text;
        std::string mentions;
    };
    // Every variant is parsed anew from the good text, so it differs from a loadable configuration
    // in one place and the error can be pinned to that change.
    Json missingGroup = Json::parse(good);
    // The children are a list of objects, each keyed by its group name, so a child has to be
    // searched for. Erasing invalidates the iterator, which is why the loop must stop right after
    // it.
    auto& subgroups = missingGroup["groups"][0]["ROOT"]["subgroups"];
    for (auto it = subgroups.begin(); it != subgroups.end(); ++it)
        if (it->contains("CRATES")) {
            subgroups.erase(it);
            break;
        }
    // Adds another pair for 148 to the rewards of the second mission. A key repeated in a pair
    // list stops the import, and the message has to name both the group and the item.
    Json repeated = Json::parse(good);
    for (auto& sub : repeated["groups"][0]["ROOT"]["subgroups"])
        if (sub.contains("MISSIONS"))
            sub["MISSIONS"]["items"][1]["data"]["C"]["r"].push_back(Json::object({{"148", 3}}));
    // Removes the key itself instead of emptying the list: a group without "items" is an error,
    // not a group with nothing in it.
    Json noItems = Json::parse(good);
    for (auto& sub : noItems["groups"][0]["ROOT"]["subgroups"])
        if (sub.contains("TUTORIALS")) sub["TUTORIALS"].erase("items");

    // Makes TUTORIALS a child of itself. The walk goes down into child groups, so it has to notice
    // the repetition and report it instead of descending without end.
    Json cycle = Json::parse(good);
    for (auto& sub : cycle["groups"][0]["ROOT"]["subgroups"])
        if (sub.contains("TUTORIALS"))
            sub["TUTORIALS"]["subgroups"].push_back(
                Json{{"TUTORIALS", Json{{"items", Json::array()}, {"subgroups", Json::array()}}}});

    // The last two texts fail before any group is reached: one is cut off in the middle of the
    // JSON, the other parses but has no "groups" key.
    for (const Case& c :
         {Case{missingGroup.dump(), "\"CRATES\""}, Case{cycle.dump(), "contains itself"},
          Case{repeated.dump(), "group \"MISSIONS\", item \"CAMPAIGN_01\""}, Case{noItems.dump(), "\"TUTORIALS\""},
          Case{"{\"groups\": [", "does not parse"}, Case{"{}", "\"groups\""}}) {
        Items items;
        std::string error;
        EXPECT_FALSE(items.LoadConfigs(c.text, &error));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

TEST(ItemsImport, AssetRoundTripGivesEqualRecordsWithoutScalingTwice) {
    RoundTrip trip;
    // Every record stores and restores the same stored fields and twins.
    EXPECT_EQ(trip.restoredAsset->Serialize(), trip.asset->Serialize());
    // Init rebuilt the maps from the twins, with the amounts scaled once.
    const auto* mission = trip.restored.GetMissionItemFromId(5001);
    ASSERT_NE(mission, nullptr);
    const auto* original = trip.imported.GetMissionItemFromId(5001);
    EXPECT_EQ(mission->rewards, original->rewards);
    // The import has already multiplied these rewards by 1.8. A second scaling during the restore
    // would turn 180 into 324, and the 90 below into 162.
    EXPECT_EQ(mission->rewards.Get(148, 0), 180);
    EXPECT_EQ(mission->rewards.Get(155, 0), 90);
    // Gifts are not scaled, neither on import nor on restore.
    EXPECT_EQ(mission->gifts.Get(148, 0), 100);
    const auto* unit = trip.restored.GetSceneItemById(56);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->hireRewards.Get(155, 0), 18);
    EXPECT_EQ(unit->attackAffinity, trip.imported.GetSceneItemById(56)->attackAffinity);
    EXPECT_EQ(unit->npcUnitUpgrades.Get(2001, 0), 10);
    EXPECT_FLOAT_EQ(unit->speed, 2.5f);
    EXPECT_FLOAT_EQ(unit->prepareTimeNew, 8.f);
    // ASSERT, because the next line indexes the list. The asset has to lead back to full resource
    // records here, not just to their ids.
    ASSERT_EQ(unit->gainResources.size(), 1u);
    EXPECT_EQ(unit->gainResources[0].itemId, 152);
    EXPECT_EQ(trip.restored.GetUnitLevelItem(1)->rewards.Get(155, 0), 9);
    EXPECT_EQ(trip.restored.GetUnitLevelItem(1)->unlockRank, 2);
    EXPECT_EQ(trip.restored.GetBossItem(3101)->levelUnlocks.Get(2102, 0), 5);
    EXPECT_EQ(trip.restored.GetCrateItem(292)->guaranteed.size(), 2u);
    EXPECT_EQ(trip.restored.GetMarketItem(159)->GetItems(), (std::vector<int>{57, 56}));
    EXPECT_EQ(trip.restored.GetShopItem(283)->linkedRewardItems.Get(292, 0), 1);
    EXPECT_EQ(unit->renderData.prefabSpriteName, "rifleman");
    ASSERT_TRUE(unit->data);  // not stored: an empty object
    EXPECT_TRUE(unit->data->empty());
}

TEST(ItemsImport, GameConstantsFromTheAsset) {
    RoundTrip trip;
    // Two MISSION_COST values: the last wins, truncated.
    EXPECT_EQ(trip.restored.missionCost, 5);
    EXPECT_EQ(trip.restored.missionsCount, 2);
    EXPECT_EQ(trip.restored.courageRewardedAdRewardCount, 0);  // missing constant
    EXPECT_EQ(trip.restored.maxCounts.Get(58, 0), 2);
    EXPECT_EQ(trip.restored.maxCounts.Get(263, 0), 1);
    EXPECT_EQ(trip.restored.troopsSlots, 6);
    EXPECT_EQ(trip.restored.granadeWaitTime, 20);
    // At run time only the constants are found by name.
    EXPECT_FALSE(trip.restored.GetItemByName("SCENE_ITEMS", "RIFLEMAN"));
    EXPECT_FALSE(trip.restored.GetItemByName("GAME_CONFIGS", "NO_SUCH_CONSTANT"));

    // An asset with a single constant shows what the store falls back on for everything else.
    AppConfig empty;
    empty.gameConfigValues.Add("MISSION_COST", 2.7f);
    auto shared = std::make_shared<AppConfig>(empty);
    Items items;
    items.SetFileRequest([](const std::string&, Items::FileDone done) { done(std::nullopt); });
    bool calledBack = false;
    ASSERT_TRUE(items.LoadConfigs(shared, [&] { calledBack = true; }));
    EXPECT_TRUE(calledBack);
    // 2.7 is cut to 2; rounding would give 3.
    EXPECT_EQ(items.missionCost, 2);
    // The asset has no unit counts, yet the constant is still found by name. Its item carries an
    // empty object at data/C/uc, so code that walks this path needs no special case.
    const auto counts = items.GetItemByName("GAME_CONFIGS", "MAX_UNITS_COUNTS");
    ASSERT_TRUE(counts);
    EXPECT_TRUE(Utils::GetObject(*counts->data, {"data", "C", "uc"})->empty());
    EXPECT_TRUE(items.maxCounts.empty());
}

TEST(ItemsImport, TheGameRefusesAnAssetItCannotRead) {
    Quiet quiet;
    RoundTrip trip;
    // Damages the stored text rather than the object: every field must be present when an asset is
    // read, and a field that is gone is not replaced by a default.
    Json text = Json::parse(trip.asset->Serialize());
    text["sceneItems"][1].erase("hireCost");
    std::string error;
    EXPECT_FALSE(AppConfig::Deserialize(text.dump(), error));
    // Records are counted from 0 in the message, so "record 1" is the second one, the one changed
    // above.
    EXPECT_NE(error.find("sceneItems record 1"), std::string::npos) << error;
    EXPECT_NE(error.find("hireCost"), std::string::npos) << error;
    EXPECT_FALSE(AppConfig::Deserialize("not json", error));
    Items items;
    bool calledBack = false;
    // A file that cannot be read gives false, and the completion callback must then stay uncalled,
    // so a caller cannot rely on it to learn of a failure.
    EXPECT_FALSE(items.LoadConfigsFromFile("/nonexistent/AppConfig.json", [&] { calledBack = true; }));
    EXPECT_FALSE(calledBack);
}

// The number is padded to at least two digits; a longer one such as 150 is written in full.
TEST(MissionFiles, NamesAndNumbering) {
    EXPECT_EQ(Items::MissionFileName(0), "missions/mission_00.txt");
    EXPECT_EQ(Items::MissionFileName(9), "missions/mission_09.txt");
    EXPECT_EQ(Items::MissionFileName(12), "missions/mission_12.txt");
    EXPECT_EQ(Items::MissionFileName(150), "missions/mission_150.txt");
}

TEST(MissionFiles, RecordsStayAtTheirMissionNumber) {
    AppConfig config;
    // The count is the last mission number, and 0 is loaded as well: 10 means files 00 to 10,
    // which is 11 files, and the index file before them makes the 12 requests expected below.
    config.gameConfigValues.Add("MISSIONS_COUNT", 10);
    std::vector<std::string> asked;
    Items items;
    items.SetFileRequest([&](const std::string& path, Items::FileDone done) {
        asked.push_back(path);
        if (path == "missions/mission_05.txt") return done(std::nullopt);
        // The path becomes the first line of the answer, so each record shows which file it was
        // read from.
        done(path + "\nlane 1\nlane 0\n");
    });
    ASSERT_TRUE(items.LoadConfigs(std::make_shared<AppConfig>(config), nullptr));
    ASSERT_EQ(asked.size(), 12u);
    EXPECT_EQ(asked.front(), "missionconfig.txt");
    EXPECT_EQ(asked.back(), "missions/mission_10.txt");
    EXPECT_TRUE(items.MissionConfigsLoaded());
    ASSERT_NE(items.GetMissionConfig(), nullptr);
    // The slot of the missing file stays empty instead of being closed up; otherwise mission 6
    // would be found under 5, and all later missions would be off by one.
    EXPECT_EQ(items.GetMissionConfig(5), nullptr);  // missing file, empty slot
    ASSERT_NE(items.GetMissionConfig(6), nullptr);
    // The lines are stored in reverse numbering: the first goes to raw3 and the third to raw1.
    EXPECT_EQ(items.GetMissionConfig(6)->raw3, "missions/mission_06.txt");
    EXPECT_EQ(items.GetMissionConfig(6)->raw1, "lane 0");
    ASSERT_NE(items.GetMissionConfig(10), nullptr);
    EXPECT_EQ(items.GetMissionConfig(11), nullptr);
    EXPECT_EQ(items.GetMissionConfig(-1), nullptr);
}

TEST(MissionFiles, FilesThatCannotBePlayedAreRefusedWithAWarningNamingThem) {
    const std::string lane = "-------C3------C2--------";
    const std::string good = lane + "\n" + lane + "\n" + lane + "\n";
    struct Case {
        std::optional<std::string> text;  // nullopt: the file is missing
        const char* mentions;             // empty: the file is played
    };
    // The accepted forms include CRLF line ends and a last lane without a line end. A text of
    // nothing but line feeds counts as empty, not as three blank lanes. Lane lines are counted
    // from 1 in the messages.
    const std::vector<Case> cases = {
        {good, ""},
        {lane + "\r\n" + lane + "\r\n" + lane, ""},
        {std::nullopt, "missing"},
        {std::string(), "it is empty"},
        {std::string("\n\n\n"), "it is empty"},
        {lane + "\n" + lane, "2 of 3 lane lines"},
        {lane + "\n\n" + lane, "lane line 2 is empty"},
        {lane + "\n" + std::string(100000, '-') + "\n" + lane, "lane line 2 holds 100000 characters"},
    };
    for (const Case& c : cases) {
        AppConfig config;
        // With 3 as the last mission, one file still follows the refused number 2, which shows
        // that loading carries on.
        config.gameConfigValues.Add("MISSIONS_COUNT", 3);
        std::vector<std::string> warnings;
        Quiet quiet;
        // Listeners still receive messages while echo is off, so the warnings can be collected
        // without being printed.
        int token = engine::Log::AddListener([&](const engine::LogMessage& m) {
            if (m.kind == engine::LogKind::Warning) warnings.push_back(m.text);
        });
        Items items;
        items.SetFileRequest([&](const std::string& path, Items::FileDone done) {
            // The case's text goes to mission 02 alone; the index and the other missions get the
            // good text, so any warning must come from this file.
            done(path == "missions/mission_02.txt" ? c.text : std::optional<std::string>(good));
        });
        ASSERT_TRUE(items.LoadConfigs(std::make_shared<AppConfig>(config), nullptr));
        // The listener refers to this iteration's vector, so it has to be removed before the
        // vector goes away.
        engine::Log::RemoveListener(token);
        ASSERT_TRUE(items.MissionConfigsLoaded());
        ASSERT_NE(items.GetMissionConfig(3), nullptr);  // the files after it are read as ever
        if (*c.mentions == '\0') {
            EXPECT_TRUE(warnings.empty()) << ::testing::PrintToString(warnings);
            ASSERT_NE(items.GetMissionConfig(2), nullptr);
            EXPECT_EQ(items.GetMissionConfig(2)->raw1, lane);
            continue;
        }
        EXPECT_EQ(items.GetMissionConfig(2), nullptr) << c.mentions;
        // Exactly one warning for a refused file: it must be neither silent nor told twice.
        ASSERT_EQ(warnings.size(), 1u) << c.mentions;
        EXPECT_NE(warnings[0].find("\"missions/mission_02.txt\""), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(c.mentions), std::string::npos) << warnings[0];
    }
}

// With 40 as the last mission, the index and missions 00 to 40 make 42 missing files. The single
// warning names the first ten in the order of the requests and sums up the rest: 42 - 10 = 32.
TEST(MissionFiles, ManyMissingFilesAreToldInOneLine) {
    AppConfig config;
    config.gameConfigValues.Add("MISSIONS_COUNT", 40);
    std::vector<std::string> warnings;
    Quiet quiet;
    int token = engine::Log::AddListener([&](const engine::LogMessage& m) {
        if (m.kind == engine::LogKind::Warning) warnings.push_back(m.text);
    });
    Items items;
    items.SetFileRequest([](const std::string&, Items::FileDone done) { done(std::nullopt); });
    ASSERT_TRUE(items.LoadConfigs(std::make_shared<AppConfig>(config), nullptr));
    engine::Log::RemoveListener(token);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("\"missionconfig.txt\", \"missions/mission_00.txt\""), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("and 32 more"), std::string::npos) << warnings[0];
}

TEST(MissionFiles, ReadsThatFinishLaterLoadOneAfterAnother) {
    AppConfig config;
    config.gameConfigValues.Add("MISSIONS_COUNT", 0);
    // Keeps the callbacks instead of calling them, so the test decides when each read finishes.
    std::vector<std::pair<std::string, Items::FileDone>> pending;
    // Held by pointer so that the store can be destroyed while a read is still open.
    auto items = std::make_unique<Items>();
    items->SetFileRequest([&](const std::string& path, Items::FileDone done) { pending.emplace_back(path, done); });
    ASSERT_TRUE(items->LoadConfigs(std::make_shared<AppConfig>(config), nullptr));
    ASSERT_EQ(pending.size(), 1u);  // one file at a time
    EXPECT_EQ(items->GetMissionConfig(), nullptr);
    // Answering one read is what sends out the next request, so the list has grown by the time
    // this call returns.
    pending[0].second(std::string("index"));
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[1].first, "missions/mission_00.txt");
    EXPECT_FALSE(items->MissionConfigsLoaded());
    pending[1].second(std::string("a\nb\nc"));
    EXPECT_TRUE(items->MissionConfigsLoaded());
    EXPECT_EQ(items->GetMissionConfig(0)->raw1, "c");
    // A read that finishes after the store is gone does nothing.
    items->LoadMissionConfigs();
    // Loading again starts with a single request, which is left open while the store is destroyed.
    ASSERT_EQ(pending.size(), 3u);
    items.reset();
    pending[2].second(std::string("late"));
}

TEST(MissionFiles, ThroughTheEnginesWebRequest) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(TW_TEST_BINARY_DIR) / "test_tmp" / "web_missions";
    // Clears what an earlier run left behind; a leftover mission_01.txt would spoil the
    // missing-file part of the test.
    fs::remove_all(root);
    ASSERT_TRUE(engine::io::CreateDirectories((root / "streaming" / "missions").string()));
    ASSERT_TRUE(engine::io::WriteText((root / "streaming" / "missionconfig.txt").string(), "index\n"));
    ASSERT_TRUE(engine::io::WriteText((root / "streaming" / "missions" / "mission_00.txt").string(), "a\nb\nc\n"));
    ASSERT_TRUE(engine::io::WriteText((root / "streaming" / "missions" / "mission_02.txt").string(), "x\ny\nz\n"));
    // The assets path is shared by the whole process, so the old value is kept and put back for
    // the tests that follow.
    const std::string savedAssets = engine::io::AssetsPath();
    engine::io::SetAssetsPath(root.string());

    // Declared before the store that sends its requests through it, and therefore destroyed after
    // it.
    engine::net::HttpClient client;
    AppConfig config;
    config.gameConfigValues.Add("MISSIONS_COUNT", 2);
    Items items;
    items.SetFileRequest(Items::WebFileRequest(client));
    {
        Quiet quiet;  // the missing file is reported by the request
        ASSERT_TRUE(items.LoadConfigs(std::make_shared<AppConfig>(config), nullptr));
        EXPECT_FALSE(items.MissionConfigsLoaded());  // nothing arrives before the pump
        // Files are requested one after another, so one pump is not enough: the index and three
        // missions need several rounds. The limit of 100 rounds lets the test fail instead of
        // hanging when loading never ends.
        for (int frame = 0; frame < 100 && !items.MissionConfigsLoaded(); ++frame) {
            client.WaitForCompletion(std::chrono::seconds(5));
            client.PumpCompletions();
        }
    }
    // Restored before the checks below, since a failing ASSERT would leave the test at once.
    engine::io::SetAssetsPath(savedAssets);
    ASSERT_TRUE(items.MissionConfigsLoaded());
    ASSERT_NE(items.GetMissionConfig(), nullptr);
    EXPECT_EQ(*items.GetMissionConfig(), "index\n");
    ASSERT_NE(items.GetMissionConfig(0), nullptr);
    EXPECT_EQ(items.GetMissionConfig(0)->raw1, "c");
    EXPECT_EQ(items.GetMissionConfig(1), nullptr);
    ASSERT_NE(items.GetMissionConfig(2), nullptr);
    EXPECT_EQ(items.GetMissionConfig(2)->raw3, "x");
}

// The promotion pictures are asked for 1 s after start-up, in list order; the
// ones that arrive are kept in order of arrival, failures add nothing.
TEST(ItemsPromotion, PicturesArriveAfterASecond) {
    engine::Engine engine;
    engine::GameObject* host = engine::GameObject::Create("Main");
    auto* component = host->AddComponent<engine::Component>();
    Items items;
    items.promoAppImges =
        "https://pictures.example/a.png,https://pictures.example/b.png,https://pictures.example/c.png";
    std::vector<std::string> asked;
    std::vector<std::function<void(Items::Picture)>> pending;
    items.StartPromotion(*component, [&](const std::string& url, std::function<void(Items::Picture)> done) {
        asked.push_back(url);
        pending.push_back(std::move(done));
    });
    // 59 steps of 1/60 s make about 0.983 s, just short of the delay; the 60th step reaches it.
    for (int i = 0; i < 59; ++i) engine.Step(1.0 / 60);
    EXPECT_TRUE(asked.empty()) << "nothing before 1 s";
    engine.Step(1.0 / 60);
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[2], "https://pictures.example/c.png");
    EXPECT_FALSE(items.preloadedImages) << "no list until a picture arrives";
    // The width serves as a tag that tells the pictures apart in the list.
    auto picture = [](int width) {
        auto image = std::make_shared<engine::io::ImageData>();
        image->width = width;
        return Items::Picture(image);
    };
    // Answers arrive as third, first, second, and the first one fails. The list must then hold
    // widths 3 and 2: arrival order, with no empty place for the failure.
    pending[2](picture(3));
    pending[0](nullptr);  // a failed download
    pending[1](picture(2));
    ASSERT_TRUE(items.preloadedImages);
    ASSERT_EQ(items.preloadedImages->size(), 2u);
    EXPECT_EQ((*items.preloadedImages)[0]->width, 3);
    EXPECT_EQ((*items.preloadedImages)[1]->width, 2);

    // No addresses: nothing is asked for.
    Items none;
    none.promoAppImges.clear();
    bool askedAny = false;
    none.StartPromotion(*component, [&](const std::string&, std::function<void(Items::Picture)>) { askedAny = true; });
    // 90 steps are 1.5 s, well past the delay, so a late request would be seen.
    for (int i = 0; i < 90; ++i) engine.Step(1.0 / 60);
    EXPECT_FALSE(askedAny);
}
