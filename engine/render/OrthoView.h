#pragma once
// The maths of an orthographic side view: a centre in world units, a half
// height (orthographic size) and a pixel size. Screen points are in pixels with
// the origin at the bottom-left corner and y growing upwards; device pixels
// (what the backends draw into) have y growing downwards.
#include "engine/core/Math.h"

namespace engine {

struct OrthoView {
    Vector2 center{};
    float orthographicSize = 5;
    int pixelWidth = 1280;
    int pixelHeight = 720;

    float aspect() const { return pixelHeight > 0 ? float(pixelWidth) / float(pixelHeight) : 1.f; }
    float unitsPerPixel() const { return pixelHeight > 0 ? 2.f * orthographicSize / float(pixelHeight) : 0.f; }
    float pixelsPerUnit() const { return orthographicSize > 0 ? float(pixelHeight) / (2.f * orthographicSize) : 0.f; }

    Vector2 WorldToScreen(Vector2 w) const {
        float ppu = pixelsPerUnit();
        return {(w.x - center.x) * ppu + pixelWidth * 0.5f, (w.y - center.y) * ppu + pixelHeight * 0.5f};
    }
    Vector2 ScreenToWorld(Vector2 s) const {
        float upp = unitsPerPixel();
        return {(s.x - pixelWidth * 0.5f) * upp + center.x, (s.y - pixelHeight * 0.5f) * upp + center.y};
    }
    Vector2 WorldToDevice(Vector2 w) const {
        Vector2 s = WorldToScreen(w);
        return {s.x, float(pixelHeight) - s.y};
    }
    // The visible world rectangle.
    Rect WorldRect() const {
        float hh = orthographicSize, hw = orthographicSize * aspect();
        return {center.x - hw, center.y - hh, 2 * hw, 2 * hh};
    }
};

}  // namespace engine
