/*
 * Moves a row's cells in and rewrites each '^' in place, so the cell "a^b" is kept as "a,b".
 */
#include "game/data/LocalizationData.h"

#include <algorithm>

namespace Data {

LocalizationData::LocalizationData(std::vector<std::string> cells) : translations(std::move(cells)) {
    for (std::string& cell : translations) std::replace(cell.begin(), cell.end(), '^', ',');
}

}  // namespace Data
