// The importer executable that the build runs: it writes the asset for a good
// configuration and refuses a broken one without writing anything.
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "DataTestHelpers.h"
#include "engine/io/Files.h"
#include "game/data/AppConfig.h"

namespace {

namespace fs = std::filesystem;

// The status starts at -1, so a run that never happened cannot pass for a success.
struct ImportRun {
    int status = -1;
    std::string output;
};

ImportRun Import(const fs::path& input, const fs::path& asset) {
    const fs::path importer = fs::path(TW_TEST_BINARY_DIR) / "app" / "importer";
    // The log goes beside the asset's folder, not into it: "good/AppConfig.json" logs to
    // "good.log". The shell opens the log before the importer starts, when the asset's folder does
    // not exist yet.
    const fs::path log = asset.parent_path().string() + ".log";
    const std::string command =
        importer.string() + " '" + input.string() + "' '" + asset.string() + "' > '" + log.string() + "' 2>&1";
    ImportRun run;
    run.status = std::system(command.c_str());
    run.output = engine::io::ReadText(log.string()).value_or("");
    return run;
}

}  // namespace

TEST(Importer, WritesTheAssetOrRefusesABrokenConfiguration) {
    const fs::path dir = fs::path(TW_TEST_BINARY_DIR) / "test_tmp" / "importer";
    // An asset left by an earlier run would spoil the checks that a refused import writes nothing.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path good = fs::path(TW_FIXTURES_DIR) / "data" / "tiny_config.json";

    const ImportRun ok = Import(good, dir / "good" / "AppConfig.json");
    ASSERT_EQ(ok.status, 0) << ok.output;
    std::string error;
    EXPECT_TRUE(AppConfig::ReadFromFile((dir / "good" / "AppConfig.json").string(), error)) << error;

    // A unit whose reward list names experience twice.
    auto broken = datatest::Json::parse(datatest::Fixture("tiny_config.json"));
    // The subgroup is found by its key, so its position does not matter. The rewards are an array
    // of one-key objects, which is how the same id can appear twice.
    for (auto& sub : broken["groups"][0]["ROOT"]["subgroups"])
        if (sub.contains("SCENE_ITEMS"))
            sub["SCENE_ITEMS"]["items"][0]["data"]["C"]["hr"].push_back(datatest::Json{{"155", 1}});
    ASSERT_TRUE(engine::io::WriteText((dir / "broken.json").string(), broken.dump()));
    const ImportRun refused = Import(dir / "broken.json", dir / "broken" / "AppConfig.json");
    EXPECT_NE(refused.status, 0);
    // The message must name the group and the item, so that whoever edits the configuration can
    // find the record.
    EXPECT_NE(refused.output.find("group \"SCENE_ITEMS\", item \"RIFLEMAN\""), std::string::npos) << refused.output;
    EXPECT_FALSE(fs::exists(dir / "broken" / "AppConfig.json"));

    // An input that does not exist must fail like a broken one, with no asset written.
    const ImportRun missing = Import(dir / "no_such.json", dir / "missing" / "AppConfig.json");
    EXPECT_NE(missing.status, 0);
    EXPECT_FALSE(fs::exists(dir / "missing" / "AppConfig.json"));
}
