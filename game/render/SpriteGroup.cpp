/*
 * Holds the sprite sets of one atlas and carries them to and from JSON in list order. AddSpriteSet
 * is the way in for freshly rendered frames and FromJson for stored descriptions, which it checks
 * set by set through SpriteSet.
 */
#include "game/render/SpriteGroup.h"

bool SpriteGroup::AddSpriteSet(const std::string& setName, std::vector<engine::Image> textures, int numberOfRows,
                               int fps, std::vector<float> parameters) {
    SpriteSet set(setName, std::move(textures), numberOfRows, fps, std::move(parameters));
    // Packing comes before the append, so a set that fails never enters the list.
    if (!set.Pack()) return false;
    spriteSets.push_back(std::move(set));
    return true;
}

int SpriteGroup::Find(const std::string& setName) const {
    for (size_t i = 0; i < spriteSets.size(); ++i)
        if (spriteSets[i].name == setName) return int(i);
    return -1;
}

nlohmann::ordered_json SpriteGroup::GetJsonData() const {
    nlohmann::ordered_json j;
    j["name"] = name;
    j["spriteSets"] = nlohmann::ordered_json::array();
    for (const auto& s : spriteSets) j["spriteSets"].push_back(s.GetJsonData());
    return j;
}

bool SpriteGroup::FromJson(const nlohmann::ordered_json& j, SpriteGroup& out, std::string* error) {
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string() || !j.contains("spriteSets") ||
        !j["spriteSets"].is_array()) {
        if (error) *error = "the sprite group needs a name and a list of sprite sets";
        return false;
    }
    // Built aside and moved to out at the end, so an error in a late set leaves out unchanged.
    SpriteGroup g(j["name"].get<std::string>());
    for (const auto& sj : j["spriteSets"]) {
        SpriteSet s;
        if (!SpriteSet::FromJson(sj, s, error)) return false;
        // Sets are looked up by name, so with two of the same name one could not be reached.
        if (g.Find(s.name) >= 0) {
            if (error) *error = "sprite set \"" + s.name + "\" appears twice";
            return false;
        }
        g.spriteSets.push_back(std::move(s));
    }
    out = std::move(g);
    return true;
}
