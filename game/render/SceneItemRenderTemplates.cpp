/*
 * Turns atlas and figure files into templates that build unit renderers, and hooks them into the
 * battle. The Ensure functions first ask the registry, then load the data and register a builder
 * that holds a shared pointer to it, so the data lives as long as the builder and its instances
 * draw on the same copy. Data that can't be loaded registers nothing and gives false. Install only
 * fills the hooks; files are read when a template is first asked for.
 */
#include "game/render/SceneItemRenderTemplates.h"

#include <map>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/anim/Armature.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/io/Files.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/VisibilityProbe.h"
#include "game/battle/units/SceneItemPresentation.h"
#include "game/render/Atlas.h"
#include "game/render/SceneItemPrefabCtrl.h"
#include "game/render/SceneItemRenderHelperCtrl.h"
#include "game/render/SceneItemSpriteCtrl.h"
#include "game/render/VisiblityDetectorCtrl.h"

using engine::GameObject;

namespace SceneItemRenderTemplates {

namespace {

// Built once per atlas while loading; a failure there is the loader's to report.
struct LoadedAtlas {  // NOLINT(bugprone-exception-escape)
    nlohmann::ordered_json data;
    engine::MaterialPtr material;
};

// The static keeps the result of the first call, null included, so a picture that failed to load
// is not tried again; callers have to test for null.
engine::SpritePtr GasMaskSprite() {
    static engine::SpritePtr sprite = [] {
        auto tex = engine::Texture::LoadPng(engine::io::Join(engine::io::AssetsPath(), "art/units/gasmask.png"));
        return tex ? engine::Sprite::Create(tex, engine::Vector2{0.5f, 0.5f}) : nullptr;
    }();
    return sprite;
}

// Read once per name; null (logged once) when the atlas is missing or refused.
std::shared_ptr<LoadedAtlas> LoadAtlas(const std::string& name) {
    static std::map<std::string, std::shared_ptr<LoadedAtlas>> cache;
    // The new entry starts as null and is filled only at the very end. Each early return below
    // therefore leaves null behind, and the next call for that name gets it without reading the
    // files again.
    auto [it, added] = cache.try_emplace(name);
    if (!added) return it->second;
    if (!Atlas::IsValidName(name)) return nullptr;
    const std::string dir = engine::io::Join(engine::io::StreamingAssetsPath(), name);
    auto text = engine::io::ReadText(engine::io::Join(dir, "TextureData.json"));
    if (!text) return nullptr;
    auto loaded = std::make_shared<LoadedAtlas>();
    // With exceptions turned off, bad JSON comes back as a discarded value, which is tested below.
    loaded->data = nlohmann::ordered_json::parse(*text, nullptr, false);
    Atlas check;
    std::string error;
    // The parsed Atlas is thrown away: this run only proves that the data can be read, so that
    // SetData, which parses the same JSON for each instance, does not refuse it later.
    if (loaded->data.is_discarded() || !Atlas::FromJson(loaded->data, check, &error)) {
        engine::Log::Error("Sprite sheet \"" + name + "\" refused: " + (error.empty() ? "it is not JSON" : error));
        return nullptr;
    }
    auto texture = engine::Texture::LoadPng(engine::io::Join(dir, "Texture.png"));
    if (!texture) return nullptr;
    // Point filtering keeps neighbouring pixels from blending into each other, and clamping keeps
    // the edges from wrapping round.
    texture->filterMode = engine::FilterMode::Point;
    texture->wrapMode = engine::WrapMode::Clamp;
    loaded->material = engine::Material::Create(texture, name);
    it->second = loaded;
    return loaded;
}

// SetData comes last because it hands ctrl->material to the mesh renderer. The mask and both
// points hang under the root, not the render plane, so the frame positions written to them are not
// scaled with the plane.
void BuildSprite(GameObject& root, const std::shared_ptr<LoadedAtlas>& atlas) {
    auto* ctrl = root.AddComponent<SceneItemSpriteCtrl>();
    ctrl->CreateRenderPlane();
    ctrl->material = atlas->material;
    ctrl->GunPoint = GameObject::Create("GunPoint", &root);
    ctrl->HeadPoint = GameObject::Create("HeadPoint", &root);
    ctrl->Mask = GameObject::Create("Mask", &root);
    if (auto sprite = GasMaskSprite()) {
        auto* r = ctrl->Mask->AddComponent<engine::SpriteRenderer>();
        r->sprite = sprite;
    }
    ctrl->Mask->SetActive(false);
    ctrl->SetData(atlas->data);
}

}  // namespace

bool EnsureSpriteTemplate(const std::string& name) {
    if (engine::Templates::Has(name)) return true;
    auto atlas = LoadAtlas(name);
    if (!atlas) return false;
    // The registry goes by name alone, so sheets and figures share one set of names and the first
    // one registered keeps its name.
    engine::Templates::Register(name, [atlas](GameObject& root) { BuildSprite(root, atlas); });
    return true;
}

namespace {

engine::anim::SkeletonDataPtr LoadFigure(const std::string& name) {
    if (!Atlas::IsValidName(name)) return nullptr;
    const std::string path = engine::io::Join(engine::io::AssetsPath(), "anim/units/" + name + ".json");
    // A name without a figure file is an ordinary answer here, so it ends in null before Load is
    // called.
    if (!engine::io::Exists(path)) return nullptr;
    return engine::anim::SkeletonData::Load(path);
}

void BuildFigure(GameObject& root, const engine::anim::SkeletonDataPtr& data) {
    auto* ctrl = root.AddComponent<SceneItemPrefabCtrl>();
    GameObject* body = GameObject::Create("Armature", &root);
    // The armature moves these objects onto its points (made first, so it takes them).
    auto point = [&](const char* n) { return data->FindPoint(n) >= 0 ? GameObject::Create(n, body) : nullptr; };
    ctrl->GunPoint = point("gun");
    ctrl->DeadStateParticleInstantiatePosition = point("head");
    GameObject* maskPoint = point("mask");
    ctrl->Armature = body->AddComponent<engine::anim::Armature>();
    ctrl->Armature->SetData(data);
    if (maskPoint) {
        ctrl->Mask = GameObject::Create("Mask", maskPoint);
        if (auto sprite = GasMaskSprite()) ctrl->Mask->AddComponent<engine::SpriteRenderer>()->sprite = sprite;
        // The same z that SetFrame gives the mask of a sheet renderer.
        ctrl->Mask->transform().SetLocalPosition({0, 0, -0.1f});
        ctrl->Mask->SetActive(false);
    }
}

}  // namespace

bool EnsurePrefabTemplate(const std::string& name) {
    if (engine::Templates::Has(name)) return true;
    auto data = LoadFigure(name);
    if (!data) return false;
    engine::Templates::Register(name, [data](GameObject& root) { BuildFigure(root, data); });
    return true;
}

// Each call builds a new object and registers nothing, so the figure is not found by name
// afterwards.
GameObject* InstantiateFigure(const std::string& name) {
    auto data = LoadFigure(name);
    if (!data) return nullptr;
    GameObject* root = GameObject::Create(name);
    BuildFigure(*root, data);
    return root;
}

bool HasPixelSpriteTemplate(const std::string& name) { return engine::Templates::Has(name); }

void Install() {
    SceneItemPresentation::Hooks& hooks = SceneItemPresentation::hooks();
    // The component is only added here; it has no unit and no renderer until SetParent is called
    // on it.
    hooks.addFigure = [](GameObject& root) -> SceneItemPresentation* {
        return root.AddComponent<SceneItemRenderHelperCtrl>();
    };
    hooks.addProbes = [](GameObject& root, SceneItemBaseCtrl* unit) {
        // One at each end of the figure.
        for (const bool left : {true, false}) {
            GameObject* probe = GameObject::Create(left ? "VisibilityLeft" : "VisibilityRight", &root);
            // The two probes sit 0.8 apart at half a unit's height above the root's origin, and
            // each detector is told its unit and its side.
            probe->transform().SetLocalPosition({left ? -0.4f : 0.4f, 0.5f, 0});
            probe->AddComponent<engine::VisibilityProbe>();
            auto* detector = probe->AddComponent<VisiblityDetectorCtrl>();
            detector->parent = unit;
            detector->isLeft = left;
        }
    };
    hooks.ensureSpriteTemplate = EnsureSpriteTemplate;
    hooks.ensurePrefabTemplate = EnsurePrefabTemplate;
    hooks.hasPixelSpriteTemplate = HasPixelSpriteTemplate;
}

}  // namespace SceneItemRenderTemplates
