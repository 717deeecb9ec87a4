#pragma once
// A texture: an image in CPU memory plus its sampling modes. The backends keep
// their own device copies, refreshed when the revision changes, so a texture
// can be edited (SetPixel + Apply) and drawn by either backend.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Image.h"

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Repeat, Clamp };

class Texture {
public:
    explicit Texture(Image image, std::string name = {});
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    static std::shared_ptr<Texture> FromImage(Image image, std::string name = {});
    // Null (with an error line) when the file is missing or not a PNG.
    static std::shared_ptr<Texture> LoadPng(const std::string& path);
    // A texture a camera can render into; its pixels are read back after each render.
    static std::shared_ptr<Texture> CreateRenderTarget(int width, int height, std::string name = {});

    const std::string& name() const { return name_; }
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    const Image& image() const { return image_; }
    bool isRenderTarget() const { return renderTarget_; }

    // Pixel edits, then Apply() so the backends upload the change.
    Color32 GetPixel(int x, int y) const { return image_.GetPixel(x, y); }
    void SetPixel(int x, int y, Color32 c) { image_.SetPixel(x, y, c); }
    void SetImage(Image image);
    void Apply() { ++revision_; }

    FilterMode filterMode = FilterMode::Point;
    WrapMode wrapMode = WrapMode::Repeat;

    // Never reused within a run; with the revision it keys the backends' caches.
    std::uint64_t uid() const { return uid_; }
    std::uint64_t revision() const { return revision_; }

private:
    Image image_;
    std::string name_;
    std::uint64_t uid_;
    std::uint64_t revision_ = 1;
    bool renderTarget_ = false;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
