#pragma once
// The three lane lines of one mission file. The file lists the lanes from the
// last to the first: line 1 is raw3, line 2 raw2, line 3 raw1.
#include <string>
#include <string_view>

namespace Data {

class MissionConfigData {
public:
    std::string raw3;
    std::string raw2;
    std::string raw1;

    // Lines split at line feeds only; lines after the third are not kept, and
    // a missing line stays empty.
    void SetData(std::string_view itemData);

    // A lane line may hold at most this many marks (the shipped ones hold 25).
    static constexpr std::size_t kMaxLaneLength = 500;
    // Why a mission file's text cannot be played: empty, fewer than three lane
    // lines (a truncated file), or a lane line that is too long. Empty when fine.
    static std::string Problem(std::string_view itemData);
};

}  // namespace Data
