/*
 * Splits a mission text into three lane lines and, separately, checks whether such a text is
 * usable. Problem returns a message for the first fault it meets; SetData checks nothing, so a
 * caller that needs complete lanes has to ask Problem first.
 */
#include "game/data/MissionConfigData.h"

#include <string>

namespace Data {

void MissionConfigData::SetData(std::string_view text) {
    std::string* lines[3] = {&raw3, &raw2, &raw1};
    // Cleared first, so that a text with fewer lines leaves no lane from an earlier call.
    for (std::string* line : lines) line->clear();
    std::size_t start = 0;
    // start equals the size after a final line feed; substr then gives an empty line, while a
    // larger start would make it throw.
    for (int i = 0; i < 3 && start <= text.size(); ++i) {
        const auto lf = text.find('\n', start);
        *lines[i] = std::string(text.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start));
        if (lf == std::string_view::npos) break;
        start = lf + 1;
    }
}

std::string MissionConfigData::Problem(std::string_view text) {
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return "it is empty";
    std::size_t start = 0;
    for (int line = 1; line <= 3; ++line) {
        if (start > text.size()) return "it is truncated: it holds " + std::to_string(line - 1) + " of 3 lane lines";
        const auto lf = text.find('\n', start);
        std::string_view lane = text.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start);
        // A carriage return before the line feed is dropped, so it does not count toward the
        // length or make a blank lane look filled.
        if (!lane.empty() && lane.back() == '\r') lane.remove_suffix(1);
        if (lane.empty()) return "it is truncated: lane line " + std::to_string(line) + " is empty";
        if (lane.size() > kMaxLaneLength)
            return "lane line " + std::to_string(line) + " holds " + std::to_string(lane.size()) +
                   " characters, more than " + std::to_string(kMaxLaneLength);
        start = lf == std::string_view::npos ? text.size() + 1 : lf + 1;
    }
    return {};
}

}  // namespace Data
