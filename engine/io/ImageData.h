#pragma once
// Pictures as plain pixels: decoded from PNG or JPEG bytes (the format is
// recognised from the bytes) and encoded to PNG. Rows run top to bottom, four
// bytes per pixel in the order R, G, B, A.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine::io {

struct ImageData {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

    bool Empty() const { return width <= 0 || height <= 0; }
};

// Largest width or height a decoded picture may have; larger ones are refused
// before their pixels are allocated where the format allows.
inline constexpr int kMaxImageSide = 8192;

// nullopt for bytes that are no picture, or a picture that is too large; the
// reason goes to `error` when given.
std::optional<ImageData> DecodeImage(const std::uint8_t* data, std::size_t size, std::string* error = nullptr);
std::optional<ImageData> DecodeImage(const std::vector<std::uint8_t>& bytes, std::string* error = nullptr);

// PNG bytes of the picture; nullopt when it cannot be encoded.
std::optional<std::vector<std::uint8_t>> EncodePng(const ImageData& image, std::string* error = nullptr);
// The same from a tightly packed RGBA buffer, rows top to bottom.
std::optional<std::vector<std::uint8_t>> EncodePng(const std::uint8_t* rgba, int width, int height,
                                                   std::string* error = nullptr);

}  // namespace engine::io
