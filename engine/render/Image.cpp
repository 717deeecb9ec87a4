#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace engine {
namespace {

std::uint8_t ToByte(float v) { return std::uint8_t(std::lround(math::Clamp01(v) * 255.f)); }

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// An SDL stream that appends everything written to a byte vector.
struct VectorSink {
    static size_t Write(SDL_RWops* ctx, const void* ptr, size_t size, size_t num) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(ctx->hidden.unknown.data1);
        const auto* p = static_cast<const std::uint8_t*>(ptr);
        out->insert(out->end(), p, p + size * num);
        return num;
    }
    static Sint64 Size(SDL_RWops* ctx) {
        return Sint64(static_cast<std::vector<std::uint8_t>*>(ctx->hidden.unknown.data1)->size());
    }
    static Sint64 Seek(SDL_RWops* ctx, Sint64, int) { return Size(ctx); }
    static size_t Read(SDL_RWops*, void*, size_t, size_t) { return 0; }
    static int Close(SDL_RWops* ctx) {
        SDL_FreeRW(ctx);
        return 0;
    }
};

}  // namespace

Color32 Color32::From(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

Image::Image(int width, int height, Color32 fill)
    : width_(std::max(0, width)), height_(std::max(0, height)), pixels_(size_t(width_) * size_t(height_), fill) {}

void Image::Fill(Color32 c) { std::fill(pixels_.begin(), pixels_.end(), c); }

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
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw) {
        SetError(error, SDL_GetError());
        return std::nullopt;
    }
    SDL_Surface* loaded = IMG_LoadTyped_RW(rw, 1, "PNG");
    if (!loaded) {
        SetError(error, std::string("not a PNG image: ") + IMG_GetError());
        return std::nullopt;
    }
    if (loaded->w > 8192 || loaded->h > 8192) {
        SDL_FreeSurface(loaded);
        SetError(error, "image larger than 8192 pixels a side");
        return std::nullopt;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        SetError(error, SDL_GetError());
        return std::nullopt;
    }
    Image img(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&img.pixels_[size_t(y) * size_t(img.width_)], static_cast<std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    size_t(img.width_) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return img;
}

std::optional<Image> Image::LoadPng(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        SetError(error, "cannot open " + path);
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Color32*>(pixels_.data()), width_, height_, 32,
                                                        width_ * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        SetError(error, SDL_GetError());
        return std::nullopt;
    }
    std::vector<std::uint8_t> out;
    SDL_RWops* rw = SDL_AllocRW();
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    rw->write = &VectorSink::Write;
    rw->read = &VectorSink::Read;
    rw->seek = &VectorSink::Seek;
    rw->size = &VectorSink::Size;
    rw->close = &VectorSink::Close;
    int rc = IMG_SavePNG_RW(s, rw, 1);
    SDL_FreeSurface(s);
    if (rc != 0 || out.empty()) {
        SetError(error, std::string("PNG encoding failed: ") + IMG_GetError());
        return std::nullopt;
    }
    return out;
}

bool Image::SavePng(const std::string& path, std::string* error) const {
    auto bytes = EncodePng(error);
    if (!bytes) return false;
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path p(path);
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    // Through a temporary file and a rename, so a reader never sees half an image.
    fs::path tmp = p;
    tmp += ".tmp";
    {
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
