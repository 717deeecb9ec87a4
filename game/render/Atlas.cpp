/*
 * Packs a group's sheets into one image and converts the result to and from JSON. PackTextures
 * must succeed before Write, which otherwise refuses. FromJson restores the layout but not the
 * image, so a loaded atlas has an empty texture until one is supplied.
 */
#include "game/render/Atlas.h"

#include <cctype>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/render/TexturePacker.h"

// The name is copied before the group is moved from, which relies on `name` being declared before
// `spriteGroup`.
Atlas::Atlas(SpriteGroup group) : name(group.name), spriteGroup(std::move(group)) {}

bool Atlas::PackTextures() {
    std::vector<const engine::Image*> sheets;
    textureIndexMap.clear();
    for (size_t i = 0; i < spriteGroup.spriteSets.size(); ++i) {
        const auto& s = spriteGroup.spriteSets[i];
        if (s.packedTexture.empty()) continue;
        // Sets without a sheet are skipped, so the two indices can differ: with sheets in sets 0
        // and 2 only, the map is 0 to 0 and 1 to 2.
        textureIndexMap[int(sheets.size())] = int(i);
        sheets.push_back(&s.packedTexture);
    }
    engine::PackResult result;
    std::string error;
    // The sheets keep their size: an atlas that would need them shrunk is refused.
    if (!engine::PackImages(sheets, kMargin, kMaxSize, result, &error)) {
        engine::Log::Error("Atlas \"" + name + "\" cannot be packed: " + error);
        return false;
    }
    texture = std::move(result.atlas);
    packedRects = std::move(result.rects);
    for (auto [packed, set] : textureIndexMap) spriteGroup.spriteSets[size_t(set)].rect = packedRects[size_t(packed)];
    return true;
}

nlohmann::ordered_json Atlas::GetJSONData() const {
    nlohmann::ordered_json j;
    j["name"] = name;
    j["spriteGroup"] = spriteGroup.GetJsonData();
    j["packedRects"] = nlohmann::ordered_json::array();
    for (const auto& r : packedRects) {
        j["packedRects"].push_back(r.x);
        j["packedRects"].push_back(r.y);
        j["packedRects"].push_back(r.width);
        j["packedRects"].push_back(r.height);
    }
    return j;
}

bool Atlas::Write(const std::string& folder) const {
    // Checked before the name becomes part of a path, which keeps separators and dots out of it.
    if (!IsValidName(name)) {
        engine::Log::Error("Atlas name \"" + name + "\" is not a plain folder name");
        return false;
    }
    // Demands one rectangle per set, as FromJson does. Two rectangles for three sets, one of them
    // without a sheet, are refused.
    if (texture.empty() || packedRects.size() != spriteGroup.spriteSets.size()) {
        engine::Log::Error("Atlas \"" + name + "\" is not packed");
        return false;
    }
    const std::string dir = engine::io::Join(folder.empty() ? engine::io::StreamingAssetsPath() : folder, name);
    if (!engine::io::CreateDirectories(dir)) return false;
    std::string error;
    auto png = texture.EncodePng(&error);
    if (!png) {
        engine::Log::Error("Atlas \"" + name + "\": " + error);
        return false;
    }
    // The JSON is written only after the image succeeded.
    return engine::io::WriteBytes(engine::io::Join(dir, "Texture.png"), *png) &&
           engine::io::WriteText(engine::io::Join(dir, "TextureData.json"), GetJSONData().dump(1) + "\n");
}

bool Atlas::FromJson(const nlohmann::ordered_json& j, Atlas& out, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (!j.is_object()) return fail("the atlas data is not an object");
    if (!j.contains("name") || !j["name"].is_string()) return fail("the atlas has no name");
    if (!j.contains("spriteGroup")) return fail("the atlas has no sprite group");
    // Filled on the side and moved to `out` at the very end, so a failure leaves `out` untouched.
    Atlas a;
    a.name = j["name"].get<std::string>();
    if (!SpriteGroup::FromJson(j["spriteGroup"], a.spriteGroup, error)) return false;
    if (!j.contains("packedRects") || !j["packedRects"].is_array()) return fail("the atlas has no packed rectangles");
    const auto& pr = j["packedRects"];
    // Two sets need exactly 8 numbers: x, y, width and height for each.
    if (pr.size() != 4 * a.spriteGroup.spriteSets.size())
        return fail("the atlas needs four packed numbers per sprite set");
    for (size_t i = 0; i < pr.size(); i += 4) {
        float v[4];
        for (size_t k = 0; k < 4; ++k) {
            if (!pr[i + k].is_number() || !std::isfinite(pr[i + k].get<double>()))
                return fail("a packed rectangle holds something that is not a number");
            v[k] = pr[i + k].get<float>();
        }
        // The extra 0.0001 absorbs rounding: 0.5 + 0.50005 passes, 0.5 + 0.51 does not.
        if (v[0] < 0 || v[1] < 0 || v[2] <= 0 || v[3] <= 0 || v[0] + v[2] > 1.0001f || v[1] + v[3] > 1.0001f)
            return fail("a packed rectangle lies outside the atlas");
        a.packedRects.push_back({v[0], v[1], v[2], v[3]});
        a.spriteGroup.spriteSets[i / 4].rect = a.packedRects.back();
        // Sheet and set numbers are equal here, since the count check allows no set without a
        // rectangle.
        a.textureIndexMap[int(i / 4)] = int(i / 4);
    }
    out = std::move(a);
    return true;
}

bool Atlas::IsValidName(const std::string& n) {
    if (n.empty() || n.size() > 64) return false;
    // The cast matters because isalnum is undefined for negative char values.
    for (char c : n)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}
