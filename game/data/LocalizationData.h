#pragma once
// One row of the localisation table, cell by cell, "^" standing for ",".
#include <string>
#include <vector>

namespace Data {

class LocalizationData {
public:
    std::vector<std::string> translations;

    LocalizationData() = default;
    explicit LocalizationData(std::vector<std::string> cells);
};

}  // namespace Data
