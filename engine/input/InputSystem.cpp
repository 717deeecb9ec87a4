/*
 * Runs the input queue once per frame and feeds it scripted taps, drags and key presses. Install
 * connects the application's SDL and resize events and registers the script actions, which inject
 * events at once or start a drag. OnStage then moves each drag along before it calls
 * Input::BeginFrame, so the new positions count in that same frame. Script points run from the
 * top-left corner and are turned around as they are read.
 */
#include "engine/input/InputSystem.h"

#include <cmath>
#include <memory>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

using Json = Application::Json;

// Writes out only on success and error on every failure. It doesn't check that the values are
// finite; the caller does that with Finite.
bool ReadPoint(const Json& j, const char* key, Vector2& out, std::string& error) {
    if (!j.contains(key)) {
        error = std::string("needs \"") + key + "\"";
        return false;
    }
    const Json& v = j[key];
    if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
        out = Input::FromTopLeft({v[0].get<float>(), v[1].get<float>()});
        return true;
    }
    if (v.is_object() && v.contains("x") && v.contains("y") && v["x"].is_number() && v["y"].is_number()) {
        out = Input::FromTopLeft({v["x"].get<float>(), v["y"].get<float>()});
        return true;
    }
    error = std::string("\"") + key + "\" must be [x, y] or {\"x\": x, \"y\": y} in screen pixels";
    return false;
}

bool Finite(Vector2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Looked up on each call, because the script actions hold no pointer to the system. Null when
// there is no application or it has no InputSystem.
InputSystem* Current() {
    Application* app = Application::Current();
    return app ? app->engine().GetSystem<InputSystem>() : nullptr;
}

}  // namespace

void InputSystem::OnStage(FrameStage stage) {
    if (stage != FrameStage::Input) return;
    for (auto& d : drags_) {
        // Progress from start to end: a 0.5 second drag begun at 2.0 is at 0.5, halfway, when the
        // time is 2.25. A length of zero counts as finished and avoids the division.
        double u = d.seconds > 0 ? (Time::time() - d.start) / d.seconds : 1;
        if (u >= 1) {
            // Reaches the exact end point with the button still down, then lets go there, even if
            // the last step overshot the time.
            Input::InjectPointer(d.to.x, d.to.y, true);
            Input::InjectPointer(d.to.x, d.to.y, false);
        } else {
            Vector2 p = d.from + (d.to - d.from) * float(u);
            Input::InjectPointer(p.x, p.y, true);
        }
    }
    // The same end test as above, so a drag goes in the very frame its release was queued. Done
    // after the loop, which must not lose elements while it runs.
    std::erase_if(drags_, [](const Drag& d) { return d.seconds <= 0 || Time::time() - d.start >= d.seconds; });
    Input::BeginFrame();
}

// The press is queued at once; the following moves and the release come from OnStage.
void InputSystem::StartDrag(Vector2 from, Vector2 to, double seconds) {
    Input::InjectPointer(from.x, from.y, true);
    drags_.push_back({from, to, seconds, Time::time()});
}

InputSystem* InputSystem::Install(Application& app) {
    InputSystem* sys = app.engine().GetSystem<InputSystem>();
    if (!sys) {
        auto owned = std::make_unique<InputSystem>();
        // Taken before the move, which leaves owned empty; the engine owns the system from then
        // on.
        sys = owned.get();
        app.engine().AddSystem(std::move(owned));
    }
    // Reset leaves the screen size alone, so it is set here for the first conversions to use the
    // right height.
    Input::Reset();
    Input::SetScreenSize(app.windowWidth(), app.windowHeight());
    app.sdlEvent.Add([](const SDL_Event& e) { Input::HandleEvent(e); });
    app.resized.Add([](int w, int h) { Input::SetScreenSize(w, h); });

    Application::RegisterScriptAction("tap", [](const Json& j, std::string& error) {
        if (!j.contains("x") || !j.contains("y") || !j["x"].is_number() || !j["y"].is_number()) {
            error = "needs numbers \"x\" and \"y\" (screen pixels)";
            return false;
        }
        // Script positions are pixels as in a screenshot: from the top-left corner.
        Vector2 p = Input::FromTopLeft({j["x"].get<float>(), j["y"].get<float>()});
        if (!Finite(p)) {
            error = "\"x\" and \"y\" must be finite";
            return false;
        }
        // Both go into the queue together; the release waits a frame, so the game sees the touch
        // begin and then end.
        Input::InjectPointer(p.x, p.y, true);
        Input::InjectPointer(p.x, p.y, false);
        return true;
    });
    Application::RegisterScriptAction("drag", [](const Json& j, std::string& error) {
        Vector2 from, to;
        if (!ReadPoint(j, "from", from, error) || !ReadPoint(j, "to", to, error)) return false;
        double seconds = 0.25;
        if (j.contains("seconds")) {
            // Written as a negated >= so that NaN fails too; a plain < 0 would let it through.
            if (!j["seconds"].is_number() || !(j["seconds"].get<double>() >= 0) ||
                !std::isfinite(j["seconds"].get<double>())) {
                error = "\"seconds\" must be a number of at least 0";
                return false;
            }
            seconds = j["seconds"].get<double>();
        }
        if (!Finite(from) || !Finite(to)) {
            error = "points must be finite";
            return false;
        }
        InputSystem* s = Current();
        if (!s) {
            error = "input is not running";
            return false;
        }
        s->StartDrag(from, to, seconds);
        return true;
    });
    Application::RegisterScriptAction("key", [](const Json& j, std::string& error) {
        if (!j.contains("key") || !j["key"].is_string()) {
            error = "needs a text \"key\" (an SDL key name such as \"Escape\")";
            return false;
        }
        const std::string name = j["key"].get<std::string>();
        SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
        if (key == SDLK_UNKNOWN) {
            // At most 40 characters of the name are quoted, which keeps the message short.
            error = "unknown key \"" + name.substr(0, 40) + "\"";
            return false;
        }
        // As with a tap, the release waits, so GetKeyDown and GetKeyUp turn true in separate
        // frames.
        Input::InjectKey(key, true);
        Input::InjectKey(key, false);
        return true;
    });
    return sys;
}

}  // namespace engine
