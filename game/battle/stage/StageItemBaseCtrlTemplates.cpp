// The stage templates in code: the campaign stage "StageItemBase", the boss
// stage "StageItemBossBase", the trench art "CoverItem" and the backgrounds.
// Art comes from the baker (art/stage/*.png); a missing picture leaves its
// object without a renderer.
#include <cstdint>
#include <map>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/io/Files.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/battle/decor/DynamicsHelperCtrl.h"
#include "game/battle/decor/ParallaxLayerCtrl.h"
#include "game/battle/decor/Scroll.h"
#include "game/battle/decor/StageItemBgPrefabCtrl.h"
#include "game/battle/decor/TrenchItemCtrl.h"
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
    if (added)
        it->second = engine::Texture::LoadPng(engine::io::Join(engine::io::AssetsPath(), "art/stage/" + name + ".png"));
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
        helper->PathwayParents[size_t(i)] =
            Child(waypoints, "Pathway" + std::to_string(i), {kStageLeftX, kLaneY[i], 0});
    stage->CameraClampLeft = Child(&root, "CameraClampLeft", {kStageLeftX - 0.2f, 0, 0});
    stage->CameraClampRight = Child(&root, "CameraClampRight", {kStageLeftX + 30, 0, 0});
    stage->GroundLevel = Child(&root, "GroundLevel", {0, kLaneY[1], 0});
    stage->Art = Child(&root, "Art", {});

    // The ground the camera's taps hit, and its art.
    GameObject* ground = Child(&root, "Ground", {0, 0, 0});
    GameObject* hit = Child(ground, "GroundCollider", {30, -2.5f, 0});
    hit->SetLayer(engine::LayerMask::NameToLayer("RaycastCollider"));
    hit->AddComponent<engine::BoxCollider>()->size = {200, 9, 0};
    for (int k = 0; k < 20; ++k) {
        AddSprite(Child(ground, "GroundTile", {-30 + 5.12f * float(k), kGroundTop, 0.9f}), "ground", {0, 1},
                  kOrderGround);
        // The strip mirrored under itself: earth down past the screen's bottom edge,
        // which stands lower while the camera frames the lanes above the unit row.
        if (auto* deep = AddSprite(Child(ground, "GroundDepth", {-30 + 5.12f * float(k), kGroundTop - 4.6f, 0.9f}),
                                   "ground", {0, 0}, kOrderGround - 1))
            deep->flipY = true;
    }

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

    // Along the far edge of the field: a trench line in campaign and custom
    // battles, roadblocks in boss battles.
    for (int k = 0; k < 9; ++k) {
        GameObject* item =
            Child(stage->Art.Get(), "TrenchItem", {kStageLeftX + 2.5f + 4.3f * float(k), kLaneY[2] + 0.75f, 0.95f});
        auto* art = item->AddComponent<TrenchItemCtrl>();
        GameObject* trench = Child(item, "TrenchContainer", {0, -0.1f, 0});
        AddSprite(trench, "trench_" + std::to_string(1 + k % 3), {0.5f, 0.2f}, kOrderRoadblock);
        GameObject* block = Child(item, "RoadblockContainer", {});
        AddSprite(block, k % 3 == 1 ? "roadblock_hedgehog" : "roadblock_wire", {0.5f, 0.1f}, kOrderRoadblock);
        art->TrenchContainer = trench;
        art->RoadblockContainer = block;
        trench->SetActive(false);
        block->SetActive(false);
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
        helper->Trenches.emplace_back(
            Child(trenches, "Trench" + std::to_string(k), {kStageLeftX + 4 + 5 * float(k), kLaneY[0], 0}));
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

// A background: a sky layer that travels with the camera, a far layer, a middle
// layer and a near layer moving ever closer to the world's own pace on pans,
// and a dynamics helper with smoke points on the horizon. Each background of a
// location has its own palette and its own features.
struct Look {
    Color skyTop, skyBottom, far, mid, near, haze;
    const char* ridge;                  // far layer ("" none)
    const char* hills;                  // middle layer tiles
    const char* trees;                  // tree line before the hills ("" none)
    std::vector<const char*> features;  // single pieces spread over the middle layer
    bool sea = false, cliffs = false;
};

Color Mul(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

Look LookFor(const std::string& name) {
    // The first location: green and olive fields under a pale sky.
    const Color sky1{0.46f, 0.55f, 0.60f, 1}, sky1b{0.80f, 0.78f, 0.66f, 1};
    const Color hazeL{0.82f, 0.80f, 0.68f, 0.30f};
    if (name == "BG_0")
        return {sky1,
                sky1b,
                {0.55f, 0.60f, 0.58f, 1},
                {0.42f, 0.48f, 0.32f, 1},
                {0.34f, 0.38f, 0.26f, 1},
                hazeL,
                "ridge_b",
                "hills_a",
                "trees_a",
                {"windmill"}};
    if (name == "BG_1")
        return {sky1,
                sky1b,
                {0.56f, 0.61f, 0.60f, 1},
                {0.40f, 0.46f, 0.30f, 1},
                {0.33f, 0.37f, 0.24f, 1},
                hazeL,
                "ridge_a",
                "hills_a",
                "trees_a",
                {"dead_tree_a"}};
    if (name == "BG_2")
        return {{0.50f, 0.54f, 0.56f, 1},
                {0.78f, 0.74f, 0.64f, 1},
                {0.58f, 0.60f, 0.58f, 1},
                {0.44f, 0.44f, 0.32f, 1},
                {0.36f, 0.34f, 0.26f, 1},
                hazeL,
                "",
                "hills_b",
                "",
                {"ruin_house_a", "dead_tree_b", "ruin_house_b"}};
    if (name == "BG_3")
        return {{0.44f, 0.56f, 0.64f, 1},
                {0.84f, 0.82f, 0.70f, 1},
                {0.60f, 0.66f, 0.64f, 1},
                {0.46f, 0.52f, 0.30f, 1},
                {0.36f, 0.42f, 0.24f, 1},
                hazeL,
                "ridge_b",
                "hills_a",
                "trees_b",
                {"windmill", "ruin_house_b"}};
    if (name == "BG_4")
        return {{0.48f, 0.52f, 0.58f, 1},
                {0.76f, 0.74f, 0.68f, 1},
                {0.52f, 0.56f, 0.60f, 1},
                {0.40f, 0.44f, 0.34f, 1},
                {0.32f, 0.35f, 0.27f, 1},
                hazeL,
                "ridge_a",
                "hills_b",
                "",
                {"ruin_church", "dead_tree_a"}};
    if (name == "BG_5")
        return {{0.36f, 0.38f, 0.40f, 1},
                {0.64f, 0.60f, 0.54f, 1},
                {0.46f, 0.46f, 0.46f, 1},
                {0.36f, 0.36f, 0.28f, 1},
                {0.28f, 0.27f, 0.22f, 1},
                {0.6f, 0.58f, 0.54f, 0.4f},
                "ridge_b",
                "hills_b",
                "",
                {"dead_tree_a", "dead_tree_b", "dead_tree_a", "dead_tree_b"}};
    if (name == "BG_6")
        return {{0.50f, 0.58f, 0.60f, 1},
                {0.82f, 0.78f, 0.62f, 1},
                {0.58f, 0.62f, 0.56f, 1},
                {0.44f, 0.50f, 0.30f, 1},
                {0.35f, 0.40f, 0.23f, 1},
                hazeL,
                "",
                "hills_a",
                "trees_b",
                {"ruin_house_a", "ruin_house_b", "ruin_church"}};
    if (name == "BG_7")  // evening
        return {{0.40f, 0.40f, 0.50f, 1},
                {0.88f, 0.66f, 0.48f, 1},
                {0.50f, 0.44f, 0.48f, 1},
                {0.40f, 0.38f, 0.28f, 1},
                {0.30f, 0.28f, 0.22f, 1},
                {0.9f, 0.7f, 0.5f, 0.3f},
                "ridge_a",
                "hills_a",
                "trees_a",
                {"ruin_church"}};
    // The landing beaches: sea light over sand, the sea on the horizon.
    const Color hazeD{0.9f, 0.86f, 0.76f, 0.35f};
    if (name == "BG_DDAY_1")
        return {{0.52f, 0.62f, 0.68f, 1},
                {0.86f, 0.82f, 0.70f, 1},
                {0.50f, 0.60f, 0.66f, 1},
                {0.66f, 0.60f, 0.46f, 1},
                {0.56f, 0.50f, 0.38f, 1},
                hazeD,
                "",
                "hills_b",
                "",
                {},
                true,
                true};
    if (name == "BG_DDAY_2")
        return {{0.58f, 0.64f, 0.66f, 1},
                {0.88f, 0.84f, 0.72f, 1},
                {0.52f, 0.62f, 0.66f, 1},
                {0.64f, 0.58f, 0.44f, 1},
                {0.54f, 0.48f, 0.36f, 1},
                hazeD,
                "",
                "hills_a",
                "",
                {"ruin_house_a"},
                true,
                false};
    if (name == "BG_DDAY_3")  // dawn
        return {{0.52f, 0.52f, 0.60f, 1},
                {0.92f, 0.76f, 0.62f, 1},
                {0.56f, 0.56f, 0.62f, 1},
                {0.62f, 0.54f, 0.44f, 1},
                {0.52f, 0.45f, 0.36f, 1},
                {0.95f, 0.8f, 0.7f, 0.35f},
                "",
                "hills_b",
                "",
                {"dead_tree_b"},
                true,
                true};
    if (name == "BG_DDAY_4")
        return {{0.46f, 0.52f, 0.56f, 1},
                {0.78f, 0.76f, 0.68f, 1},
                {0.44f, 0.52f, 0.56f, 1},
                {0.58f, 0.54f, 0.42f, 1},
                {0.48f, 0.44f, 0.34f, 1},
                hazeD,
                "ridge_b",
                "hills_a",
                "",
                {"ruin_house_b", "ruin_church"},
                true,
                false};
    // The third location: rain and mud, shattered woods.
    const Color hazeS{0.6f, 0.6f, 0.58f, 0.4f};
    if (name == "BG_SOMME_1")
        return {{0.36f, 0.38f, 0.40f, 1},
                {0.62f, 0.60f, 0.55f, 1},
                {0.44f, 0.44f, 0.44f, 1},
                {0.34f, 0.31f, 0.25f, 1},
                {0.27f, 0.24f, 0.20f, 1},
                hazeS,
                "ridge_b",
                "hills_b",
                "",
                {"dead_tree_a", "dead_tree_b"}};
    if (name == "BG_SOMME_2")
        return {{0.40f, 0.40f, 0.40f, 1},
                {0.66f, 0.62f, 0.54f, 1},
                {0.46f, 0.45f, 0.43f, 1},
                {0.36f, 0.32f, 0.25f, 1},
                {0.29f, 0.25f, 0.20f, 1},
                hazeS,
                "",
                "hills_a",
                "trees_a",
                {"ruin_church", "dead_tree_a"}};
    if (name == "BG_SOMME_3")
        return {{0.32f, 0.34f, 0.36f, 1},
                {0.56f, 0.54f, 0.50f, 1},
                {0.40f, 0.40f, 0.40f, 1},
                {0.32f, 0.29f, 0.24f, 1},
                {0.25f, 0.22f, 0.18f, 1},
                hazeS,
                "ridge_a",
                "hills_b",
                "",
                {"ruin_house_a", "ruin_house_b", "dead_tree_b"}};
    if (name == "BG_SOMME_4")
        return {{0.38f, 0.36f, 0.34f, 1},
                {0.70f, 0.60f, 0.50f, 1},
                {0.46f, 0.42f, 0.40f, 1},
                {0.38f, 0.32f, 0.24f, 1},
                {0.30f, 0.25f, 0.19f, 1},
                hazeS,
                "ridge_b",
                "hills_a",
                "",
                {"dead_tree_a", "dead_tree_b", "dead_tree_a", "windmill"}};
    return {{0.34f, 0.36f, 0.38f, 1},
            {0.58f, 0.57f, 0.54f, 1},
            {0.42f, 0.42f, 0.42f, 1},
            {0.33f, 0.30f, 0.25f, 1},
            {0.26f, 0.23f, 0.19f, 1},
            hazeS,
            "",
            "hills_b",
            "trees_b",
            {"ruin_church", "dead_tree_b", "ruin_house_a"}};
}

GameObject* Layer(StageItemBgPrefabCtrl& bg, const char* name, float relativeVelocity) {
    GameObject* obj = Child(bg.gameObject(), name, {});
    auto* layer = obj->AddComponent<ParallaxLayerCtrl>();
    layer->relativeVelocity = relativeVelocity;
    bg.ParallaxLayers.emplace_back(layer);
    return obj;
}

// A wide strip of a tiling picture on a quad with repeat wrapping; with a
// scroller it drifts.
void Strip(GameObject* parent, const char* name, const std::string& art, Vector3 local, float width, Color color,
           int order, float scroll) {
    auto sprite = StageSprite(art, {0, 0});
    if (!sprite || !sprite->texture) return;
    const float w = float(sprite->texture->width()) / 100, h = float(sprite->texture->height()) / 100;
    GameObject* obj = Child(parent, name, {local.x + width / 2, local.y + h / 2, local.z});
    obj->transform().SetLocalScale({width, h, 1});
    obj->AddComponent<engine::MeshFilter>()->mesh = engine::Mesh::Quad();
    auto* r = obj->AddComponent<engine::MeshRenderer>();
    r->material = engine::Material::Create(sprite->texture, art);
    r->material->color = color;
    r->material->textureScale = {width / w, 1};
    r->sortingOrder = order;
    if (scroll != 0) obj->AddComponent<Scroll>()->speed = scroll;
}

void BuildBackground(GameObject& root, const std::string& name, int index) {
    const Look look = LookFor(name);
    auto* bg = root.AddComponent<StageItemBgPrefabCtrl>();
    engine::Random art(std::uint64_t(1000 + index));  // fixed per background

    // The sky travels with the camera; its clouds drift.
    GameObject* sky = Layer(*bg, "SkyLayer", 0);
    GameObject* low = Child(sky, "Sky", {0, -3.6f, 1.5f});
    if (AddSprite(low, "sky", {0.5f, 0}, kOrderSky, look.skyBottom)) low->transform().SetLocalScale({40, 1, 1});
    GameObject* top = Child(sky, "SkyTop", {0, kGroundTop + 1, 1.45f});
    if (AddSprite(top, "sky_top", {0.5f, 0}, kOrderSky + 1, look.skyTop)) top->transform().SetLocalScale({40, 1, 1});
    Strip(sky, "Clouds", "clouds", {-20, 3.4f + 0.3f * float(index % 3), 1.42f}, 40, look.haze.WithAlpha(1),
          kOrderSky + 2, 0.004f + 0.002f * float(index % 3));

    // The far layer: a ridge, or the sea for the landing beaches.
    GameObject* far = Layer(*bg, "FarLayer", 0.25f);
    if (look.sea) Strip(far, "Sea", "sea", {-40, kGroundTop - 0.3f, 1.41f}, 140, look.far, kOrderHills - 4, 0.01f);
    else if (*look.ridge)
        Strip(far, "Ridge", look.ridge, {-40, kGroundTop - 0.3f, 1.41f}, 140, look.far, kOrderHills - 4, 0);
    if (look.cliffs)
        AddSprite(Child(far, "Cliffs", {index % 2 ? 14.f : -4.f, kGroundTop - 0.35f, 1.405f}), "cliffs", {0.5f, 0},
                  kOrderHills - 3, Mul(look.mid, 1.25f));

    // The middle layer: hills, a tree line and the location's pieces.
    GameObject* mid = Layer(*bg, "MidLayer", 0.5f);
    Strip(mid, "Hills", look.hills, {-40, kGroundTop - 0.35f - (look.sea ? 0.9f : 0.f), 1.4f}, 160, look.mid,
          kOrderHills, 0);
    if (*look.trees)
        Strip(mid, "Trees", look.trees, {-40, kGroundTop - 0.3f, 1.39f}, 160, Mul(look.mid, 0.85f), kOrderHills + 1, 0);
    auto* dynamics = Child(&root, "Dynamics", {})->AddComponent<DynamicsHelperCtrl>();
    bg->dynamicsHelper = dynamics;
    for (size_t k = 0; k < look.features.size(); ++k) {
        const float x = -12 + 34 * (float(k) + art.Range(0.2f, 0.8f)) / float(look.features.size());
        GameObject* piece = Child(mid, "Feature", {x, kGroundTop - 0.4f, 1.38f});
        AddSprite(piece, look.features[k], {0.5f, 0}, kOrderHills + 2, Mul(look.mid, 1.15f));
        if (art.Value() > 0.5f) piece->transform().SetLocalScale({-1, 1, 1});
    }
    for (int k = 0; k < 3; ++k)
        dynamics->smokePoints.emplace_back(
            Child(mid, "SmokePoint", {-6 + 12 * float(k) + art.Range(-2.f, 2.f), kGroundTop - 0.2f, 1.37f}));

    // The near layer: haze over the horizon.
    GameObject* near = Layer(*bg, "NearLayer", 0.8f);
    GameObject* haze = Child(near, "Haze", {0, kGroundTop - 0.4f, 1.35f});
    if (AddSprite(haze, "haze", {0.5f, 0}, kOrderHills + 3, look.haze)) haze->transform().SetLocalScale({160, 1, 1});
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
