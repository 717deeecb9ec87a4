// The configuration importer: reads the configuration JSON, turns every group
// into records and writes the configuration asset the game loads at start-up.
// Run by the build, so the asset always matches the JSON. A broken
// configuration stops it with a message naming the group and item, and no
// asset is written.
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "game/data/AppConfig.h"
#include "game/data/BuildConfig.h"
#include "game/data/Items.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: importer CONFIG_JSON ASSET_FILE\n");
        return 2;
    }
    const std::string input = argv[1];
    const std::string output = argv[2];
    // The asset is the production configuration whatever the environment.
    BuildConfig::env = Data::ENVIRONMENT::PRODUCTION;

    const auto text = engine::io::ReadText(input);
    if (!text) {
        engine::Log::Error("Cannot read the configuration " + input);
        return 1;
    }
    Items items;
    std::string error;
    const auto errorsBefore = engine::Log::Count(engine::LogKind::Error);
    if (!items.LoadConfigs(*text, &error)) return 1;
    auto asset = items.BuildAppConfig(&error);
    if (!asset) return 1;
    // Values the records could only default (a text where a number belongs, a
    // level name without its number) were logged above: refuse them too.
    if (engine::Log::Count(engine::LogKind::Error) != errorsBefore) {
        engine::Log::Error("Configuration import stopped: the configuration has errors (see above)");
        return 1;
    }

    // What the game will see: the asset must restore whole.
    std::string check;
    if (!AppConfig::Deserialize(asset->Serialize(), check)) {
        engine::Log::Error("The configuration asset does not restore: " + check);
        return 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(output).parent_path(), ec);
    if (!asset->WriteToFile(output, error)) {
        engine::Log::Error("Cannot write the configuration asset: " + error);
        return 1;
    }
    std::printf("importer: %zu items, %zu units, %zu missions -> %s\n", items.GetAllRawItems().size(),
                asset->sceneItems.size(), asset->missionsItems.size(), output.c_str());
    return 0;
}
