#include "game/battle/decor/RainItemCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "game/battle/stage/CameraController.h"

void RainItemCtrl::Init() {
    initialPositionX = transform().position().x;
    CameraController* camera = CameraController::instance;
    if (!camera || _panToken) return;
    _panToken = camera->OnUpdateScenePan.Add([this] { _OnPan(); });
}

void RainItemCtrl::_OnPan() {
    engine::Camera* main = engine::Camera::main();
    if (!main) return;
    engine::Vector3 p = transform().position();
    p.x = initialPositionX + main->transform().position().x;
    transform().SetPosition(p);
}

void RainItemCtrl::OnDestroy() {
    if (_panToken && CameraController::instance) CameraController::instance->OnUpdateScenePan.Remove(_panToken);
    _panToken = 0;
}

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

// Streaks falling from above the view, a row of emitters across it.
void BuildRain(engine::GameObject& root) {
    root.AddComponent<RainItemCtrl>();
    for (int k = 0; k < 14; ++k) {
        engine::GameObject* drops = engine::GameObject::Create("Drops", &root);
        drops->transform().SetLocalPosition({-10.5f + 1.6f * float(k), 5.5f, -0.5f});
        auto* ps = drops->AddComponent<engine::ParticleSystem>();
        ps->loop = true;
        ps->duration = 1;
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

}  // namespace

void RegisterDecorTemplates() { engine::Templates::Register(RainItemCtrl::kTemplate, BuildRain); }
