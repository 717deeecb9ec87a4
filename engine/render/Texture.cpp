/*
 * Creates textures and manages the CPU copy of their pixels, which can be dropped and read again
 * from the file. LoadPng records the path that makes this possible, ReleasePixels empties the
 * image, and Reload fills it on the next access; SetImage replaces it and ends that option.
 */
#include "engine/render/Texture.h"

#include <atomic>

#include "engine/core/Log.h"

namespace engine {
namespace {
std::atomic<std::uint64_t> g_nextUid{1};
}

// The sizes are read from image_, so it must stay declared before width_ and height_.
Texture::Texture(Image image, std::string name)
    : image_(std::move(image)),
      width_(image_.width()),
      height_(image_.height()),
      name_(std::move(name)),
      uid_(g_nextUid++) {}

std::shared_ptr<Texture> Texture::FromImage(Image image, std::string name) {
    return std::make_shared<Texture>(std::move(image), std::move(name));
}

std::shared_ptr<Texture> Texture::LoadPng(const std::string& path) {
    std::string error;
    auto img = Image::LoadPng(path, &error);
    if (!img) {
        Log::Error("texture not loaded: " + error);
        return nullptr;
    }
    auto texture = FromImage(std::move(*img), path);
    texture->path_ = path;
    return texture;
}

bool Texture::ReleasePixels() const {
    if (released_) return true;
    if (path_.empty() || edited_ || renderTarget_) return false;
    image_ = Image();
    released_ = true;
    return true;
}

void Texture::Reload() const {
    // Cleared before the read, so a failed one is not tried again at each access.
    released_ = false;
    std::string error;
    auto img = Image::LoadPng(path_, &error);
    if (img && img->width() == width_ && img->height() == height_) {
        image_ = std::move(*img);
        return;
    }
    // The file changed or went: clear pixels of the same size rather than another picture.
    Log::Error("texture not read again: " + (img ? path_ + " changed size" : error));
    image_ = Image(width_, height_, Color32{0, 0, 0, 0});
}

std::shared_ptr<Texture> Texture::CreateRenderTarget(int width, int height, std::string name) {
    auto t = FromImage(Image(width, height), std::move(name));
    t->renderTarget_ = true;
    return t;
}

void Texture::SetImage(Image image) {
    image_ = std::move(image);
    // Clearing released_ keeps image() from reading the old file over the new pixels.
    released_ = false;
    edited_ = true;
    width_ = image_.width();
    height_ = image_.height();
    Apply();
}

}  // namespace engine
