#pragma once
// The headless runner's interface action: {"do": "press", "name": NAME} or
// {"do": "press", "path": "Window/Frame/Button"} taps the centre of an
// interface element through the same input path as a real tap. The run stops
// with a clear message when the element is missing, hidden or cannot take the
// tap (not interactable, or covered by another element). {"do": "type",
// "text": T, "backspaces": N} presses Backspace N times, then types T into
// the text field that has the focus, as the keyboard does.
#include <string>

namespace engine {
class GameObject;
}

class InterfaceScriptActions {
public:
    // Registers "press" and "type" with the application shell.
    static void Register();
    // The element a name or a path of names points at: the topmost shown one
    // when several match, else the first. Null when nothing matches.
    static engine::GameObject* Find(const std::string& path);
    // Checks the element and queues a press and release at its centre; false
    // with the reason otherwise.
    static bool Press(const std::string& path, std::string& error);
};
