/*
 * Creates textures from images, PNG files or blank render targets, and signals replaced pixels by
 * raising the revision.
 */
#include "engine/render/Texture.h"

#include <atomic>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Atomic, so textures created on different threads still get distinct uids.
std::atomic<std::uint64_t> g_nextUid{1};
}

Texture::Texture(Image image, std::string name) : image_(std::move(image)), name_(std::move(name)), uid_(g_nextUid++) {}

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
    return FromImage(std::move(*img), path);
}

std::shared_ptr<Texture> Texture::CreateRenderTarget(int width, int height, std::string name) {
    auto t = FromImage(Image(width, height), std::move(name));
    t->renderTarget_ = true;
    return t;
}

void Texture::SetImage(Image image) {
    // The new image may differ in size. Apply follows the assignment, so the raised revision
    // stands for the new pixels.
    image_ = std::move(image);
    Apply();
}

}  // namespace engine
