#pragma once
// The run-time map of a record's pair list: keys are unique and entries keep
// the order in which they were added (rewards are shown and credited in that
// order). Lists are a handful of entries, so lookups scan.
#include <cstddef>
#include <utility>
#include <vector>

namespace Data {

template <class K, class V>
class OrderedMap {
public:
    using Entry = std::pair<K, V>;

    // Adds a new key; false (and nothing changes) when the key is present.
    bool Add(const K& key, const V& value) {
        if (Find(key)) return false;
        entries_.emplace_back(key, value);
        return true;
    }
    // Adds or replaces, keeping the key's first position.
    void Set(const K& key, const V& value) {
        if (V* found = Find(key)) {
            *found = value;
        } else {
            entries_.emplace_back(key, value);
        }
    }
    const V* Find(const K& key) const {
        for (const Entry& e : entries_)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    V* Find(const K& key) {
        for (Entry& e : entries_)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    bool ContainsKey(const K& key) const { return Find(key) != nullptr; }
    V Get(const K& key, const V& def) const {
        const V* found = Find(key);
        return found ? *found : def;
    }
    void Clear() { entries_.clear(); }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const Entry& operator[](std::size_t i) const { return entries_[i]; }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    bool operator==(const OrderedMap& other) const = default;

private:
    std::vector<Entry> entries_;
};

}  // namespace Data
