#pragma once
// One animation of a sprite-sheet atlas: the trimmed block that every frame
// keeps, the grid of the set's sheet, its speed and the per-frame points (gas
// mask, gun, death effect). Made by the authoring tool from rendered frames
// (Pack lays them out) and read back from "TextureData.json".
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/render/Image.h"

class SpriteSet {
public:
    static constexpr int kParametersPerFrame = 7;
    // Most frames side by side (rows) or lines (columns) a read set may have:
    // the atlas image's size in pixels.
    static constexpr int kMaxGridSide = 2048;

    std::string name;
    int originalWidth = 0, originalHeight = 0;
    int posX = 0, posY = 0, width = 0, height = 0;
    int frames = 0;
    int rows = 2;     // frames side by side in one line of the sheet
    int columns = 2;  // lines of the sheet
    int spacing = 5;  // transparent margin around each block; not stored
    float fps = 12;
    std::vector<float> parameters;
    std::vector<engine::Vector3> maskPositions, maskRotations, gunPointPositions, headPositions;
    engine::Rect rect;  // the sheet's place in the atlas, as fractions

    // Authoring only: the rendered frames (an empty image is a missing frame) and the set's sheet.
    std::vector<engine::Image> textures;
    engine::Image packedTexture;

    SpriteSet() = default;
    SpriteSet(std::string name, std::vector<engine::Image> textures, int numberOfRows, int fps,
              std::vector<float> parameters);

    // Lays the trimmed frames out into packedTexture; false when there is nothing to pack.
    bool Pack();
    // Recomputes the per-frame point arrays from parameters (100 pixels per unit,
    // positions relative to the centre of the untrimmed frame).
    void ComputeDerived();

    nlohmann::ordered_json GetJsonData() const;
    // False (with the reason) for a set that misses a key or whose numbers do not agree.
    static bool FromJson(const nlohmann::ordered_json& j, SpriteSet& out, std::string* error);
};
