#include "game/storage/SaveProblem.h"

#include "engine/core/Log.h"
#include "engine/storage/Settings.h"

namespace {
struct State {
    std::string reason;
    bool told = false;
};
State& Get() {
    static State state;
    return state;
}
}  // namespace

void SaveProblem::Watch(engine::Settings& settings) {
    settings.SetFailureListener([](const std::string& reason) { Report(reason); });
    if (!settings.Ok() || settings.ReadOnly()) Report(settings.LastError());
}

void SaveProblem::Report(const std::string& reason) {
    State& s = Get();
    if (!s.reason.empty()) return;
    s.reason = reason.empty() ? "the save could not be written" : reason;
    engine::Log::Error("Progress cannot be kept this run: " + s.reason);
}

bool SaveProblem::Any() { return !Get().reason.empty(); }

const std::string& SaveProblem::Reason() { return Get().reason; }

std::string SaveProblem::Message() {
    std::string why = Get().reason;
    if (why.rfind("settings: ", 0) == 0) why.erase(0, 10);
    return "Progress cannot be saved this run: what you win now is lost when the game closes.\n(" + why + ")";
}

bool SaveProblem::TakeUntold() {
    State& s = Get();
    if (s.reason.empty() || s.told) return false;
    s.told = true;
    return true;
}

void SaveProblem::Reset() { Get() = State{}; }
