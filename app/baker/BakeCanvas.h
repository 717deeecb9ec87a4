#pragma once
// A picture to paint on: y runs up from the bottom row, colours are laid over
// what is there with straight-alpha "over" blending.
#include "engine/render/Image.h"

namespace baker {

struct BakeCanvas {
    engine::Image img;
    BakeCanvas(int w, int h) : img(w, h, engine::Color32{0, 0, 0, 0}) {}
    int w() const { return img.width(); }
    int h() const { return img.height(); }
    void Blend(int x, int y, engine::Color c) {
        if (x < 0 || y < 0 || x >= w() || y >= h() || c.a <= 0) return;
        const int row = h() - 1 - y;
        const engine::Color d = img.GetPixel(x, row).ToColor();
        const float a = c.a + d.a * (1 - c.a);
        if (a <= 0) return;
        auto mix = [&](float s, float t) { return (s * c.a + t * d.a * (1 - c.a)) / a; };
        img.SetPixel(x, row, engine::Color32::From({mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), a}));
    }
};

}  // namespace baker
