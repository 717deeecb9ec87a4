#include "game/storage/MarkedTimer.h"

#include <charconv>
#include <cstdint>
#include <optional>

#include "engine/storage/Settings.h"
#include "game/data/DateTime.h"

namespace {

std::optional<std::int64_t> StoredStart(const engine::Settings& settings, const std::string& id) {
    if (settings.TypeOf(id) != engine::SettingType::String) return std::nullopt;
    const std::string text = settings.GetString(id);
    std::int64_t ticks = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), ticks);
    // The whole text must be a non-negative number: "12x" stops the parse early and counts as no
    // start.
    if (ec != std::errc() || end != text.data() + text.size() || ticks < 0) return std::nullopt;
    return ticks;
}

}  // namespace

void MarkedTimer::Register(const std::string& id) {
    if (!StoredStart(*settings_, id)) ResetTimer(id);
}

void MarkedTimer::ResetTimer(const std::string& id) {
    settings_->SetString(id, std::to_string(DateTime::UtcNow().ticks()));
}

float MarkedTimer::GetElapsedTime(const std::string& id) const {
    const auto start = StoredStart(*settings_, id);
    if (!start) return 0.f;
    const std::int64_t elapsedTicks = DateTime::UtcNow().ticks() - *start;
    if (elapsedTicks <= 0) return 0.f;
    const std::int64_t millis = elapsedTicks / 10'000;
    return float(double(millis) / 1000.0);
}
