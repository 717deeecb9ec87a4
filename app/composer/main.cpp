// Builds the units' sprite-sheet atlases from the baked skeletal templates:
// runs the sheet-authoring scene headless over every figure under
// ASSETS_DIR/anim/units whose atlas is missing or older than the figure or
// this program, writing ASSETS_DIR/streaming/<figure>/Texture.png and
// TextureData.json.
// Usage: sheet_composer ASSETS_DIR [--force] [figure ...]
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/io/Files.h"
#include "game/render/SpriteSheetAuthoringScene.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s ASSETS_DIR [--force] [figure ...]\n", argv[0]);
        return 2;
    }
    const fs::path assets = argv[1];
    bool force = false;
    std::vector<std::string> asked;
    for (int i = 2; i < argc; ++i) {
        if (std::string(argv[i]) == "--force") force = true;
        else asked.push_back(argv[i]);
    }
    engine::io::SetAssetsPath(assets.string());
    std::error_code ec;
    const auto self = fs::last_write_time(fs::canonical("/proc/self/exe", ec), ec);
    std::vector<std::string> figures;
    for (const auto& e : fs::directory_iterator(assets / "anim" / "units", ec)) {
        if (e.path().extension() != ".json") continue;
        const std::string name = e.path().stem().string();
        if (!asked.empty() && std::find(asked.begin(), asked.end(), name) == asked.end()) continue;
        const fs::path out = assets / "streaming" / name / "TextureData.json";
        std::error_code e1, e2;
        const auto outTime = fs::last_write_time(out, e1);
        const bool stale = force || e1 || outTime < fs::last_write_time(e.path(), e2) || outTime < self;
        if (stale) figures.push_back(name);
    }
    if (figures.empty()) {
        std::printf("sheet_composer: atlases are up to date\n");
        return 0;
    }
    engine::Random::SeedAll(1);
    engine::Engine engine;
    auto& job = SpriteSheetAuthoringScene::NextJob();
    job.figures = figures;
    SpriteSheetAuthoringScene::Register();
    engine.scenes().LoadScene(SpriteSheetAuthoringScene::kName);
    for (int frame = 0; frame < 200000 && !engine.quitRequested(); ++frame) engine.Step(1.0 / 60.0);
    std::printf("sheet_composer: %d atlases written, %d failed\n", SpriteSheetAuthoringScene::Written(),
                SpriteSheetAuthoringScene::Failed());
    return SpriteSheetAuthoringScene::Failed() == 0 && engine.quitRequested() ? 0 : 1;
}
