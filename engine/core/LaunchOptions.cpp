/*
 * Turns the command line into a LaunchOptions in one pass from left to right, then checks the rule
 * that ties --screenshot to --frames. Numbers go through ParseNumber, which accepts a whole string
 * or nothing, and the value lambda fetches the argument that follows a flag. Parsing stops at the
 * first bad argument with a message in error; o keeps what earlier flags set, so use it only when
 * the result is true. A repeated flag replaces its earlier value, except --screenshot, which adds
 * to a list.
 */
#include "engine/core/LaunchOptions.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/core/Clock.h"

namespace engine {
namespace {
template <typename T>
bool ParseNumber(const std::string& s, T& out) {
    // from_chars ignores the locale and skips no leading spaces, so " 5" and "+5" both fail.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The end test rejects "10abc", where from_chars succeeds on the 10 and stops; empty or
    // out-of-range text fails through ec.
    return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

// The ranges in this text repeat the limits tested in ParseLaunchOptions, so change both together.
const char* LaunchHelp() {
    return "usage: trenchwork [flags]\n"
           "  --headless                 no window, fixed time step\n"
           "  --frames N                 stop after N frames\n"
           "  --dt SECONDS               the headless time step, 0.0001 to 1 (default 1/60)\n"
           "  --seed S                   seed both random streams\n"
           "  --settings PATH            the stored-settings file (:memory: allowed)\n"
           "  --env production|development  the build environment switch\n"
           "  --clock ISO8601            start the wall clock at this instant (then it follows game time)\n"
           "  --script FILE              timed inputs and commands, one JSON object a line\n"
           "  --screenshot FRAME:PATH    write that frame (1 is the first) as PNG (repeatable)\n"
           "  --summary PATH             write a JSON summary on exit\n"
           "  --scene NAME               start in this scene\n"
           "  --size WxH                 the window (or headless screen) size in pixels, 320x240 to 7680x4320 (default "
           "1280x720)\n"
           "  --help                     this text\n";
}

bool ParseLaunchOptions(int argc, const char* const* argv, LaunchOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        // Moves i onto the value so the loop does not read it as a flag. An argument that starts
        // with dashes is taken as a value too.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                error = flag + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (flag == "--headless") o.headless = true;
        else if (flag == "--help" || flag == "-h") o.help = true;
        else if (flag == "--frames") {
            if (!value(v) || !ParseNumber(v, o.frames) || o.frames < 0) {
                // A missing value has already left its own message, which must not be overwritten.
                // This relies on the caller passing error in empty.
                if (error.empty()) error = "--frames needs a non-negative integer, got \"" + v + "\"";
                return false;
            }
        } else if (flag == "--seed") {
            std::uint64_t s = 0;
            if (!value(v) || !ParseNumber(v, s)) {
                if (error.empty()) error = "--seed needs an unsigned integer, got \"" + v + "\"";
                return false;
            }
            // Set only after a good parse, so an absent flag leaves the optional empty and stays
            // distinct from seed 0.
            o.seed = s;
        } else if (flag == "--dt") {
            // from_chars also reads "nan", which would pass both range comparisons because they
            // are false for NaN; isfinite stops it.
            double d = 0;
            // A finite step, and not so small that game time stands still.
            if (!value(v) || !ParseNumber(v, d) || !std::isfinite(d) || d < 0.0001 || d > 1) {
                if (error.empty()) error = "--dt needs seconds from 0.0001 to 1, got \"" + v + "\"";
                return false;
            }
            o.dt = d;
        } else if (flag == "--settings") {
            if (!value(o.settingsPath)) return false;
        } else if (flag == "--env") {
            if (!value(o.environment)) return false;
            if (o.environment != "production" && o.environment != "development") {
                error = "--env must be production or development, got \"" + o.environment + "\"";
                return false;
            }
        } else if (flag == "--clock") {
            // The option keeps the text as given; the parse below only checks it, so a bad instant
            // fails at launch.
            if (!value(o.clock)) return false;
            std::string why;
            if (!Clock::ParseIso8601(o.clock, &why)) {
                error = "--clock: " + why;
                return false;
            }
        } else if (flag == "--script") {
            if (!value(o.scriptPath)) return false;
        } else if (flag == "--summary") {
            if (!value(o.summaryPath)) return false;
        } else if (flag == "--scene") {
            if (!value(o.scene)) return false;
        } else if (flag == "--size") {
            if (!value(v)) return false;
            // Splits at the first lowercase x: "800x600" gives 800 and 600, while "800x600x2"
            // leaves "600x2" for the height, which ParseNumber refuses.
            const auto x = v.find('x');
            int w = 0, h = 0;
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) ||
                w < 320 || h < 240 || w > 7680 || h > 4320) {
                error = "--size needs WIDTHxHEIGHT from 320x240 to 7680x4320, got \"" + v + "\"";
                return false;
            }
            o.width = w;
            o.height = h;
        } else if (flag == "--screenshot") {
            if (!value(v)) return false;
            // Only the first colon separates, so the path may hold more: "10:C:/a.png" is frame 10
            // and path "C:/a.png". "10:" fails because no path follows.
            auto colon = v.find(':');
            std::int64_t frame = 0;
            if (colon == std::string::npos || !ParseNumber(v.substr(0, colon), frame) || colon + 1 >= v.size()) {
                error = "--screenshot needs FRAME:PATH, got \"" + v + "\"";
                return false;
            }
            if (frame < 1) {
                error = "--screenshot: frames count from 1, got \"" + v + "\"";
                return false;
            }
            o.screenshots.emplace_back(frame, v.substr(colon + 1));
        } else {
            error = "unknown flag \"" + flag + "\" (see --help)";
            return false;
        }
    }
    // Runs after the loop because --frames may come after --screenshot. With --frames 10, frame 10
    // passes and 11 fails; the default of -1 sets no limit.
    for (const auto& [frame, path] : o.screenshots)
        if (o.frames >= 0 && frame > o.frames) {
            error = "--screenshot " + std::to_string(frame) + ":" + path + " is past the last frame (--frames " +
                    std::to_string(o.frames) + ")";
            return false;
        }
    return true;
}

}  // namespace engine
