// The decor templates in code: the rain and leaf layers, distant smoke and a
// bird. Their small textures are drawn here; the backgrounds' art is baked.
#include <cmath>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/battle/decor/BirdItemCtrl.h"
#include "game/battle/decor/RainItemCtrl.h"

namespace {

// One drop: a thin streak leaning the way the rain falls, fading towards its top.
engine::TexturePtr DropTexture() {
    static engine::TexturePtr texture = [] {
        constexpr int kSize = 16;
        engine::Image image(kSize, kSize);
        for (int y = 0; y < kSize; ++y) {
            const int x = kSize / 2 + 1 - y / 4;  // rows from the top; the foot trails left, as it falls
            const auto alpha = std::uint8_t(60 + 195 * y / (kSize - 1));
            for (int dx = 0; dx < 2; ++dx) image.SetPixel(x + dx, y, {220, 228, 240, alpha});
        }
        return engine::Texture::FromImage(std::move(image), "rain_drop");
    }();
    return texture;
}

// A leaf: a small pointed oval in dry brown.
engine::TexturePtr LeafTexture() {
    static engine::TexturePtr texture = [] {
        constexpr int kSize = 12;
        engine::Image image(kSize, kSize);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const float u = (float(x) - 5.5f) / 5.5f, v = (float(y) - 5.5f) / 3.0f;
                const float d = u * u + v * v * (1 + u * u * 2);
                if (d < 1) image.SetPixel(x, y, {std::uint8_t(150 - 30 * (y > 6)), 104, 52, 255});
            }
        return engine::Texture::FromImage(std::move(image), "leaf");
    }();
    return texture;
}

// A soft round puff for smoke.
engine::TexturePtr PuffTexture() {
    static engine::TexturePtr texture = [] {
        constexpr int kSize = 32;
        engine::Image image(kSize, kSize);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const float u = (float(x) - 15.5f) / 15.5f, v = (float(y) - 15.5f) / 15.5f;
                const float d = 1 - (u * u + v * v);
                if (d > 0) image.SetPixel(x, y, {255, 255, 255, std::uint8_t(255 * d * d)});
            }
        return engine::Texture::FromImage(std::move(image), "smoke_puff");
    }();
    return texture;
}

// A bird seen from the side at a distance: a dark shallow "m" of wings.
engine::TexturePtr BirdTexture() {
    static engine::TexturePtr texture = [] {
        constexpr int kW = 28, kH = 12;
        engine::Image image(kW, kH);
        for (int x = 0; x < kW; ++x) {
            const float u = std::abs(float(x) - 13.5f) / 13.5f;  // 0 at the body, 1 at the tips
            const float wing = 3 + 7 * std::sin(u * 2.6f) * (1 - u * 0.4f);
            const int top = kH - 1 - int(wing);
            const int thick = u < 0.15f ? 3 : (u > 0.85f ? 1 : 2);
            for (int t = 0; t < thick; ++t)
                if (top + t >= 0 && top + t < kH) image.SetPixel(x, top + t, {38, 36, 34, 255});
        }
        return engine::Texture::FromImage(std::move(image), "bird");
    }();
    return texture;
}

engine::ParticleSystem* Emitter(engine::GameObject& parent, const char* name, engine::Vector3 local) {
    engine::GameObject* obj = engine::GameObject::Create(name, &parent);
    obj->transform().SetLocalPosition(local);
    auto* ps = obj->AddComponent<engine::ParticleSystem>();
    ps->loop = true;
    ps->duration = 1;
    return ps;
}

// Streaks falling from above the view, a row of emitters across it.
void BuildRain(engine::GameObject& root) {
    root.AddComponent<RainItemCtrl>();
    for (int k = 0; k < 14; ++k) {
        auto* ps = Emitter(root, "Drops", {-10.5f + 1.6f * float(k), 5.5f, -0.5f});
        ps->direction = -100;
        ps->spread = 14;
        ps->startSpeed = 9;
        ps->startLifetime = 1.1f;
        ps->startSize = 0.22f;
        ps->texture = DropTexture();
        ps->emissionRate = 22;
        ps->startColor = engine::Color{1, 1, 1, 0.6f};
        ps->endAlpha = 0.4f;
        ps->sortingOrder = 400;
    }
}

// Leaves blown across the view by the wind, from beyond its right edge.
void BuildLeaves(engine::GameObject& root) {
    root.AddComponent<RainItemCtrl>();
    for (int k = 0; k < 5; ++k) {
        auto* ps = Emitter(root, "Leaves", {11.5f, -2.5f + 1.6f * float(k), -0.5f});
        ps->direction = 175;
        ps->spread = 18;
        ps->startSpeed = 3.2f;
        ps->startLifetime = 8;
        ps->startSize = 0.13f;
        ps->gravity = {0, -0.12f};
        ps->texture = LeafTexture();
        ps->emissionRate = 0.7f;
        ps->endAlpha = 0.6f;
        ps->sortingOrder = 390;
    }
}

// A column of grey smoke rising slowly far behind the lines.
void BuildSmoke(engine::GameObject& root) {
    auto* ps = Emitter(root, "Smoke", {0, 0, 0});
    ps->direction = 84;
    ps->spread = 10;
    ps->startSpeed = 0.35f;
    ps->startLifetime = 9;
    ps->startSize = 0.5f;
    ps->endSizeFactor = 4;
    ps->gravity = {0.02f, 0};
    ps->texture = PuffTexture();
    ps->emissionRate = 2.5f;
    ps->startColor = engine::Color{0.42f, 0.41f, 0.40f, 0.55f};
    ps->endAlpha = 0;
    ps->sortingOrder = -245;
}

void BuildBird(engine::GameObject& root) {
    auto* bird = root.AddComponent<BirdItemCtrl>();
    engine::GameObject* art = engine::GameObject::Create("Container", &root);
    auto* r = art->AddComponent<engine::SpriteRenderer>();
    r->sprite = engine::Sprite::Create(BirdTexture(), engine::Vector2{0.5f, 0.5f});
    r->sortingOrder = 300;
    art->transform().SetLocalScale({1.6f, 1.6f, 1});
    bird->Container = art;
}

}  // namespace

const std::vector<std::string>& DecorTemplateNames() {
    static const std::vector<std::string> names{RainItemCtrl::kTemplate, RainItemCtrl::kLeafTemplate,
                                                RainItemCtrl::kSmokeTemplate, BirdItemCtrl::kTemplate};
    return names;
}

void RegisterDecorTemplates() {
    engine::Templates::Register(RainItemCtrl::kTemplate, BuildRain);
    engine::Templates::Register(RainItemCtrl::kLeafTemplate, BuildLeaves);
    engine::Templates::Register(RainItemCtrl::kSmokeTemplate, BuildSmoke);
    engine::Templates::Register(BirdItemCtrl::kTemplate, BuildBird);
}
