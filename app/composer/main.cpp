// Builds the units' sprite-sheet atlases from the baked skeletal templates:
// runs the sheet-authoring scene headless over every figure under
// ASSETS_DIR/anim/units whose atlas is missing or older than the figure or
// this program, writing ASSETS_DIR/streaming/<figure>/Texture.png and
// TextureData.json.
// Usage: sheet_composer ASSETS_DIR [--force] [figure ...]
// Exits 1, saying why, when there are no figures, a named figure does not
// exist or any atlas could not be written.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/io/Files.h"
#include "game/render/SpriteSheetAuthoringScene.h"

namespace fs = std::filesystem;

namespace {

// Runs the authoring scene over the given figures in one engine, with fixed seeds and a fixed time
// step. The figures are put in the job before the scene loads.
bool Compose(const std::vector<std::string>& figures) {
    engine::Random::SeedAll(1);
    engine::Engine engine;
    auto& job = SpriteSheetAuthoringScene::NextJob();
    job.figures = figures;
    SpriteSheetAuthoringScene::Register();
    engine.scenes().LoadScene(SpriteSheetAuthoringScene::kName);
    // The scene signals that it is done by asking to quit. The limit of 200000 frames, about 55
    // minutes of scene time, stops a run that never does, and the return line counts that as
    // failure.
    for (int frame = 0; frame < 200000 && !engine.quitRequested(); ++frame) engine.Step(1.0 / 60.0);
    return SpriteSheetAuthoringScene::Failed() == 0 && engine.quitRequested();
}

}  // namespace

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
    // The program's own age, found through Linux's link to the running executable: a rebuilt
    // composer makes older atlases stale. If it cannot be read, the result is the earliest
    // possible time, which makes no atlas stale.
    const auto self = fs::last_write_time(fs::canonical("/proc/self/exe", ec), ec);
    const fs::path units = assets / "anim" / "units";
    std::vector<std::string> all;
    for (const auto& e : fs::directory_iterator(units, ec))
        if (e.path().extension() == ".json") all.push_back(e.path().stem().string());
    if (ec || all.empty()) {
        std::fprintf(stderr, "sheet_composer: no skeletal figures in \"%s\"%s%s\n", units.string().c_str(),
                     ec ? ": " : "", ec ? ec.message().c_str() : "");
        return 1;
    }
    bool unknown = false;
    for (const std::string& name : asked)
        if (std::find(all.begin(), all.end(), name) == all.end()) {
            std::fprintf(stderr, "sheet_composer: there is no figure \"%s\" in \"%s\"\n", name.c_str(),
                         units.string().c_str());
            unknown = true;
        }
    if (unknown) return 1;
    std::vector<std::string> figures;
    for (const std::string& name : all) {
        // Going through the folder's list, not the names asked for, means a figure named twice is
        // composed once.
        if (!asked.empty() && std::find(asked.begin(), asked.end(), name) == asked.end()) continue;
        const fs::path out = assets / "streaming" / name / "TextureData.json";
        std::error_code e1, e2;
        const auto outTime = fs::last_write_time(out, e1);
        // A missing atlas sets e1 and counts as stale at once, before its meaningless time is
        // compared.
        const bool stale = force || e1 || outTime < fs::last_write_time(units / (name + ".json"), e2) || outTime < self;
        if (stale) figures.push_back(name);
    }
    if (figures.empty()) {
        std::printf("sheet_composer: atlases are up to date\n");
        return 0;
    }
    // Up to four worker processes, each with an engine of its own, share the figures.
    const int workers = int(std::min<size_t>(figures.size(), 4));
    std::vector<pid_t> children;
    for (int w = 0; w < workers; ++w) {
        std::vector<std::string> part;
        // Deals the figures out like cards: with 10 figures and 4 workers, worker 0 gets 0, 4 and
        // 8, and worker 3 gets 3 and 7. No figure goes to two workers.
        for (size_t i = size_t(w); i < figures.size(); i += size_t(workers)) part.push_back(figures[i]);
        // Output still buffered at the fork would be copied into the child and could be printed
        // twice.
        std::fflush(nullptr);
        // A single figure needs no fork: pid stays 0 and this process does the work itself.
        const pid_t pid = workers > 1 ? fork() : 0;
        if (pid < 0) {
            std::perror("sheet_composer: fork");
            return 1;
        }
        if (pid > 0) {
            children.push_back(pid);
            continue;
        }
        const bool ok = Compose(part);
        // A forked child leaves by _exit, which skips the exit handlers and static destructors
        // inherited from the parent.
        if (workers > 1) _exit(ok ? 0 : 1);
        return ok ? 0 : 1;
    }
    bool ok = true;
    for (pid_t pid : children) {
        int status = 0;
        // waitpid stands first and ok last, so each child is waited for even after another has
        // failed. A child killed by a signal counts as a failure.
        ok = waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0 && ok;
    }
    std::fprintf(ok ? stdout : stderr, "sheet_composer: %zu atlases composed%s\n", figures.size(),
                 ok ? "" : ", with failures");
    return ok ? 0 : 1;
}
