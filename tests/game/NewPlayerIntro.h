#pragma once
// Script lines that play a new player's introduction in mission 1 through the
// interface, as a finger would: close the greeting, press the rifle button,
// tap lane 1 (a top-left pixel of the 1280x720 headless screen), and send the
// squad on from its trench's button once it sits there. The opponent joins
// the battle when the lesson ends; scripts go on from kIntroDoneAt.
#include <string>

namespace new_player {

inline constexpr double kIntroDoneAt = 62;

inline std::string IntroLines() {
    return R"({"t": 25, "do": "press", "path": "TutorialWindow/BG"}
{"t": 27, "do": "press", "name": "ItemButton_56"}
{"t": 29, "do": "drag", "from": [150, 439], "to": [150, 439], "seconds": 0}
{"t": 58, "do": "press", "name": "UnitActionMoveButton"}
)";
}

}  // namespace new_player
