#pragma once
// A sprite-sheet atlas: the sheets of a sprite group packed into one image,
// written as "Texture.png" and "TextureData.json" into a folder named like
// the atlas inside the streaming-assets folder, and read back from there.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/render/Image.h"
#include "game/render/SpriteGroup.h"

class Atlas {
public:
    static constexpr int kMaxSize = 2048;
    static constexpr int kMargin = 2;

    std::string name;
    SpriteGroup spriteGroup;
    engine::Image texture;
    std::vector<engine::Rect> packedRects;  // one per packed sheet, as fractions of the atlas
    std::map<int, int> textureIndexMap;     // packed sheet -> sprite set index
    float maxCompressionAllowed = 0.8f;

    Atlas() = default;
    explicit Atlas(SpriteGroup group);

    // Packs the sets' sheets without scaling them; false (logged) when they do not fit.
    bool PackTextures();
    // Writes both files into <folder>/<name>/ (the streaming-assets folder by default).
    bool Write(const std::string& folder = {}) const;

    nlohmann::ordered_json GetJSONData() const;
    // Reads "TextureData.json" content: the group and one rectangle per set.
    // False (with the reason) for data that is incomplete or does not agree.
    static bool FromJson(const nlohmann::ordered_json& j, Atlas& out, std::string* error);
    // Folder names are plain: letters, digits, '_' and '-'.
    static bool IsValidName(const std::string& name);
};
