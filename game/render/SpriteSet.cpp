/*
 * Holds one animation: its frames packed into a grid, and the mask, gun and head points that go
 * with them. When authoring, the constructor takes the images, Pack cuts and places them, and
 * GetJsonData writes the result; when loading, FromJson checks such a description and rebuilds the
 * set without images. Both ways end in ComputeDerived, which needs the parameters and the original
 * frame size to be set first.
 */
#include "game/render/SpriteSet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

using engine::Image;
using engine::Vector3;

SpriteSet::SpriteSet(std::string n, std::vector<Image> frameImages, int numberOfRows, int framesPerSecond,
                     std::vector<float> params)
    : name(std::move(n)), textures(std::move(frameImages)) {
    frames = int(textures.size());
    rows = std::max(1, numberOfRows);
    // Rounds up so that a part-filled line still gets its place: 10 frames at 4 across give 13 / 4
    // = 3 lines. The minimum of 1 above keeps this from dividing by zero.
    columns = (frames + rows - 1) / rows;
    fps = float(framesPerSecond);
    parameters = std::move(params);
    ComputeDerived();
}

bool SpriteSet::Pack() {
    if (textures.empty() || textures.front().empty()) return false;
    // One block for the whole set: the bounds of every pixel that is not fully transparent,
    // both edges included.
    int minX = 999999, minY = 999999, maxX = -999999, maxY = -999999;
    for (const Image& img : textures) {
        if (img.empty()) continue;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.GetPixel(x, y).a != 0) {
                    minX = std::min(minX, x), maxX = std::max(maxX, x);
                    minY = std::min(minY, y), maxY = std::max(maxY, y);
                }
    }
    // The first image sets the frame size for the whole set, which is why Pack refuses a set whose
    // first image is empty.
    originalWidth = textures.front().width();
    originalHeight = textures.front().height();
    if (maxX < minX) {  // nothing drawn in any frame: one clear pixel at the centre
        minX = maxX = originalWidth / 2;
        minY = maxY = originalHeight / 2;
    }
    // Both edges count, hence the + 1. With drawn pixels from y 10 to 49 in a frame 64 high, the
    // height is 40 and posY is 64 - 1 - 49 = 14.
    width = maxX - minX + 1;
    height = maxY - minY + 1;
    posX = minX;
    posY = originalHeight - 1 - maxY;  // lower-left corner, y up
    const int cellW = width + 2 * spacing, cellH = height + 2 * spacing;
    packedTexture = Image(rows * cellW, columns * cellH);
    int placed = 0;
    for (const Image& img : textures) {
        if (img.empty()) continue;  // a missing frame takes no place
        const int c = placed % rows, l = placed / rows;
        packedTexture.Blit(img, minX, minY, width, height, spacing + c * cellW, spacing + l * cellH);
        ++placed;
    }
    ComputeDerived();  // the points are relative to the frame's centre, known only now
    return true;
}

// Each frame has seven numbers: mask x, y and rotation, gun x and y, head x and y. Points go from
// pixels to units around the frame's centre: x 42 in a frame 64 wide becomes (42 - 32) / 100 =
// 0.1. An incomplete group at the end is ignored, so 15 numbers give two frames.
void SpriteSet::ComputeDerived() {
    maskPositions.clear(), maskRotations.clear(), gunPointPositions.clear(), headPositions.clear();
    const float cx = float(originalWidth) / 2, cy = float(originalHeight) / 2;
    auto point = [&](size_t i) { return Vector3{(parameters[i] - cx) / 100.f, (parameters[i + 1] - cy) / 100.f, 0}; };
    for (size_t f = 0; (f + 1) * kParametersPerFrame <= parameters.size(); ++f) {
        const size_t b = f * kParametersPerFrame;
        maskPositions.push_back(point(b));
        maskRotations.push_back({0, 0, parameters[b + 2]});
        gunPointPositions.push_back(point(b + 3));
        headPositions.push_back(point(b + 5));
    }
}

// The images and the derived points are left out, as FromJson works the points out again from the
// parameters. The keys have to match those it reads.
nlohmann::ordered_json SpriteSet::GetJsonData() const {
    nlohmann::ordered_json j;
    j["name"] = name;
    j["originalWidth"] = originalWidth;
    j["originalHeight"] = originalHeight;
    j["posX"] = posX;
    j["posY"] = posY;
    j["width"] = width;
    j["height"] = height;
    j["frames"] = frames;
    j["rows"] = rows;
    j["columns"] = columns;
    j["fps"] = fps;
    j["parameters"] = parameters;
    return j;
}

bool SpriteSet::FromJson(const nlohmann::ordered_json& j, SpriteSet& out, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (!j.is_object()) return fail("a sprite set is not an object");
    if (!j.contains("name") || !j["name"].is_string()) return fail("a sprite set has no name");
    // Filled on the side and moved to out at the very end, so a refused description leaves out as
    // it was.
    SpriteSet s;
    s.name = j["name"].get<std::string>();
    auto integer = [&](const char* key, int& v) {
        if (!j.contains(key) || !j[key].is_number()) return false;
        const double d = j[key].get<double>();
        // Checked before the cast, because converting a double that does not fit into an int is
        // undefined. A fraction is cut off: 12.9 becomes 12.
        if (!std::isfinite(d) || std::abs(d) > 1e9) return false;
        v = int(d);  // the integer part
        return true;
    };
    for (auto [key, field] : {std::pair{"originalWidth", &s.originalWidth},
                              {"originalHeight", &s.originalHeight},
                              {"posX", &s.posX},
                              {"posY", &s.posY},
                              {"width", &s.width},
                              {"height", &s.height},
                              {"frames", &s.frames},
                              {"rows", &s.rows},
                              {"columns", &s.columns}})
        if (!integer(key, *field)) return fail("sprite set \"" + s.name + "\" has no number \"" + key + "\"");
    int fps = 0;
    if (!integer("fps", fps)) return fail("sprite set \"" + s.name + "\" has no number \"fps\"");
    s.fps = float(fps);
    if (s.frames < 1) return fail("sprite set \"" + s.name + "\" has no frames");
    // A set's sheet lies inside the atlas image: a cell is at least a pixel wide and high.
    if (s.rows > kMaxGridSide || s.columns > kMaxGridSide || s.frames > kMaxGridSide * kMaxGridSide)
        return fail("sprite set \"" + s.name + "\" has more cells than an atlas holds");
    // SetFrame divides by both sides of the grid, so neither may be 0. The product is taken in 64
    // bits to rule out overflow; a 3 by 2 grid is refused for 7 frames.
    if (s.rows < 1 || s.columns < 1 || std::int64_t(s.rows) * s.columns < s.frames)
        return fail("sprite set \"" + s.name + "\" has a grid too small for its frames");
    if (s.width < 1 || s.height < 1 || s.originalWidth < 1 || s.originalHeight < 1)
        return fail("sprite set \"" + s.name + "\" has an empty block");
    // A speed of 0 is accepted: the frame number worked out from the time then stays 0.
    if (s.fps < 0) return fail("sprite set \"" + s.name + "\" has a negative speed");
    if (!j.contains("parameters") || !j["parameters"].is_array())
        return fail("sprite set \"" + s.name + "\" has no parameters");
    for (const auto& v : j["parameters"]) {
        if (!v.is_number() || !std::isfinite(v.get<double>()))
            return fail("sprite set \"" + s.name + "\" has a parameter that is not a number");
        s.parameters.push_back(v.get<float>());
    }
    // An exact match, so each frame has its mask, gun and head points: 10 frames need 70 numbers.
    if (s.parameters.size() != size_t(s.frames) * kParametersPerFrame)
        return fail("sprite set \"" + s.name + "\" needs 7 parameters per frame");
    s.ComputeDerived();
    out = std::move(s);
    return true;
}
