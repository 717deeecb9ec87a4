#pragma once
// A price: a resource id and an amount. -1 of -1 is "no cost".
#include <nlohmann/json_fwd.hpp>

namespace Data {

class CostData {
public:
    int costType = -1;
    int cost = -1;

    // From a cost object (first key the resource id, its value the amount). A
    // missing object, or one whose first key is no number, gives -1 of -1.
    void SetData(const nlohmann::ordered_json* data);

    template <class V>
    void Visit(V& v) {
        v("costType", costType);
        v("cost", cost);
    }
    bool operator==(const CostData& other) const = default;
};

}  // namespace Data
