#include "game/data/MissionConfigData.h"

namespace Data {

void MissionConfigData::SetData(std::string_view text) {
    std::string* lines[3] = {&raw3, &raw2, &raw1};
    for (std::string* line : lines) line->clear();
    std::size_t start = 0;
    for (int i = 0; i < 3 && start <= text.size(); ++i) {
        const auto lf = text.find('\n', start);
        *lines[i] = std::string(text.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start));
        if (lf == std::string_view::npos) break;
        start = lf + 1;
    }
}

}  // namespace Data
