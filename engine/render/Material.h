#pragma once
// What a mesh renderer draws with: a texture, a tint (its alpha fades the
// whole mesh) and the texture offset and scale (with repeat wrapping, an
// offset that grows each frame scrolls the texture). Shared between renderers
// through a shared pointer; give a renderer its own copy to change it alone.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct Material {
    std::string name;
    TexturePtr mainTexture;
    Color color = Color::White();
    Vector2 textureOffset{0, 0};
    Vector2 textureScale{1, 1};

    static std::shared_ptr<Material> Create(TexturePtr texture, std::string name = {}) {
        auto m = std::make_shared<Material>();
        m->mainTexture = std::move(texture);
        m->name = std::move(name);
        return m;
    }
    Vector2 TransformUv(Vector2 uv) const {
        return {uv.x * textureScale.x + textureOffset.x, uv.y * textureScale.y + textureOffset.y};
    }
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
