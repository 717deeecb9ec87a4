// Unit presentation through the three renderer kinds, checked on the pixels
// the software renderer draws: states, the gas mask, blinking, the fade-out,
// gun points, depth, and pooled renderers reused after a death.
#include <functional>

#include <gtest/gtest.h>

#include "engine/anim/Armature.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SoftwareRenderBackend.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/render/Atlas.h"
#include "game/render/SceneItemPixelSpriteCtrl.h"
#include "game/render/SceneItemPrefabCtrl.h"
#include "game/render/SceneItemRenderHelperCtrl.h"
#include "game/render/SceneItemSpriteCtrl.h"
#include "tests/game/battle/units/UnitsFixture.h"

using engine::Color32;
using engine::GameObject;
using engine::Image;
using engine::Vector3;
using json = nlohmann::ordered_json;

namespace {

// The unit's figure as the drawing code has it.
SceneItemRenderHelperCtrl* Figure(const SceneItemBaseCtrl& u) {
    // The cast is not checked at run time: it holds only while the unit's helper really is of this
    // class.
    return static_cast<SceneItemRenderHelperCtrl*>(u.RenderHelper);
}

// One colour per animation, so a pixel tells which one is shown.
const std::pair<const char*, Color32> kLooks[] = {{"Entry", {0, 255, 255, 255}},    {"Idle", {255, 0, 0, 255}},
                                                  {"Run", {0, 255, 0, 255}},        {"Attack", {0, 0, 255, 255}},
                                                  {"FallBack", {255, 255, 0, 255}}, {"FallFront", {255, 255, 0, 255}}};
// Black and white differ from all the looks, so a reading of either means that no body is drawn
// there or that the mask covers it.
constexpr Color32 kBackground{0, 0, 0, 255}, kMaskColour{255, 255, 255, 255};
constexpr int kFrames = 4;

engine::SpritePtr MaskSprite() {
    // Made on the first call and then shared by every figure that carries a mask.
    static engine::SpritePtr s =
        engine::Sprite::Create(engine::Texture::FromImage(Image(6, 6, kMaskColour)), engine::Vector2{0.5f, 0.5f});
    return s;
}

// A 40 x 40 frame with a 10 x 10 block at its centre; the gun point moves 2 px a frame,
// the mask sits 12 px above the centre. A dim sheet has its colours at half strength.
void RegisterSheet(const std::string& templateName = "test_sheet", bool dim = false) {
    SpriteGroup g(templateName);
    for (auto [name, look] : kLooks) {
        // Integer halving: 255 becomes 127, the value the enemy uniform test expects.
        const Color32 colour =
            dim ? Color32{std::uint8_t(look.r / 2), std::uint8_t(look.g / 2), std::uint8_t(look.b / 2), 255} : look;
        std::vector<Image> frames;
        std::vector<float> params;
        for (int f = 0; f < kFrames; ++f) {
            Image img(40, 40);
            // Columns and rows 15 to 24 are opaque, so the sheet is trimmed to a 10 x 10 block,
            // 0.1 unit wide at 100 pixels a unit.
            for (int y = 15; y < 25; ++y)
                for (int x = 15; x < 25; ++x) img.SetPixel(x, y, colour);
            frames.push_back(img);
            // From the centre (20, 20) the mask at (20, 32) is 0.12 up, and the gun at (30 + 2f,
            // 22) is 0.1 + 0.02f to the side and 0.02 up. The tests below use these offsets.
            params.insert(params.end(), {20, 32, 0, 30.f + 2.f * float(f), 22, 20, 26});
        }
        // At 8 frames a second the four frames last half a second.
        g.AddSpriteSet(name, std::move(frames), 5, 8, std::move(params));
    }
    auto atlas = std::make_shared<Atlas>(g);
    // In a helper, ASSERT returns from the helper only: the test goes on, but the template is not
    // registered.
    ASSERT_TRUE(atlas->PackTextures());
    auto material = engine::Material::Create(engine::Texture::FromImage(atlas->texture));
    // The factory captures the atlas and the material by shared pointer, so they live as long as
    // the template does. Figures made from it share one material.
    engine::Templates::Register(templateName, [atlas, material](GameObject& root) {
        auto* r = root.AddComponent<SceneItemSpriteCtrl>();
        r->CreateRenderPlane();
        r->material = material;
        r->GunPoint = GameObject::Create("GunPoint", &root);
        r->HeadPoint = GameObject::Create("HeadPoint", &root);
        r->Mask = GameObject::Create("Mask", &root);
        r->Mask->AddComponent<engine::SpriteRenderer>()->sprite = MaskSprite();
        // The mask starts hidden, and only ActivateMask brings it out.
        r->Mask->SetActive(false);
        r->SetData(atlas->GetJSONData());
    });
}

// Four 20 x 20 frames in a row: Idle, Run, Attack, Die.
void RegisterPixel() {
    // Frame f covers the columns 20f to 20f + 19 in a single colour, so the sampled colour gives
    // the frame.
    Image sheet(80, 20);
    const Color32 colours[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
    for (int f = 0; f < 4; ++f)
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) sheet.SetPixel(f * 20 + x, y, colours[f]);
    auto material = engine::Material::Create(engine::Texture::FromImage(sheet));
    json d = {{"frames", json::array()}, {"meta", {{"size", {{"w", 80}, {"h", 20}}}, {"frameTags", json::array()}}}};
    const char* tags[] = {"Idle", "Run", "Attack", "Die"};
    // Each tag starts and ends on the same frame, so the colour does not depend on how long the
    // animation has been playing.
    for (int f = 0; f < 4; ++f) {
        d["frames"].push_back({{"frame", {{"x", f * 20}, {"y", 0}, {"w", 20}, {"h", 20}}}});
        d["meta"]["frameTags"].push_back({{"name", tags[f]}, {"from", f}, {"to", f}});
    }
    const std::string text = d.dump();
    engine::Templates::Register("test_pixel", [material, text](GameObject& root) {
        auto* r = root.AddComponent<SceneItemPixelSpriteCtrl>();
        r->pixelsPerUnit = 200;  // a 0.1 unit square
        // The plane is created before the material is set, because the next line writes through
        // meshRenderer.
        r->CreateRenderPlane();
        r->meshRenderer->material = material;
        r->SpriteSheetData = text;
        r->GunPoint = GameObject::Create("GunPoint", &root);
        r->GunPoint->transform().SetLocalPosition({0.1f, 0.05f, 0});
        // Create comes last, when the description, the material and the gun point are in place.
        r->Create();
    });
}

// A square whose colour comes from the animation playing (attachments faded in by it).
void RegisterPrefab() {
    // The skeleton has one bone and two points. The gun is 0.15 to the side, not 0.1 as on the
    // sheets.
    json j = {{"name", "test_prefab"},
              {"bones", json::array({{{"name", "root"}}})},
              {"attachments", json::array()},
              {"points", json::array({{{"name", "gun"}, {"bone", "root"}, {"x", 0.15}, {"y", 0.02}},
                                      {{"name", "mask"}, {"bone", "root"}, {"x", 0.0}, {"y", 0.12}}})},
              {"animations", json::object()}};
    for (auto [name, c] : kLooks) {
        // The text is a # and six digits, eight characters with the closing zero. The components
        // are bytes, so two digits each are enough.
        char hex[16];
        std::snprintf(hex, sizeof hex, "#%02x%02x%02x", c.r, c.g, c.b);
        const std::string mark = std::string("mark") + name;
        // Each animation has a square of its own, invisible by default with alpha 0. The
        // animation's only key, at time 0, raises its own square to 1, so the visible colour names
        // the animation playing.
        j["attachments"].push_back({{"name", mark},
                                    {"bone", "root"},
                                    {"shape", "rect"},
                                    {"width", 0.1},
                                    {"height", 0.1},
                                    {"color", hex},
                                    {"alpha", 0}});
        j["animations"][name] = {{"duration", 0.5}, {"attachments", {{mark, {{"alpha", json::array({{0, 1}})}}}}}};
    }
    std::string error;
    auto data = engine::anim::SkeletonData::FromJson(j.dump(), ".", &error);
    ASSERT_TRUE(data) << error;
    engine::Templates::Register("test_prefab", [data](GameObject& root) {
        auto* p = root.AddComponent<SceneItemPrefabCtrl>();
        GameObject* body = GameObject::Create("Armature", &root);
        p->Armature = body->AddComponent<engine::anim::Armature>();
        p->Armature->SetData(data);
        // These objects carry the names of the skeleton's two points and get no position here. The
        // mask is expected 0.12 above the centre, which can come only from the point of that name,
        // so the names must stay in step with the JSON.
        p->GunPoint = GameObject::Create("gun", body);
        GameObject* mask = GameObject::Create("mask", body);
        p->Mask = GameObject::Create("Mask", mask);
        p->Mask->AddComponent<engine::SpriteRenderer>()->sprite = MaskSprite();
        p->Mask->SetActive(false);
    });
}

// The failure messages print the number: 0 for Sheet, 1 for Pixel, 2 for Prefab.
enum class Kind { Sheet, Pixel, Prefab };

// Adds a camera with a small render target to the units fixture. A test picks a renderer with Use,
// adds a unit, lets some frames pass, and reads a pixel at an offset from the unit with PixelAt.
class UnitRenderFixture : public units_test::UnitsFixture {
public:
    Kind kind = Kind::Sheet;
    GameObject* camObj = nullptr;
    engine::Camera* cam = nullptr;

    void Configure(AppConfig& config) override {
        // The base fills in the records first, since the loop below edits them.
        UnitsFixture::Configure(config);
        for (auto& r : config.sceneItems) {
            r.destroyAfterKill = false;  // the bodies stay for the fade
            // A random shift would move the figure away from the point where the pixel is read.
            r.renderData.randomizePosition = false;
            r.renderData.prefabSpriteName = "test_sheet";
        }
    }
    void SetUp() override {
        // The templates are registered once for the whole process and reused by later tests. This
        // happens before the base set-up, so they exist before any unit can ask for them.
        static bool registered = false;
        if (!registered) {
            RegisterSheet(), RegisterPixel(), RegisterPrefab();
            registered = true;
        }
        UnitsFixture::SetUp();
        camObj = GameObject::Create("Camera");
        cam = camObj->AddComponent<engine::Camera>();
        cam->targetTexture = engine::Texture::CreateRenderTarget(100, 100);
        // The orthographic size is half the height of the view, so the 100 rows cover one unit.
        cam->orthographicSize = 0.5f;  // 100 pixels per unit
        cam->backgroundColor = engine::Color::Black();
    }
    // Gives record 56 exactly one renderer name and blanks the other two, so no earlier choice
    // remains. Call it before Add: a unit gets its renderer when it is set up. The other records
    // keep the sheet from Configure.
    void Use(Kind k) {
        kind = k;
        auto& rd = Rec(56).renderData;
        rd.prefabSpriteName = k == Kind::Sheet ? "test_sheet" : "";
        rd.prefabPixelSpriteName = k == Kind::Pixel ? "test_pixel" : "";
        rd.armaturePrefabName = k == Kind::Prefab ? "test_prefab" : "";
    }
    // The pixel at a world point, drawn by a camera centred on the unit.
    Color32 PixelAt(const SceneItemBaseCtrl& u, float dx, float dy) {
        const Vector3 p = u.transform().position();
        camObj->transform().SetPosition({p.x, p.y, -10});
        // EXPECT rather than ASSERT, because ASSERT can be used only in functions that return
        // void.
        EXPECT_TRUE(cam->Render());
        // Image rows count from the top, so height is subtracted: an offset of 0.12 up reads row
        // 49 - 12 = 37, in column 50.
        return cam->targetTexture->image().GetPixel(50 + int(dx * 100), 49 - int(dy * 100));
    }
};

bool Near(Color32 a, Color32 b, int tol = 8) {
    // The bytes are widened to int before the subtraction, so a negative difference does not wrap.
    // Alpha is not compared.
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}
Color32 Look(const char* name) {
    for (auto [n, c] : kLooks)
        if (std::string(n) == name) return c;
    // An unknown name gives a default colour, not a failure, so the names used in the tests must
    // match the table.
    return {};
}

}  // namespace

TEST_F(UnitRenderFixture, EachRendererKindShowsTheUnitsState) {
    // The pixel sheet has its own four tags and one colour for each, so its expected colours are
    // written out. The other two kinds share the table of looks.
    struct Row {
        const char* what;
        std::function<void(SceneItemBaseCtrl&)> act;
        Color32 sheet, pixel, prefab;  // colour at the unit's centre
    } rows[] = {
        {"idle", [](SceneItemBaseCtrl&) {}, Look("Idle"), {255, 0, 0, 255}, Look("Idle")},
        {"walk",
         [](SceneItemBaseCtrl& u) { u.RenderHelper->SetState(Data::State::WALK); },
         Look("Run"),
         {0, 255, 0, 255},
         Look("Run")},
        {"attack",
         [](SceneItemBaseCtrl& u) { u.RenderHelper->SetState(Data::State::ATTACK); },
         Look("Attack"),
         {0, 0, 255, 255},
         Look("Attack")},
        {"death", [](SceneItemBaseCtrl& u) { u.Kill(); }, Look("FallBack"), {255, 255, 0, 255}, Look("FallBack")},
        // Fade: 8 s after the death, then over 2 s; skeletal templates do not fade.
        {"fade", [this](SceneItemBaseCtrl& u) { u.Kill(), Seconds(10.6); }, kBackground, kBackground, Look("FallBack")},
    };
    for (Kind k : {Kind::Sheet, Kind::Pixel, Kind::Prefab}) {
        Use(k);
        for (const auto& row : rows) {
            // Every row gets a fresh unit at the same place. Renderers are pooled, so a later row
            // may also run on one that an earlier row used.
            SceneItemBaseCtrl* u = Add(56, false, 2.f);
            ASSERT_TRUE(u);
            Frames(2);
            row.act(*u);
            // Two more frames let the new state reach the picture before it is read.
            Frames(2);
            const Color32 want = k == Kind::Sheet ? row.sheet : k == Kind::Pixel ? row.pixel : row.prefab;
            const Color32 got = PixelAt(*u, 0, 0);
            EXPECT_TRUE(Near(got, want)) << row.what << " kind " << int(k) << ": " << int(got.r) << "," << int(got.g)
                                         << "," << int(got.b);
            // The unit has to go before the next one is put on the same spot, or its picture would
            // lie under the pixel being read.
            u->Unload();
        }
    }
}

TEST_F(UnitRenderFixture, TheGasMaskShowsOnlyWhileWorn) {
    // The pixel template registered above has no mask object, so only the other two kinds are
    // tried.
    for (Kind k : {Kind::Sheet, Kind::Prefab}) {
        Use(k);
        SceneItemBaseCtrl* u = Add(56, false, 2.f);
        Frames(2);
        // The body reaches only 0.05 above the centre, so the point at 0.12 shows background until
        // the mask covers it.
        EXPECT_TRUE(Near(PixelAt(*u, 0, 0.12f), kBackground)) << int(k);
        u->ActivateMask(true);
        Frames(1);
        EXPECT_TRUE(Near(PixelAt(*u, 0, 0.12f), kMaskColour)) << int(k);
        u->ActivateMask(false);
        Frames(1);
        EXPECT_TRUE(Near(PixelAt(*u, 0, 0.12f), kBackground)) << int(k);
        u->Unload();
    }
}

TEST_F(UnitRenderFixture, ABlinkingUnitDimsAndComesBackWhileTheOthersStayOpaque) {
    SceneItemBaseCtrl* spy = Add(56, false, 2.f);
    SceneItemBaseCtrl* plain = Add(56, false, 4.f);
    spy->RenderHelper->Blink();
    // 0.05 s steps of 0.2: after three steps the colour is at 0.4.
    Seconds(0.16);
    const Color32 dim = PixelAt(*spy, 0, 0);
    EXPECT_NEAR(dim.r, 0.4 * 255, 30);
    // Both units come from one template and share its material, so the fade must belong to the
    // single renderer and not to the material.
    EXPECT_TRUE(Near(PixelAt(*plain, 0, 0), Look("Idle")));
    Seconds(0.3);  // back up towards opaque, and round again
    EXPECT_GT(PixelAt(*spy, 0, 0).r, dim.r);
}

TEST_F(UnitRenderFixture, GunPointFollowsTheFrame) {
    SceneItemBaseCtrl* u = Add(56, false, 2.f);
    Frames(1);
    auto* sheet = Figure(*u)->spriteInstance.Get();
    ASSERT_TRUE(sheet);
    const Vector3 at = u->transform().position();
    for (int f = 0; f < kFrames; ++f) {
        sheet->SetFrame(f);
        // Read right after SetFrame with no frame in between: the point has to move at once. Frame
        // 3 gives 0.1 + 0.06 = 0.16.
        const Vector3 g = u->RenderHelper->GetGunPointPosition();
        EXPECT_NEAR(g.x - at.x, 0.1f + 0.02f * float(f), 1e-4) << f;
        EXPECT_NEAR(g.y - at.y, 0.02f, 1e-4) << f;
    }
    // An enemy is mirrored: its gun points the other way.
    SceneItemBaseCtrl* e = Add(56, true, 6.f);
    Frames(1);
    Figure(*e)->spriteInstance.Get()->SetFrame(0);
    // Mirroring is a scale of -1 in x on the unit itself, so the gun's offset of 0.1 becomes -0.1.
    EXPECT_NEAR(e->RenderHelper->GetGunPointPosition().x - e->transform().position().x, -0.1f, 1e-4);
    EXPECT_FLOAT_EQ(e->transform().localScale().x, -1.f);
}

TEST_F(UnitRenderFixture, EnemiesWearTheirSheetsEnemyUniformWhereThereIsOne) {
    // The enemy variant has the same name with _enemy at the end. Record 57 uses this pair, so
    // record 56 stays on a sheet without a variant.
    RegisterSheet("uniform_sheet"), RegisterSheet("uniform_sheet_enemy", true);
    Rec(57).renderData.prefabSpriteName = "uniform_sheet";
    SceneItemBaseCtrl* ours = Add(57, false, 2.f);
    SceneItemBaseCtrl* theirs = Add(57, true, 4.f);
    SceneItemBaseCtrl* plain = Add(56, true, 6.f);  // its sheet has no enemy uniform
    Frames(1);
    EXPECT_TRUE(Near(PixelAt(*ours, 0, 0), Look("Idle")));
    EXPECT_TRUE(Near(PixelAt(*theirs, 0, 0), {127, 0, 0, 255}));
    // Without a variant an enemy falls back to the ordinary sheet, so it shows the full colour and
    // not the halved one.
    EXPECT_TRUE(Near(PixelAt(*plain, 0, 0), Look("Idle")));
}

TEST_F(UnitRenderFixture, AttackPlayedOnceRestsOnItsLastFrame) {
    SceneItemBaseCtrl* u = Add(56, false, 2.f);
    Frames(1);
    auto* sheet = Figure(*u)->spriteInstance.Get();
    u->RenderHelper->SetState(Data::State::ATTACK);
    // Read before any time passes: changing the state starts the animation at its first frame.
    EXPECT_EQ(sheet->currentFrame(), 0);
    Seconds(0.5);  // 8 frames per second: frames 0 to 3 in half a second
    EXPECT_EQ(sheet->currentFrame(), kFrames - 1);
    // After 1.5 s in all, 12 frame times have passed. A looping animation would be back at frame
    // 0, so the last frame shows that it has stopped.
    Seconds(1);
    EXPECT_EQ(sheet->currentFrame(), kFrames - 1);
}

TEST_F(UnitRenderFixture, DepthFollowsTheHeightOnTheFieldForEveryRenderer) {
    // 0.3456 * 1000 is 345.6, and the fraction is cut off, not rounded up to 346. In the same way
    // lane 1 at -0.9 gives -900.
    EXPECT_EQ(SceneItemRenderHelperCtrl::DepthFor(0.3456f), 345);
    for (Kind k : {Kind::Sheet, Kind::Pixel, Kind::Prefab}) {
        Use(k);
        SceneItemBaseCtrl* u = Add(56, false, 2.f, 1);  // lane 1 at y -0.9
        Frames(1);
        EXPECT_EQ(u->RenderHelper->sortingOrder, -900) << int(k);
        GameObject* r = u->RenderHelper->RenderContainer->GetChild(0);
        // Higher up the field is farther back: one sign for every renderer.
        EXPECT_FLOAT_EQ(r->transform().localPosition().z, -0.9f) << int(k);
        u->Unload();
    }
}

TEST_F(UnitRenderFixture, APooledRendererComesBackAsNewAfterADeath) {
    for (Kind k : {Kind::Sheet, Kind::Pixel}) {
        Use(k);
        SceneItemBaseCtrl* u = Add(56, false, 2.f);
        Frames(1);
        // The pointer is kept to prove later that the pool handed out the same object.
        GameObject* renderer = u->RenderHelper->RenderContainer->GetChild(0);
        u->Kill();
        u->RenderHelper->DeadFall();  // the quad pulled aside
        // The fade ends 8 + 2 = 10 s after the death, so the renderer goes back to the pool both
        // transparent and shifted.
        Seconds(10.5);                // faded out
        u->Unload();
        SceneItemBaseCtrl* again = Add(56, false, 2.f);
        Frames(2);
        // Without this check a newly made renderer would pass all the tests below and prove
        // nothing about reuse.
        ASSERT_EQ(again->RenderHelper->RenderContainer->GetChild(0), renderer) << int(k);
        EXPECT_TRUE(Near(PixelAt(*again, 0, 0), Look("Idle"))) << int(k);
        auto* quad = renderer->GetComponent<SceneItemQuadRendererCtrl>();
        EXPECT_FLOAT_EQ(quad->color().a, 1.f);
        // The shift made by DeadFall has to be undone as well, or the new unit would stand beside
        // its own position.
        EXPECT_NEAR(quad->renderPlane->transform().localPosition().x, 0.f, 1e-4) << int(k);
        again->Unload();
    }
}

TEST_F(UnitRenderFixture, AReusedSkeletalTemplateDropsItsDestroyedLook) {
    Use(Kind::Prefab);
    SceneItemBaseCtrl* u = Add(56, false, 2.f);
    Frames(1);
    auto* prefab = Figure(*u)->prefabInstance.Get();
    ASSERT_TRUE(prefab);
    GameObject* gun = GameObject::Create("Gun", prefab->gameObject());
    auto body = engine::Sprite::Create(engine::Texture::FromImage(Image(2, 2, {1, 1, 1, 255})));
    auto wreck = engine::Sprite::Create(engine::Texture::FromImage(Image(2, 2, {9, 9, 9, 255})));
    prefab->Gun = gun;
    // Gun and sprites are attached by hand, after the template built the figure, because the
    // registered prefab has none.
    prefab->MainSprite = prefab->gameObject()->AddComponent<engine::SpriteRenderer>();
    prefab->MainSprite->sprite = body;
    prefab->DestroyedStateSprite = wreck;
    // Awake is run again so that it sees the parts just attached. The reset on reuse needs the
    // original sprite to go back to.
    prefab->Awake();  // the look it was made with
    u->Kill();
    // No frame passes between Kill and this check: the destroyed look appears at once.
    EXPECT_EQ(prefab->MainSprite->sprite, wreck);
    EXPECT_FALSE(gun->activeSelf());
    u->Unload();
    SceneItemBaseCtrl* again = Add(56, false, 2.f);
    // The same instance has to come back, or the restored sprite and gun would say nothing about
    // the reset.
    ASSERT_EQ(Figure(*again)->prefabInstance.Get(), prefab);
    EXPECT_EQ(prefab->MainSprite->sprite, body);
    EXPECT_TRUE(gun->activeSelf());
}

TEST(SkinColour, AStoredIndexOutsideTheSkinsIsTheDefault) {
    EXPECT_EQ(SceneItemPrefabCtrl::SkinColor(0), engine::Color::White());
    // An index on either side of the range, negative or too large, must fall back to white and not
    // reach into the skins.
    EXPECT_EQ(SceneItemPrefabCtrl::SkinColor(-1), engine::Color::White());
    EXPECT_EQ(SceneItemPrefabCtrl::SkinColor(57), engine::Color::White());
    // A valid index with another colour shows that the function does not simply return white each
    // time.
    EXPECT_NE(SceneItemPrefabCtrl::SkinColor(2), engine::Color::White());
}

TEST_F(UnitRenderFixture, AFrameShowsItsBlockWithoutTheMargin) {
    SceneItemBaseCtrl* u = Add(56, false, 2.f);
    Frames(1);
    auto* sheet = Figure(*u)->spriteInstance.Get();
    const SpriteSet* set = sheet->currentSpriteSet();
    ASSERT_TRUE(set);
    const auto* tex = sheet->meshRenderer->material->mainTexture.get();
    // The first and the last frame lie in different cells, so an error in the cell's offset or
    // margin shows in one of them.
    for (int f : {0, kFrames - 1}) {
        sheet->SetFrame(f);
        // uv[0] and uv[1] differ in both directions, so their difference is the full span. With
        // the spacing of 5 on each side included, it would be 20 pixels on a quad made for 10, and
        // the block would appear at half size.
        const auto& uv = sheet->meshFilter->mesh->uv;
        // The quad is the block's size in units; the texture span must be the block's size in pixels.
        EXPECT_NEAR((uv[1].x - uv[0].x) * float(tex->width()), float(set->width), 1e-3) << f;
        EXPECT_NEAR((uv[1].y - uv[0].y) * float(tex->height()), float(set->height), 1e-3) << f;
        EXPECT_FLOAT_EQ(sheet->renderPlane->transform().localScale().x, float(set->width) / 100.f);
    }
}

TEST_F(UnitRenderFixture, AFigureOutOfViewIsNotDrawnUntilOneOfItsEndsComesBack) {
    // The other tests draw through PixelAt when they need a picture. Here the engine needs a
    // render system, so that each frame decides what is in view. The 100 x 100 target makes the
    // view as wide as it is high, one unit.
    engine.AddSystem(std::make_unique<engine::RenderSystem>(std::make_unique<engine::SoftwareRenderBackend>(100, 100)));
    Rec(56).renderData.invisibleOnOutOfScreen = true;  // as every shipped record asks
    SceneItemBaseCtrl* u = Add(56, false, 2.f);        // its ends at x 1.6 and 2.4
    GameObject* figure = u->RenderHelper->RenderContainer;
    // With the camera half a unit up, the view runs from the unit's own height to one unit above
    // it.
    const float y = u->transform().position().y + 0.5f;
    // The view reaches 0.5 to each side of cameraX. At 2.85 it covers 2.35 to 3.35, which holds
    // the right end at 2.4 but not the left at 1.6, and one end is enough to show the figure.
    struct Step {
        const char* what;
        float cameraX;  // the view is 1 wide
        bool shown, left, right;
    } steps[] = {
        {"in view", 2.f, true, true, true},
        {"out of view", 20.f, false, false, false},
        {"its right end back", 2.85f, true, false, true},
        {"both ends out again", -5.f, false, false, false},
    };
    for (const Step& s : steps) {
        camObj->transform().SetPosition({s.cameraX, y, -10});
        // Visibility is brought up to date during a frame, so moving the camera has no effect
        // until one has run.
        Frames(1);
        EXPECT_EQ(figure->activeSelf(), s.shown) << s.what;
        EXPECT_EQ(u->isVisibleOnScreen, s.shown) << s.what;
        EXPECT_EQ(u->leftVisibleOnScreen, s.left) << s.what;
        EXPECT_EQ(u->rightVisibleOnScreen, s.right) << s.what;
    }
    // Off screen, a ghost attacker coming and going leaves the figure hidden.
    u->RenderHelper->ShowContainer(false);
    // Asking for the container again must not override the off-screen state: both conditions have
    // to hold before the figure appears.
    u->RenderHelper->ShowContainer(true);
    EXPECT_FALSE(figure->activeSelf());
    // A unit set up out of view loses its figure at the first frame.
    SceneItemBaseCtrl* far = Add(56, false, 12.f);
    // Set-up leaves the figure on, since its visibility has not been tested yet. The camera is
    // still at -5, so the first frame hides it.
    EXPECT_TRUE(far->RenderHelper->RenderContainer->activeSelf());
    Frames(1);
    EXPECT_FALSE(far->RenderHelper->RenderContainer->activeSelf());
    // A record that does not ask for it keeps its figure wherever it is.
    Rec(57).renderData.invisibleOnOutOfScreen = false;
    SceneItemBaseCtrl* kept = Add(57, false, 12.f);
    Frames(1);
    EXPECT_TRUE(kept->RenderHelper->RenderContainer->activeSelf());
}
