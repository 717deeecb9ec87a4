#pragma once
// One raw item of the configuration JSON, as the import walks the group tree.
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Data {

class ItemData {
public:
    int id = 0;
    std::string name;
    std::string parentGroup;
    // The whole item object (not only its "data").
    std::shared_ptr<const nlohmann::ordered_json> data;

    // Keeps the object and its "name"; throws ConfigError when it has none.
    void SetData(const nlohmann::ordered_json& item);
};

}  // namespace Data
