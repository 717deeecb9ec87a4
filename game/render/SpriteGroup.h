#pragma once
// The animations of one atlas, in atlas order.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/render/SpriteSet.h"

class SpriteGroup {
public:
    std::string name;
    std::vector<SpriteSet> spriteSets;

    SpriteGroup() = default;
    explicit SpriteGroup(std::string n) : name(std::move(n)) {}

    // A new set from the frames, packed, after the existing ones; false when it could not be packed.
    bool AddSpriteSet(const std::string& setName, std::vector<engine::Image> textures, int numberOfRows, int fps,
                      std::vector<float> parameters);
    // Index of a set by name; -1 when there is none.
    int Find(const std::string& setName) const;

    nlohmann::ordered_json GetJsonData() const;
    static bool FromJson(const nlohmann::ordered_json& j, SpriteGroup& out, std::string* error);
};
