#pragma once
// The storable twin of a run-time map: its pairs in list order. An empty list
// stands for the list that was never created.
#include <vector>

#include "game/data/PairData.h"

namespace Data {

template <class TK, class TV>
struct CustomDictionary {
    std::vector<PairData<TK, TV>> dictionary;

    // Appends; does not look for an existing key.
    void Add(const TK& key, const TV& value) { dictionary.emplace_back(key, value); }
    bool operator==(const CustomDictionary& other) const = default;
};

}  // namespace Data
