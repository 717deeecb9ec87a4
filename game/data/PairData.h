#pragma once

namespace Data {

// One pair of a stored twin.
template <class TK, class TV>
struct PairData {
    TK key{};
    TV value{};

    PairData() = default;
    PairData(TK k, TV v) : key(k), value(v) {}
    bool operator==(const PairData& other) const = default;
};

}  // namespace Data
