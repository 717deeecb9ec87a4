#pragma once
// A texture: an image in CPU memory plus its sampling modes. The backends keep
// their own device copies, refreshed when the revision changes, so a texture
// can be edited (SetPixel + Apply) and drawn by either backend. A texture read
// from a file and never edited may let its pixels go once a device copy holds
// them (ReleasePixels); image() then reads the file again.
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
    int width() const { return width_; }
    int height() const { return height_; }
    const Image& image() const {
        if (released_) Reload();
        return image_;
    }
    bool isRenderTarget() const { return renderTarget_; }

    // Pixel edits, then Apply() so the backends upload the change.
    Color32 GetPixel(int x, int y) const { return image().GetPixel(x, y); }
    void SetPixel(int x, int y, Color32 c) {
        image();
        edited_ = true;
        image_.SetPixel(x, y, c);
    }
    void SetImage(Image image);
    void Apply() { ++revision_; }

    FilterMode filterMode = FilterMode::Point;
    WrapMode wrapMode = WrapMode::Repeat;

    // Never reused within a run; with the revision it keys the backends' caches.
    std::uint64_t uid() const { return uid_; }
    std::uint64_t revision() const { return revision_; }

    // Lets the pixels go when they can be read again from the texture's file
    // (read by LoadPng, never edited, no render target). True when let go.
    bool ReleasePixels() const;
    bool pixelsReleased() const { return released_; }

private:
    void Reload() const;
    mutable Image image_;
    mutable bool released_ = false;
    bool edited_ = false;
    std::string path_;  // the file it was read from
    int width_ = 0, height_ = 0;
    std::string name_;
    std::uint64_t uid_;
    std::uint64_t revision_ = 1;
    bool renderTarget_ = false;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
