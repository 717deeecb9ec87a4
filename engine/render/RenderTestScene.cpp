/*
 * Builds a fixed scene from code, mixing generated meshes and textures with art read from the
 * assets folder. BuildScene defines the sorting layers first, then sets up the camera and adds the
 * scenery, the soldiers and the smoke. PolygonMesh, Ellipse and MeshObject make the flat shapes,
 * and DirtTexture and CrateTexture paint the images. The smoke comes last because it starts at the
 * posed rifleman's gun. Seeds are constant, so the noise and the particles do not depend on a
 * random start.
 */
#include "engine/render/RenderTestScene.h"

#include <cmath>

#include "engine/anim/Armature.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/io/Files.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shapes.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {

// A mesh of flat-coloured polygons (one colour per polygon, or per vertex).
MeshPtr PolygonMesh(const std::vector<std::vector<Vector2>>& polys, const std::vector<Color>& colors) {
    auto m = std::make_shared<Mesh>();
    for (size_t p = 0; p < polys.size(); ++p) {
        // Triangulate numbers the corners of one polygon from 0, so its indices are shifted by the
        // vertices already in the mesh. After a 9-corner polygon the next one starts at 9.
        int base = int(m->vertices.size());
        for (auto& v : polys[p]) {
            m->vertices.push_back({v.x, v.y, 0});
            m->uv.push_back({0, 0});
            // Colours are reused in turn when there are fewer of them than polygons: with two,
            // polygon 2 takes the first again. The list must not be empty, as a remainder by 0 is
            // undefined.
            m->colors.push_back(colors[p % colors.size()]);
        }
        for (int i : shapes::Triangulate(polys[p])) m->triangles.push_back(base + i);
    }
    return m;
}

// Walks the outline counter-clockwise from the rightmost point, without repeating it at the end;
// with n = 20, i = 5 is a quarter turn and gives the top point.
std::vector<Vector2> Ellipse(Vector2 c, Vector2 r, int n = 20) {
    std::vector<Vector2> pts;
    for (int i = 0; i < n; ++i) {
        float t = float(i) / float(n) * 2 * math::kPi;
        pts.push_back({c.x + r.x * std::cos(t), c.y + r.y * std::sin(t)});
    }
    return pts;
}

GameObject* MeshObject(const std::string& name, MeshPtr mesh, MaterialPtr material, const std::string& layer, int order,
                       Vector3 pos = {}) {
    GameObject* g = GameObject::Create(name);
    g->transform().SetLocalPosition(pos);
    g->AddComponent<MeshFilter>()->mesh = std::move(mesh);
    auto* r = g->AddComponent<MeshRenderer>();
    r->material = std::move(material);
    r->SetSortingLayerName(layer);
    r->sortingOrder = order;
    return g;
}

// Dirt with stones, tiling: noise from a fixed seed.
TexturePtr DirtTexture() {
    Random rnd(1917);
    Image img(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // One offset serves all three channels, so pixels differ in brightness. The base
            // values leave room: 58 - 10 and 92 + 11 both stay within a byte.
            int n = rnd.Range(-10, 11);
            img.SetPixel(x, y, {std::uint8_t(92 + n), std::uint8_t(78 + n), std::uint8_t(58 + n), 255});
        }
    for (int s = 0; s < 18; ++s) {
        int cx = rnd.Range(0, 64), cy = rnd.Range(0, 64), r = rnd.Range(1, 3);
        // Stones wrap round the edges so that the tile shows no seam: at cx = 0, x = -1 lands on
        // column 63. Adding 64 first keeps the remainder from going negative.
        for (int y = -r; y <= r; ++y)
            for (int x = -r; x <= r; ++x)
                if (x * x + y * y <= r * r) img.SetPixel((cx + x + 64) % 64, (cy + y + 64) % 64, {120, 112, 96, 255});
    }
    auto t = Texture::FromImage(std::move(img), "dirt");
    t->wrapMode = WrapMode::Repeat;
    return t;
}

// A wooden ammunition crate, 40 x 28 pixels.
TexturePtr CrateTexture() {
    Image img(40, 28, {0, 0, 0, 0});
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 40; ++x) {
            // The frame is two pixels wide on each side and wins over the plank seams, which show
            // on rows 8, 16 and 24; row 0 is already frame.
            bool edge = x < 2 || x > 37 || y < 2 || y > 25;
            bool plank = (y % 8) == 0;
            Color32 c = edge ? Color32{74, 54, 33, 255} : plank ? Color32{98, 72, 44, 255} : Color32{128, 96, 60, 255};
            img.SetPixel(x, y, c);
        }
    // Painted last, 16 x 6 pixels, so it covers the part of the seam on row 16 that it crosses.
    for (int x = 12; x < 28; ++x)
        for (int y = 11; y < 17; ++y) img.SetPixel(x, y, {210, 200, 170, 255});  // stencilled label
    return Texture::FromImage(std::move(img), "crate");
}

void BuildScene(Scene&) {
    SortingLayers::Define({"Background", "Default", "Units", "Effects"});

    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->SetTag("MainCamera");
    camObj->transform().SetLocalPosition({0, 1.35f, -10});
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographicSize = 1.75f;
    cam->backgroundColor = Color::Rgba8(150, 156, 150);

    // Sky: one quad with vertex colours, overcast at the top, warm haze at the horizon.
    auto sky = Mesh::Quad();
    // In the order of Quad's vertices: the haze on 0 and 2, the overcast on 1 and 3.
    sky->colors = {Color::Rgba8(176, 170, 150), Color::Rgba8(120, 132, 138), Color::Rgba8(176, 170, 150),
                   Color::Rgba8(120, 132, 138)};
    GameObject* skyObj = MeshObject("Sky", sky, nullptr, "Background", 0, {0, 1.9f, 5});
    skyObj->transform().SetLocalScale({14, 3.2f, 1});

    // Far hills and shattered trees.
    MeshObject(
        "Hills",
        PolygonMesh(
            {{{-8, 0.2f}, {-5, 0.9f}, {-3, 0.6f}, {-1, 1.05f}, {1.5f, 0.7f}, {3.5f, 1.0f}, {8, 0.5f}, {8, 0}, {-8, 0}},
             {{-2.6f, 0.7f}, {-2.56f, 1.6f}, {-2.52f, 0.7f}},
             {{-2.56f, 1.3f}, {-2.4f, 1.45f}, {-2.55f, 1.36f}},
             {{2.2f, 0.75f}, {2.25f, 1.45f}, {2.3f, 0.75f}}},
            {Color::Rgba8(118, 116, 100), Color::Rgba8(70, 62, 52)}),
        nullptr, "Background", 1, {0, 0, 4});

    // Ground: a tiled dirt texture on one quad (uv scaled, offset scrolls it).
    auto dirt = Material::Create(DirtTexture(), "dirt");
    // Ten repeats across the quad need the Repeat wrap mode set in DirtTexture; clamped, the edge
    // pixels would be stretched instead.
    dirt->textureScale = {10, 1};
    dirt->textureOffset = {0.25f, 0};
    GameObject* ground = MeshObject("Ground", Mesh::Quad(), dirt, "Background", 2, {0, -0.32f, 3});
    ground->transform().SetLocalScale({14, 0.8f, 1});

    // Parapet of sandbags in front of the trench.
    std::vector<std::vector<Vector2>> bags;
    std::vector<Color> bagColors;
    // Rows hold 7, 6 and 5 bags. Each row shifts by 0.135, half the 0.27 spacing, so a bag rests
    // over the joint of two below, and the 0.3 by 0.16 ellipses overlap their neighbours slightly.
    // Row 1 starts at x = -0.165, y = 0.23.
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 7 - row; ++i) {
            bags.push_back(Ellipse({-0.3f + i * 0.27f + row * 0.135f, 0.09f + row * 0.14f}, {0.15f, 0.08f}));
            bagColors.push_back((i + row) % 2 ? Color::Rgba8(150, 136, 104) : Color::Rgba8(136, 122, 92));
        }
    // In front of the rifleman behind it.
    MeshObject("Sandbags", PolygonMesh(bags, bagColors), nullptr, "Units", 1, {0.3f, 0, 0});

    // Barbed-wire posts.
    MeshObject("Wire",
               PolygonMesh({{{0, 0}, {0.04f, 0}, {0.05f, 0.5f}, {0.01f, 0.5f}},
                            {{0.6f, 0}, {0.64f, 0}, {0.62f, 0.42f}, {0.58f, 0.42f}},
                            {{0.02f, 0.4f}, {0.61f, 0.33f}, {0.61f, 0.35f}, {0.02f, 0.42f}},
                            {{0.02f, 0.2f}, {0.61f, 0.26f}, {0.61f, 0.28f}, {0.02f, 0.22f}}},
                           {Color::Rgba8(60, 52, 44), Color::Rgba8(60, 52, 44), Color::Rgba8(80, 80, 78)}),
               nullptr, "Default", 1, {1.95f, 0, 0});

    // A sprite: the crate, and a second one tinted and half transparent behind it.
    auto crate = Sprite::Create(CrateTexture(), Vector2{0.5f, 0});
    for (int i = 0; i < 2; ++i) {
        GameObject* c = GameObject::Create(i == 0 ? "Crate" : "CrateBehind");
        // Both crates share layer and order, so z decides: the second, at z = 1, is farther and is
        // drawn first.
        c->transform().SetLocalPosition({-2.2f + i * 0.18f, -0.02f + i * 0.22f, float(i)});
        auto* sr = c->AddComponent<SpriteRenderer>();
        sr->sprite = crate;
        sr->SetSortingLayerName("Default");
        sr->sortingOrder = 2;
        if (i == 1) sr->color = Color{0.8f, 0.8f, 0.8f, 0.85f};
        sr->flipX = i == 1;
    }

    const std::string assets = io::AssetsPath();
    // A textured quad from the baked sprite art: an enemy soldier mirrored by a negative scale.
    if (auto tex = Texture::LoadPng(io::Join(assets, "art/soldier/walk_02.png"))) {
        auto mat = Material::Create(tex, "enemy");
        mat->color = Color::Rgba8(200, 190, 190);
        GameObject* q = MeshObject("EnemyQuad", Mesh::Quad(), mat, "Units", 0, {3.1f, 1.0f, 0});
        q->transform().SetLocalScale({-3.2f, 2.56f, 1});
    }

    // The skeletal soldier in two poses: firing over the parapet, and walking up.
    auto data = anim::SkeletonData::Load(io::Join(assets, "anim/soldier.json"));
    // Without the skeleton file there are no soldiers, and the smoke starts from the fixed muzzle
    // position below.
    if (data) {
        struct Pose {
            const char* name;
            const char* anim;
            float progress;
            Vector3 pos;
        } poses[] = {{"Rifleman", "shoot", 0.02f, {0.45f, 0.12f, 0.1f}},
                     {"Runner", "walk", 0.25f, {-1.2f, -0.05f, -0.1f}}};
        for (const auto& p : poses) {
            GameObject* g = GameObject::Create(p.name);
            g->transform().SetLocalPosition(p.pos);
            auto* arm = g->AddComponent<anim::Armature>();
            arm->SetData(data);
            arm->SetSortingLayerName("Units");
            arm->sortingOrder = 0;
            arm->animation().GotoAndStopByProgress(p.anim, p.progress);
        }
    }

    // Smoke drifting from the rifle muzzle.
    GameObject* smoke = GameObject::Create("Smoke");
    // Kept when no rifleman with an armature is found. The lookup goes by name because the
    // soldiers' pointers are local to the loop above.
    Vector3 muzzle{1.5f, 1.3f, 0};
    if (GameObject* r = GameObject::FindByName("Rifleman"))
        if (auto* arm = r->GetComponent<anim::Armature>()) muzzle = arm->GetPointWorldPosition("gun");
    smoke->transform().SetLocalPosition({muzzle.x + 0.12f, muzzle.y, 0});
    auto* ps = smoke->AddComponent<ParticleSystem>();
    // The seed and the settings must be in place before the Simulate calls at the end, which
    // already use them.
    ps->SetSeed(7);
    ps->startColor = Color::Rgba8(205, 202, 192, 170);
    // Longer than the 0.83 s simulated below (50 steps of 1/60 s), so no puff reaches the end of
    // its life during that warm-up.
    ps->startLifetime = 1.2f;
    ps->startSpeed = 0.7f;
    ps->startSize = 0.05f;
    // A puff grows from 0.05 to 0.2 while its alpha fades to 0.
    ps->endSizeFactor = 4.f;
    ps->endAlpha = 0;
    ps->emissionRate = 60;
    ps->direction = 20;
    // The cone's full angle, so puffs leave between -10 and 50 degrees.
    ps->spread = 60;
    ps->gravity = {-0.4f, 0.3f};
    ps->SetSortingLayerName("Effects");
    ps->Emit(0);
    // Give the still frame some smoke already.
    for (int i = 0; i < 50; ++i) ps->Simulate(1.f / 60.f);
}

}  // namespace

void RegisterRenderTestScene() { SceneManager::Register("RenderTestScene", BuildScene); }

}  // namespace engine
