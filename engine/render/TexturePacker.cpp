/*
 * Packs images into one atlas by placing them in rows and enlarging the area until they all fit.
 * PackImages checks the input, sorts by height and retries Shelves at each size; the atlas and
 * rectangles are written only after a layout succeeds, so a failure leaves out untouched.
 */
#include "engine/render/TexturePacker.h"

#include <algorithm>
#include <numeric>

namespace engine {

namespace {

struct Place {
    int x = 0, y = 0;  // top-left, image rows top first
};

// Shelf packing into a w x h area; false when something does not fit.
bool Shelves(const std::vector<const Image*>& images, const std::vector<size_t>& order, int margin, int w, int h,
             std::vector<Place>& places) {
    int x = 0, y = 0, shelf = 0;
    for (size_t i : order) {
        const int iw = images[i]->width(), ih = images[i]->height();
        // x already includes the margin after the previous image. With w = 64 and margin 2, a
        // second 32-wide image would end at 66, so it starts a new shelf.
        if (x > 0 && x + iw > w) {
            y += shelf + margin;
            x = 0;
            shelf = 0;
        }
        if (x + iw > w || y + ih > h) return false;
        places[i] = {x, y};
        x += iw + margin;
        shelf = std::max(shelf, ih);
    }
    return true;
}

}  // namespace

bool PackImages(const std::vector<const Image*>& images, int margin, int maxSize, PackResult& out, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (images.empty()) return fail("nothing to pack");
    for (const Image* img : images)
        if (!img || img->empty()) return fail("an image to pack is empty");
    for (const Image* img : images)
        if (img->width() > maxSize || img->height() > maxSize)
            return fail("an image is larger than " + std::to_string(maxSize) + " pixels");
    // A negative margin would make neighbours overlap.
    margin = std::max(0, margin);
    std::vector<size_t> order(images.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // Tallest first means a shelf's first image sets its height. The stable sort keeps input order
    // among equal heights, so the layout is repeatable.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return images[a]->height() > images[b]->height(); });
    std::vector<Place> places(images.size());
    // The smallest power-of-two area (width first) that holds every image.
    int w = 1, h = 1;
    for (const Image* img : images) {
        while (w < img->width()) w *= 2;
        while (h < img->height()) h *= 2;
    }
    while (!Shelves(images, order, margin, w, h, places)) {
        if (w >= maxSize && h >= maxSize)
            return fail("the images do not fit in " + std::to_string(maxSize) + " x " + std::to_string(maxSize));
        // Doubles the smaller side, width on a tie: 64 x 64, then 128 x 64, then 128 x 128. Once
        // one side reaches maxSize, only the other grows.
        if ((w <= h && w < maxSize) || h >= maxSize) w = std::min(w * 2, maxSize);
        else h = std::min(h * 2, maxSize);
    }
    out.atlas = Image(w, h);
    out.rects.assign(images.size(), Rect{});
    for (size_t i = 0; i < images.size(); ++i) {
        const Image& img = *images[i];
        out.atlas.Blit(img, 0, 0, img.width(), img.height(), places[i].x, places[i].y);
        // Flips from top-first rows to v upwards: a 16-high image at row 0 of a 64-high atlas gets
        // y = 0.75. Rectangles follow the input order, not the sorted one.
        out.rects[i] = {float(places[i].x) / float(w), float(h - places[i].y - img.height()) / float(h),
                        float(img.width()) / float(w), float(img.height()) / float(h)};
    }
    return true;
}

}  // namespace engine
