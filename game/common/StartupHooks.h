#pragma once
// Calls into start-up (`Main`, game/startup) from the floors above it, which do
// not include it, and from start-up into the windows. Main fills its own hooks
// as soon as it is part of the program; the window framework and the facade fill
// the window hooks that Main's restart calls. Each does nothing until set.
#include <functional>

namespace engine {
class Settings;
}

struct StartupHooks {
    // Main: the process's stored settings, opened at the first call (the
    // consent gate reads them before start-up proper), and a restart of the
    // running Main (`reset` clears the player store first; nothing without a Main).
    std::function<engine::Settings&()> processSettings;
    std::function<void(bool reset)> restart;

    // The windows that arrive later: close every window, show the main menu.
    struct Windows {
        std::function<void()> closeAllWindows;
        std::function<void()> showMainMenuWindow;
    };
    Windows windows;

    static StartupHooks& Get();
    // Restarts through the running Main, when there is one.
    static void Restart(bool reset) {
        if (Get().restart) Get().restart(reset);
    }
};

inline StartupHooks& StartupHooks::Get() {
    static StartupHooks hooks;
    return hooks;
}
