#include "game/render/SceneItemRenderHelperCtrl.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/io/Files.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/battle/units/SceneItemBaseCtrl.h"
#include "game/data/SceneItemData.h"

using engine::Vector3;

namespace {

// The baked soldier frames of one animation, loaded once.
const std::vector<engine::SpritePtr>& Frames(const std::string& anim) {
    static std::map<std::string, std::vector<engine::SpritePtr>> cache;
    auto it = cache.find(anim);
    if (it != cache.end()) return it->second;
    std::vector<engine::SpritePtr> frames;
    for (int i = 0; i < 16; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "art/soldier/%s_%02d.png", anim.c_str(), i);
        const std::string path = engine::io::Join(engine::io::AssetsPath(), name);
        if (!std::filesystem::exists(path)) break;
        auto texture = engine::Texture::LoadPng(path);
        if (!texture) break;
        frames.push_back(engine::Sprite::Create(texture, engine::Vector2{0.5f, 0.1f}));
    }
    return cache.emplace(anim, std::move(frames)).first->second;
}

const char* AnimFor(Data::State s) {
    switch (s) {
        case Data::State::WALK: return "walk";
        case Data::State::ATTACK: return "shoot";
        case Data::State::DESTROYED: return "death";
        default: return "idle";
    }
}

engine::Color SideColor(const SceneItemBaseCtrl& u) {
    const bool vehicle = u.itemData && u.itemData->isVehicle;
    if (u.isEnemy) return vehicle ? engine::Color::Rgba8(120, 124, 132) : engine::Color::Rgba8(150, 160, 178);
    return vehicle ? engine::Color::Rgba8(140, 136, 96) : engine::Color::Rgba8(196, 186, 130);
}

}  // namespace

void SceneItemRenderHelperCtrl::SetParent(SceneItemBaseCtrl* parent) {
    _parent = parent;
    // The formation offset moves the unit's aim point, so it is drawn from the battle's stream.
    auto& rnd = engine::Random::Sim();
    randomPosX = rnd.Range(-0.12f, 0.12f);
    randomPosY = rnd.Range(-0.12f, 0.06f);
    _state = Data::State::IDLE;
    _stateTime = float(engine::Time::time());
    _mask = _blink = false;
    _fadeStart = -1;
    if (RenderContainer) {
        RenderContainer->SetActive(true);
        RenderContainer->transform().SetLocalPosition({randomPosX, randomPosY, 0});
        const bool big = parent && parent->itemData && parent->itemData->isVehicle;
        const float s = big ? 0.8f : 0.5f;
        RenderContainer->transform().SetLocalScale({s, s, 1});
    }
    if (GunPoint && parent) GunPoint->transform().SetLocalPosition({parent->isEnemy ? -0.7f : 0.7f, 1.1f, 0});
    if (Figure && parent) {
        Figure->flipX = parent->isEnemy;
        Figure->color = SideColor(*parent);
        Figure->sortingOrder = 100 + parent->pathwayIndex * 10;
        Figure->SetEnabled(true);
    }
}

void SceneItemRenderHelperCtrl::Unload() {
    _parent = nullptr;
    if (Figure) Figure->SetEnabled(false);
}

void SceneItemRenderHelperCtrl::SetState(Data::State state) {
    if (state == _state) return;
    _state = state;
    _stateTime = float(engine::Time::time());
}

void SceneItemRenderHelperCtrl::FadeOut(float time) {
    _fadeStart = float(engine::Time::time());
    _fadeTime = time;
}

Vector3 SceneItemRenderHelperCtrl::GetGunPointPosition() const {
    if (GunPoint) return GunPoint->transform().position();
    return _parent ? _parent->GetPosition() : transform().position();
}

void SceneItemRenderHelperCtrl::ShowContainer(bool show) {
    if (RenderContainer && RenderContainer->activeSelf() != show) RenderContainer->SetActive(show);
}

void SceneItemRenderHelperCtrl::LateUpdate() {
    // Nothing to draw this frame (a headless run between screenshots).
    if (!engine::Engine::Current().renderEnabled()) return;
    if (!Figure || !_parent || !RenderContainer || !RenderContainer->activeSelf()) return;
    const auto& frames = Frames(AnimFor(_state));
    if (frames.empty()) return;
    const float t = float(engine::Time::time()) - _stateTime;
    const int fps = _state == Data::State::WALK ? 12 : 10;
    int index = int(t * float(fps));
    // Death plays once and holds its last frame; the others loop.
    index = _state == Data::State::DESTROYED ? std::min(index, int(frames.size()) - 1) : index % int(frames.size());
    Figure->sprite = frames[size_t(index)];
    engine::Color c = SideColor(*_parent);
    if (_mask) c = engine::Color::Rgba8(110, 120, 100);
    if (_blink) c.a = 0.6f + 0.4f * std::abs(std::sin(t * 6.f));
    if (_fadeStart >= 0 && _fadeTime > 0) {
        const float k = 1.f - (float(engine::Time::time()) - _fadeStart) / _fadeTime;
        c.a *= std::max(0.25f, k);  // the body stays faintly until it is cleared
    }
    Figure->color = c;
}
