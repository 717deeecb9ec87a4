#pragma once
// The scene of the sheet-authoring tool: an off-screen render camera and, one
// after another, each skeletal unit template of the job list with its
// composer. `sheet_composer` (app/composer) runs it at build time; the game
// runs it too with `trenchwork --headless --scene SpriteSheetAuthoringScene`
// (every baked figure). When the list is done the engine is asked to quit;
// the game's run then exits with 1 when any figure failed (each failure is an
// error line naming the figure).
#include <string>
#include <vector>

namespace SpriteSheetAuthoringScene {

constexpr const char* kName = "SpriteSheetAuthoringScene";

struct Job {
    std::vector<std::string> figures;  // empty: every figure under <assets>/anim/units
    std::string outputFolder;          // empty: the streaming-assets folder
    std::vector<std::string> animations{"Entry", "Idle", "Run", "Attack", "FallBack", "FallFront"};
    int framesCount = 8;
    int supersample = 2;
    bool quitWhenDone = true;
};

// The job the next load of the scene runs.
Job& NextJob();
// Figures written and failed by the last run.
int Written();
int Failed();
void Register();

}  // namespace SpriteSheetAuthoringScene
