#pragma once
// A CPU image of 8-bit RGBA pixels, rows stored top row first (as in PNG).
// Texture coordinates elsewhere have v = 0 at the bottom edge, so the helpers
// that take texture-space positions say so.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Color32&) const = default;
    static Color32 From(Color c);
    Color ToColor() const { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }
};

class Image {
public:
    Image() = default;
    Image(int width, int height, Color32 fill = {});

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    // x from the left, y from the top row.
    Color32 GetPixel(int x, int y) const { return pixels_[size_t(y) * size_t(width_) + size_t(x)]; }
    void SetPixel(int x, int y, Color32 c) { pixels_[size_t(y) * size_t(width_) + size_t(x)] = c; }
    void Fill(Color32 c);
    // Copies a block of src (top-left origin) to (dx, dy), clipped to this image.
    void Blit(const Image& src, int sx, int sy, int w, int h, int dx, int dy);
    // A copy flipped top to bottom.
    Image FlippedVertically() const;
    // Box-filter downscale by an integer factor (used to smooth supersampled art).
    Image Downsampled(int factor) const;

    const std::vector<Color32>& pixels() const { return pixels_; }
    std::vector<Color32>& pixels() { return pixels_; }

    // PNG in memory and on disk (SDL2_image). Decoding fails cleanly on bad data.
    static std::optional<Image> DecodePng(const std::vector<std::uint8_t>& bytes, std::string* error = nullptr);
    static std::optional<Image> LoadPng(const std::string& path, std::string* error = nullptr);
    std::optional<std::vector<std::uint8_t>> EncodePng(std::string* error = nullptr) const;
    bool SavePng(const std::string& path, std::string* error = nullptr) const;

private:
    int width_ = 0, height_ = 0;
    std::vector<Color32> pixels_;
};

}  // namespace engine
