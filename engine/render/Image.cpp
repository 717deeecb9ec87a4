/*
 * Holds the pixel operations of a CPU image and its PNG reading and writing. Pixels sit in one
 * row-major array whose length is width times height, which the copying, flipping and scaling code
 * relies on. Loading reads the whole file and passes it to the in-memory decoder; saving encodes
 * first and touches the disk only if that succeeds. Failures come back as an empty optional or
 * false, with text in the error string when the caller passed one.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/io/ImageData.h"

namespace engine {
namespace {

// Clamps, then rounds to nearest: 0.5 gives 127.5 and so 128, while 1.2 gives 255.
std::uint8_t ToByte(float v) { return std::uint8_t(std::lround(math::Clamp01(v) * 255.f)); }

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

}  // namespace

Color32 Color32::From(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

// Negative sizes become 0. The array is sized from the clamped members, which works because they
// are declared, and so initialised, before it.
Image::Image(int width, int height, Color32 fill)
    : width_(std::max(0, width)), height_(std::max(0, height)), pixels_(size_t(width_) * size_t(height_), fill) {}

void Image::Fill(Color32 c) { std::fill(pixels_.begin(), pixels_.end(), c); }

// GetPixel and SetPixel do no range checks, so both source and destination are tested here. Pixels
// outside either image are skipped, and the rest overwrite the target, alpha included, without
// blending.
void Image::Blit(const Image& src, int sx, int sy, int w, int h, int dx, int dy) {
    for (int y = 0; y < h; ++y) {
        int syy = sy + y, dyy = dy + y;
        if (syy < 0 || syy >= src.height_ || dyy < 0 || dyy >= height_) continue;
        for (int x = 0; x < w; ++x) {
            int sxx = sx + x, dxx = dx + x;
            if (sxx < 0 || sxx >= src.width_ || dxx < 0 || dxx >= width_) continue;
            SetPixel(dxx, dyy, src.GetPixel(sxx, syy));
        }
    }
}

Image Image::FlippedVertically() const {
    Image out(width_, height_);
    for (int y = 0; y < height_; ++y)
        std::copy_n(pixels_.begin() + std::ptrdiff_t(y) * width_, width_,
                    out.pixels_.begin() + std::ptrdiff_t(height_ - 1 - y) * width_);
    return out;
}

// Sizes round down, so leftover columns and rows are dropped: width 5 at factor 2 gives 2. A
// factor of 1 or less returns a plain copy.
Image Image::Downsampled(int factor) const {
    if (factor <= 1) return *this;
    Image out(width_ / factor, height_ / factor);
    const int n = factor * factor;
    for (int y = 0; y < out.height_; ++y)
        for (int x = 0; x < out.width_; ++x) {
            // Colours weighted by alpha, so transparent texels do not darken edges.
            int r = 0, g = 0, b = 0, a = 0;
            for (int j = 0; j < factor; ++j)
                for (int i = 0; i < factor; ++i) {
                    Color32 c = GetPixel(x * factor + i, y * factor + j);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            Color32 o{};
            // Colour is divided by the alpha sum, alpha by the texel count. One opaque red texel
            // among three clear ones gives red 65025 / 255 = 255 and alpha 255 / 4 = 63. A fully
            // clear block skips the division by zero and stays all zero.
            if (a > 0) o = {std::uint8_t(r / a), std::uint8_t(g / a), std::uint8_t(b / a), std::uint8_t(a / n)};
            out.SetPixel(x, y, o);
        }
    return out;
}

std::optional<Image> Image::DecodePng(const std::vector<std::uint8_t>& bytes, std::string* error) {
    if (bytes.empty()) {
        SetError(error, "empty image data");
        return std::nullopt;
    }
    auto decoded = io::DecodeImage(bytes, error);
    if (!decoded) return std::nullopt;
    Image img(decoded->width, decoded->height);
    // The raw copy below needs Color32 to be exactly four bytes, laid out like the decoder's RGBA
    // data.
    static_assert(sizeof(Color32) == 4);
    std::memcpy(img.pixels_.data(), decoded->rgba.data(), decoded->rgba.size());
    return img;
}

std::optional<Image> Image::LoadPng(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        SetError(error, "cannot open " + path);
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Decoder text is caught locally so that the path can be put in front of it.
    std::string why;
    auto img = DecodePng(bytes, &why);
    if (!img) SetError(error, path + ": " + why);
    return img;
}

std::optional<std::vector<std::uint8_t>> Image::EncodePng(std::string* error) const {
    if (empty()) {
        SetError(error, "cannot encode an empty image");
        return std::nullopt;
    }
    return io::EncodePng(reinterpret_cast<const std::uint8_t*>(pixels_.data()), width_, height_, error);
}

bool Image::SavePng(const std::string& path, std::string* error) const {
    auto bytes = EncodePng(error);
    if (!bytes) return false;
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path p(path);
    // A failure here is not reported by itself; opening the temporary file then fails and gives
    // the error.
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    // Through a temporary file and a rename, so a reader never sees half an image.
    fs::path tmp = p;
    // The suffix keeps the temporary file in the target's directory, so the rename does not cross
    // file systems.
    tmp += ".tmp";
    {
        // The enclosing block ends the stream's life, closing the file before it is renamed.
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f) {
            SetError(error, "cannot write " + tmp.string());
            return false;
        }
        f.write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
        if (!f) {
            SetError(error, "cannot write " + tmp.string());
            return false;
        }
    }
    fs::rename(tmp, p, ec);
    if (ec) {
        fs::remove(tmp, ec);
        SetError(error, "cannot write " + path);
        return false;
    }
    return true;
}

}  // namespace engine
