#pragma once
// What every configuration record read from an item has: its id and the item's
// "data" object, kept whole (shared, read-only) after reading. The asset does
// not store it: records restored at run time hold an empty object.
#include <memory>

#include <nlohmann/json_fwd.hpp>

namespace Data {

struct ItemRecord {
    int itemId = 0;
    std::shared_ptr<const nlohmann::ordered_json> data;
};

}  // namespace Data
