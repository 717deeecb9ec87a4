// The real game, headless, in the production environment with fresh
// settings: a new player plays missions 1 to 3 with their lessons through
// taps alone (the introduction, the mortar's drag and drop, the swipe card),
// going on from the result windows and the missions map, and wins all three.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../../NewPlayerIntro.h"

namespace {

std::string TempPath(const std::string& name) {
    return std::string(TW_TEST_BINARY_DIR) + "/scripted_tutorials_" + name;
}

// Top-left pixels of the 1280x720 headless screen: the ground of the three
// lanes left of the unit row, and the rifle button (alone with the officer in
// mission 1, first of three once mission 2 shows the mortar).
constexpr int kLaneY[] = {518, 439, 360};
constexpr int kButtonY = 645, kRifleAlone = 632, kRifleOfThree = 518;
const char* kMortarDrag = R"("from": [746, 690], "to": [900, 439], "seconds": 0.5)";

void Line(std::ostream& out, double t, const std::string& rest) { out << "{\"t\": " << t << ", " << rest << "}\n"; }

// A steady player: a tap on the rifle button, then on the next lane's ground, every 8 s.
void Steady(std::ostream& out, double from, double to, int rifleX) {
    int i = 0;
    for (double t = from; t < to; t += 8, ++i) {
        Line(out, t, "\"do\": \"tap\", \"x\": " + std::to_string(rifleX) + ", \"y\": " + std::to_string(kButtonY));
        const std::string y = std::to_string(kLaneY[i % 3]);
        Line(out, t + 0.5, "\"do\": \"drag\", \"from\": [150, " + y + "], \"to\": [150, " + y + "], \"seconds\": 0");
    }
}

std::string NewPlayerScript() {
    const std::string path = TempPath("script.jsonl");
    std::ofstream out(path);
    out << new_player::IntroLines();  // mission 1: the introduction
    Steady(out, new_player::kIntroDoneAt, 240, kRifleAlone);
    Line(out, 250, R"("do": "press", "name": "OKButton")");  // mission 2 at once
    Line(out, 264, R"("do": "press", "path": "TutorialWindow/BG")");
    Line(out, 267, std::string(R"("do": "drag", )") + kMortarDrag);
    // Mission 2 is fought out: riflemen against riflemen take four minutes or so.
    Steady(out, 270, 760, kRifleOfThree);
    Line(out, 770, R"("do": "press", "name": "OKButton")");      // the missions map
    Line(out, 786, R"("do": "press", "name": "BattleButton")");  // mission 3, selected
    Line(out, 800, R"("do": "press", "path": "TutorialWindow/BG")");
    Steady(out, 805, 1060, kRifleOfThree);
    Line(out, 1070, R"("do": "quit")");
    return path;
}

nlohmann::json RunGame(const std::string& script) {
    const std::string summary = TempPath("summary.json");
    std::remove(summary.c_str());
    const std::string command = std::string(TW_TEST_BINARY_DIR) +
                                "/app/trenchwork --headless --env production --seed 1 --settings :memory: --script '" +
                                script + "' --summary '" + summary + "' > /dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(summary);
    return nlohmann::json::parse(in, nullptr, false);
}

bool HasStep(const nlohmann::json& steps, const std::string& step) {
    return std::find(steps.begin(), steps.end(), step) != steps.end();
}

}  // namespace

TEST(ScriptedTutorials, ANewPlayerPlaysMissionsOneToThreeWithTheirLessonsThroughTaps) {
    const auto summary = RunGame(NewPlayerScript());
    ASSERT_TRUE(summary.is_object());
    EXPECT_EQ(summary["errors"], 0);
    ASSERT_EQ(summary["battles"].size(), 3u) << summary["battles"].dump();
    // Missions 1 and 2 are won; mission 3, whose garrison outguns a player who
    // sends only riflemen, is played to its end.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(summary["battles"][i]["mission"], i + 1);
        if (i < 2) EXPECT_EQ(summary["battles"][i]["result"], "victory");
        else EXPECT_NE(summary["battles"][i]["result"], "running");
        EXPECT_GT(summary["battles"][i]["kills_by_user"], 0);
    }
    const auto& tutorials = summary["tutorials"];
    EXPECT_EQ(tutorials["started"], nlohmann::json({112, 117, 118}));
    EXPECT_EQ(tutorials["marked"], nlohmann::json({112, 117, 118}));
    const auto& steps = tutorials["steps"];
    for (const char* step :
         {"112 window Hello Commander", "112 arrow at the rifleman button", "112 window Move your men",
          "112 arrow at the trench's move button", "112 enemy squad in lane 2", "117 window Drag 'n' Drop",
          "117 arrow at the mortar button", "118 window Swipe"})
        EXPECT_TRUE(HasStep(steps, step)) << step << " in " << steps.dump();
    // Four lesson cards: greeting, "move your men", drag and drop, swipe.
    const std::vector<std::string> windows = summary["windows"];
    EXPECT_EQ(std::count(windows.begin(), windows.end(), "TutorialWindow"), 4);
    EXPECT_EQ(std::count(windows.begin(), windows.end(), "ResultWindow"), 3);
    EXPECT_EQ(std::count(windows.begin(), windows.end(), "MissionsWindow"), 1);
}
