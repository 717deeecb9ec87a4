#pragma once
// The lines that a unit may say in battle.
#include <string>
#include <vector>

#include "game/data/ItemRecord.h"

namespace Data {

class DialoguesData : public ItemRecord {
public:
    std::vector<std::string> dialogues{std::string()};

    void SetData(const nlohmann::ordered_json& itemData);
    void Init() {}

    template <class V>
    void Visit(V& v) {
        v("itemId", itemId);
        v("dialogues", dialogues);
    }
};

}  // namespace Data
