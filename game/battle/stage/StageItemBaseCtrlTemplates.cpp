// The stage templates in code: the campaign stage "StageItemBase", the boss
// stage "StageItemBossBase", the trench art "CoverItem" and the backgrounds.
// Art comes from the baker (art/stage/*.png); a missing picture leaves its
// object without a renderer.
#include <map>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/io/Files.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/battle/stage/CameraController.h"
#include "game/battle/stage/CoverItemCtrl.h"
#include "game/battle/stage/StageItemBaseCtrl.h"
#include "game/battle/stage/WaypointsHelperCtrl.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// Lane origins: lane 0 nearest the viewer (lowest), 1.1 apart.
constexpr float kStageLeftX = -9.0f;
constexpr float kLaneY[3] = {-2.0f, -0.9f, 0.2f};
constexpr float kGroundTop = 1.0f;
constexpr int kFlatTrenches = 5;

// Draw order inside the default layer (lower first).
constexpr int kOrderSky = -300, kOrderHills = -250, kOrderRoadblock = -120, kOrderGround = -100, kOrderCover = -40,
              kOrderFlag = -30;

std::shared_ptr<engine::Sprite> StageSprite(const std::string& name, Vector2 pivot) {
    // Loaded once each; a missing picture is reported once.
    static std::map<std::string, engine::TexturePtr> cache;
    auto [it, added] = cache.try_emplace(name);
    if (added) it->second = engine::Texture::LoadPng(engine::io::Join(engine::io::AssetsPath(), "art/stage/" + name + ".png"));
    return it->second ? engine::Sprite::Create(it->second, pivot) : nullptr;
}

engine::SpriteRenderer* AddSprite(GameObject* obj, const std::string& art, Vector2 pivot, int order,
                                  Color color = Color::White()) {
    auto sprite = StageSprite(art, pivot);
    if (!sprite) return nullptr;
    auto* r = obj->AddComponent<engine::SpriteRenderer>();
    r->sprite = sprite;
    r->color = color;
    r->sortingOrder = order;
    return r;
}

GameObject* Child(GameObject* parent, const std::string& name, Vector3 local) {
    GameObject* obj = GameObject::Create(name, parent);
    obj->transform().SetLocalPosition(local);
    return obj;
}

// The stage shared by both templates; `ownLanes` are the template's lane lines,
// kept when a mission has no layout (boss battles).
void BuildStage(GameObject& root, const std::array<std::string, 3>& ownLanes) {
    auto* stage = root.AddComponent<StageItemBaseCtrl>();
    GameObject* waypoints = Child(&root, "Waypoints", {});
    auto* helper = waypoints->AddComponent<WaypointsHelperCtrl>();
    stage->WaypointsHelper = helper;
    for (int i = 0; i < 3; ++i)
        helper->PathwayParents[size_t(i)] = Child(waypoints, "Pathway" + std::to_string(i), {kStageLeftX, kLaneY[i], 0});
    stage->CameraClampLeft = Child(&root, "CameraClampLeft", {kStageLeftX - 0.2f, 0, 0});
    stage->CameraClampRight = Child(&root, "CameraClampRight", {kStageLeftX + 30, 0, 0});
    stage->GroundLevel = Child(&root, "GroundLevel", {0, kLaneY[1], 0});
    stage->Art = Child(&root, "Art", {});

    // The ground the camera's taps hit, and its art.
    GameObject* ground = Child(&root, "Ground", {0, 0, 0});
    GameObject* hit = Child(ground, "GroundCollider", {30, -2.5f, 0});
    hit->SetLayer(engine::LayerMask::NameToLayer("RaycastCollider"));
    hit->AddComponent<engine::BoxCollider>()->size = {200, 9, 0};
    for (int k = 0; k < 20; ++k)
        AddSprite(Child(ground, "GroundTile", {-30 + 5.12f * float(k), kGroundTop, 0.9f}), "ground", {0, 1}, kOrderGround);

    // Flags on their poles.
    // Flags stand on the far edge of the field, behind the lanes.
    constexpr float kFlagY = kLaneY[2] + 0.45f;
    stage->FlagUser = Child(&root, "FlagUser", {kStageLeftX + 1, kFlagY, 0.5f});
    AddSprite(stage->FlagUser.Get(), "flag_user", {0.1f, 0}, kOrderFlag);
    stage->FlagEnemy = Child(&root, "FlagEnemy", {kStageLeftX + 28, kFlagY, 0.5f});
    AddSprite(stage->FlagEnemy.Get(), "flag_enemy", {0.1f, 0}, kOrderFlag);
    stage->FlagTurkey = Child(&root, "FlagTurkey", {kStageLeftX + 28, kFlagY, 0.5f});
    AddSprite(stage->FlagTurkey.Get(), "flag_crescent", {0.1f, 0}, kOrderFlag);
    stage->FlagTurkey->SetActive(false);

    // Roadblocks along the far edge of the field.
    for (int k = 0; k < 9; ++k) {
        GameObject* block = Child(stage->Art.Get(), "Roadblock", {kStageLeftX + 2.5f + 4.3f * float(k), kLaneY[2] + 0.75f, 0.95f});
        AddSprite(block, k % 3 == 1 ? "roadblock_hedgehog" : "roadblock_wire", {0.5f, 0.1f}, kOrderRoadblock);
    }

    // The template's own lanes, with their trench art.
    GameObject* ownArt = Child(stage->Art.Get(), "OwnLanesArt", {});
    stage->ownLanesArt = ownArt;
    for (int i = 0; i < 3; ++i) {
        helper->Pathways[size_t(i)] = helper->BuildPathway(i, ownLanes[size_t(i)]);
        const auto& covers = helper->Pathways[size_t(i)].Covers;
        for (size_t j = 0; j < covers.size(); ++j)
            if (GameObject* art = engine::Templates::Instantiate("CoverItem", ownArt, true)) {
                art->transform().SetPosition(covers[j]->transform().position());
                if (auto* cover = art->GetComponent<CoverItemCtrl>()) {
                    cover->SetData(int(j % 3));
                    cover->SetSortingOrder();
                }
            }
    }
    // The whole-stage trench row: five slots, fitted to lane 0 once the lanes are built.
    GameObject* trenches = Child(waypoints, "Trenches", {});
    for (int k = 0; k < kFlatTrenches; ++k)
        helper->Trenches.emplace_back(Child(trenches, "Trench" + std::to_string(k), {kStageLeftX + 4 + 5 * float(k), kLaneY[0], 0}));
    helper->StartPoint = Child(waypoints, "StartPoint", {kStageLeftX + 0.2f, kLaneY[0], 0});
    helper->EndPoint = Child(waypoints, "EndPoint", {kStageLeftX + 29, kLaneY[0], 0});
    stage->FitFlatWaypoints();
}

void BuildCoverItem(GameObject& root) {
    auto* cover = root.AddComponent<CoverItemCtrl>();
    // The trench's stop point is the parapet's left foot; the art spans the
    // trench's 1.2 units with room for the sandbags either side.
    for (int t = 1; t <= 3; ++t) {
        GameObject* art = Child(&root, "Art" + std::to_string(t), {0.6f, -0.25f, 0});
        AddSprite(art, "trench_" + std::to_string(t), {0.5f, 0.2f}, kOrderCover);
        cover->artTypes.emplace_back(art);
    }
    cover->SetData(-1);
}

struct Palette {
    Color skyTop, skyBottom, hills, haze;
};

Palette PaletteFor(const std::string& name, int index) {
    const float shade = 0.92f + 0.025f * float(index % 4);
    auto mul = [shade](Color c) { return Color{c.r * shade, c.g * shade, c.b * shade, c.a}; };
    if (name.rfind("BG_DDAY_", 0) == 0)  // sea light over sand
        return {mul({0.55f, 0.62f, 0.66f, 1}), mul({0.86f, 0.80f, 0.66f, 1}), mul({0.58f, 0.52f, 0.40f, 1}), {0.9f, 0.85f, 0.72f, 0.35f}};
    if (name.rfind("BG_SOMME_", 0) == 0)  // rain and mud
        return {mul({0.36f, 0.38f, 0.40f, 1}), mul({0.62f, 0.60f, 0.55f, 1}), mul({0.30f, 0.28f, 0.24f, 1}), {0.6f, 0.6f, 0.58f, 0.4f}};
    return {mul({0.42f, 0.50f, 0.52f, 1}), mul({0.78f, 0.74f, 0.60f, 1}), mul({0.36f, 0.40f, 0.28f, 1}), {0.8f, 0.76f, 0.62f, 0.3f}};
}

void BuildBackground(GameObject& root, const std::string& name, int index) {
    const Palette p = PaletteFor(name, index);
    GameObject* sky = Child(&root, "Sky", {20, -3.6f, 1.5f});
    if (auto* r = AddSprite(sky, "sky", {0.5f, 0}, kOrderSky, p.skyBottom)) {
        sky->transform().SetLocalScale({120, 1, 1});
        (void)r;
    }
    GameObject* top = Child(&root, "SkyTop", {20, kGroundTop + 1, 1.45f});
    if (AddSprite(top, "sky_top", {0.5f, 0}, kOrderSky + 1, p.skyTop)) top->transform().SetLocalScale({120, 1, 1});
    for (int k = 0; k < 14; ++k) {
        GameObject* hills = Child(&root, "Hills", {-30 + 7.68f * float(k), kGroundTop - 0.35f, 1.4f});
        AddSprite(hills, index % 2 ? "hills_b" : "hills_a", {0, 0}, kOrderHills, p.hills);
    }
    for (int k = 0; k < 16; ++k) {
        GameObject* clouds = Child(&root, "Clouds", {-30 + 6.2f * float(k), 3.2f + 0.6f * float((k * 7 + index) % 3), 1.42f});
        AddSprite(clouds, "clouds", {0, 0}, kOrderSky + 2, p.haze.WithAlpha(1));
    }
    GameObject* haze = Child(&root, "Haze", {20, kGroundTop - 0.4f, 1.35f});
    if (AddSprite(haze, "haze", {0.5f, 0}, kOrderHills + 1, p.haze)) haze->transform().SetLocalScale({120, 1, 1});
}

}  // namespace

const std::vector<std::string>& StageBackgroundNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n{"BG_0"};
        for (int i = 1; i <= 7; ++i) n.push_back("BG_" + std::to_string(i));
        for (int i = 1; i <= 4; ++i) n.push_back("BG_DDAY_" + std::to_string(i));
        for (int i = 1; i <= 5; ++i) n.push_back("BG_SOMME_" + std::to_string(i));
        return n;
    }();
    return names;
}

void RegisterStageTemplates() {
    CameraController::RaycastLayerMask();  // names the ground layer
    engine::Templates::Register("CoverItem", BuildCoverItem);
    engine::Templates::Register("StageItemBase", [](GameObject& root) {
        BuildStage(root, {"---C1-----C2-----C3---", "---C2-----C3-----C1---", "---C3-----C1-----C2---"});
        root.GetComponent<StageItemBaseCtrl>()->fillStationaryFromMission = true;
    });
    engine::Templates::Register("StageItemBossBase", [](GameObject& root) {
        // A trench line across the field, neighbouring trenches within a rifle's range.
        BuildStage(root, {"-------C1--C2--C3--------", "-------C2--C3--C1--------", "-------C3--C1--C2--------"});
        // The boss stands in front of the enemy flag.
        auto* stage = root.GetComponent<StageItemBaseCtrl>();
        stage->BossPosition = Child(&root, "BossPosition", {kStageLeftX + 27, kLaneY[1], 0});
    });
    int index = 0;
    for (const std::string& name : StageBackgroundNames()) {
        const int i = index++;
        engine::Templates::Register(name, [name, i](GameObject& root) { BuildBackground(root, name, i); });
    }
}
