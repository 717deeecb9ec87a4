#pragma once
// Packs several images into one atlas image: shelves of images sorted by
// height, a margin between images, the atlas grown in powers of two up to a
// maximum size. Images are never shrunk: when they do not fit at the maximum
// size the packing fails.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Image.h"

namespace engine {

struct PackResult {
    Image atlas;
    // One per input image, in input order: its place as fractions of the
    // atlas size, origin at the atlas's bottom-left corner.
    std::vector<Rect> rects;
};

// False (with the reason) when an image is empty or the set does not fit in
// maxSize x maxSize with the margin.
bool PackImages(const std::vector<const Image*>& images, int margin, int maxSize, PackResult& out,
                std::string* error = nullptr);

}  // namespace engine
