// The render components inside a running engine: draw order of real
// renderers, a headless screenshot checked at pixels, render to texture,
// cameras, visibility events, particles and the animator.
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/anim/Armature.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleField.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SoftwareRenderBackend.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

TexturePtr Solid(Color32 c, int w = 4, int h = 4) { return Texture::FromImage(Image(w, h, c)); }

// A texture whose left half is red and right half blue.
TexturePtr LeftRed() {
    Image img(2, 1);
    img.SetPixel(0, 0, {255, 0, 0, 255});
    img.SetPixel(1, 0, {0, 0, 255, 255});
    return Texture::FromImage(std::move(img));
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        SortingLayers::Define({"Back", "Default", "Front"});
        auto backend = std::make_unique<SoftwareRenderBackend>(100, 100);
        backend_ = backend.get();
        engine_.AddSystem(std::make_unique<RenderSystem>(std::move(backend)));
        // 100 x 100 pixels over the world square [-1, 1]: 50 pixels per unit.
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetLocalPosition({0, 0, -10});
        camera_ = cam->AddComponent<Camera>();
        camera_->orthographicSize = 1;
        camera_->backgroundColor = Color::Black();
    }
    void TearDown() override { SortingLayers::Define({}); }

    SpriteRenderer* AddSprite(const std::string& name, TexturePtr tex, Vector3 pos, float pixelsPerUnit = 4) {
        GameObject* g = GameObject::Create(name);
        g->transform().SetLocalPosition(pos);
        auto* sr = g->AddComponent<SpriteRenderer>();
        sr->sprite = Sprite::Create(std::move(tex), {0.5f, 0.5f}, pixelsPerUnit);
        return sr;
    }
    Color32 Pixel(int x, int yFromBottom) { return backend_->screen().GetPixel(x, 99 - yFromBottom); }
    void Frame() { engine_.Step(1.0 / 60); }

    Engine engine_;
    SoftwareRenderBackend* backend_ = nullptr;
    Camera* camera_ = nullptr;
};

const Color32 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

TEST_F(RenderTest, OverlappingSpritesFollowLayerOrderAndDepth) {
    struct Case {
        const char* layerA;
        int orderA;
        float zA;
        const char* layerB;
        int orderB;
        float zB;
        bool aOnTop;
    } cases[] = {
        {"Front", -9, 5, "Back", 9, -5, true},  // layer wins over order and z
        {"Back", 0, 0, "Default", 0, 0, false},    {"Default", 3, 5, "Default", 2, -5, true},  // then order in layer
        {"Default", 1, -1, "Default", 1, 1, true},  // then the nearer (smaller z) on top
        {"Default", 1, 2, "Default", 1, 1, false}, {"Nowhere", 0, 0, "Back", 0, 0, true},  // unknown layer: Default
    };
    for (const auto& c : cases) {
        SpriteRenderer* a = AddSprite("a", Solid(kRed), {0, 0, c.zA});
        SpriteRenderer* b = AddSprite("b", Solid(kGreen), {0, 0, c.zB});
        a->SetSortingLayerName(c.layerA);
        a->sortingOrder = c.orderA;
        b->SetSortingLayerName(c.layerB);
        b->sortingOrder = c.orderB;
        Frame();
        EXPECT_EQ(Pixel(50, 50), c.aOnTop ? kRed : kGreen)
            << c.layerA << c.orderA << c.zA << " vs " << c.layerB << c.orderB << c.zB;
        Destroy(a->gameObject());
        Destroy(b->gameObject());
        Frame();
    }
}

TEST_F(RenderTest, HeadlessScreenshotShowsFlipsTintAndScrolledMaterial) {
    // A 1 x 1 unit sprite (left red, right blue) at the left, flipped by flipX.
    SpriteRenderer* flipped = AddSprite("flipped", LeftRed(), {-0.5f, 0.5f, 0}, 2);
    flipped->flipX = true;
    // The same mirrored by a negative scale, tinted half transparent.
    SpriteRenderer* mirrored = AddSprite("mirrored", LeftRed(), {0.5f, 0.5f, 0}, 2);
    mirrored->transform().SetLocalScale({-1, 1, 1});
    mirrored->color = Color{1, 1, 1, 0.5f};
    // A quad below with the two-colour texture offset by half a period: repeat wrapping swaps the halves.
    GameObject* q = GameObject::Create("quad");
    q->transform().SetLocalPosition({0, -0.5f, 0});
    q->transform().SetLocalScale({2, 1, 1});
    q->AddComponent<MeshFilter>()->mesh = Mesh::Quad();
    auto* mr = q->AddComponent<MeshRenderer>();
    mr->material = Material::Create(LeftRed());
    mr->material->textureOffset = {0.5f, 0};

    engine_.SetRenderEnabled(true);
    Frame();
    auto* rs = RenderSystem::Current();
    ASSERT_NE(rs, nullptr);
    const std::string path = std::string(TW_TEST_BINARY_DIR) + "/render_test_shot.png";
    ASSERT_TRUE(rs->CaptureFramePng(path));
    auto shot = Image::LoadPng(path);
    ASSERT_TRUE(shot);
    std::filesystem::remove(path);
    auto at = [&](int x, int yUp) { return shot->GetPixel(x, 99 - yUp); };
    EXPECT_EQ(at(10, 75), kBlue);  // flipX: blue on the left now
    EXPECT_EQ(at(40, 75), kRed);
    Color32 half = at(60, 75);  // negative scale: blue left, at half alpha over black
    EXPECT_NEAR(half.b, 128, 1);
    EXPECT_EQ(half.r, 0);
    EXPECT_EQ(at(25, 25), kBlue);  // offset 0.5 with repeat: blue first
    EXPECT_EQ(at(75, 25), kRed);
}

TEST_F(RenderTest, CameraRendersIntoATargetTextureAndReadsBack) {
    AddSprite("s", Solid(kGreen), {0.5f, 0, 0}, 4);  // 1 x 1 unit, right half of the view
    GameObject* g = GameObject::Create("rt cam");
    g->transform().SetLocalPosition({0, 0, -10});
    auto* rt = g->AddComponent<Camera>();
    rt->orthographicSize = 1;
    rt->backgroundColor = Color::Clear();
    rt->targetTexture = Texture::CreateRenderTarget(20, 10);  // 5 pixels per unit, 4 x 2 units
    ASSERT_TRUE(rt->Render());
    EXPECT_EQ(rt->targetTexture->GetPixel(14, 5), kGreen);
    EXPECT_EQ(rt->targetTexture->GetPixel(5, 5), (Color32{0, 0, 0, 0}));
    EXPECT_EQ(rt->pixelWidth(), 20);
    EXPECT_EQ(rt->aspect(), 2.f);
    // The main camera is still the tagged one, and the screen is not touched.
    EXPECT_EQ(Camera::main(), camera_);
    EXPECT_FALSE(camera_->Render());
}

TEST_F(RenderTest, CameraConvertsAndFollowsTheScreenSize) {
    camera_->transform().SetLocalPosition({3, 2, -10});
    struct Case {
        int w, h;
    } sizes[] = {{100, 100}, {1280, 720}, {720, 1280}, {2560, 1080}};
    for (auto s : sizes) {
        RenderSystem::Current()->SetScreenSize(s.w, s.h);
        EXPECT_EQ(camera_->pixelWidth(), s.w);
        Vector3 w{4.25f, 1.5f, 0};
        Vector3 sp = camera_->WorldToScreenPoint(w);
        EXPECT_NEAR(sp.z, 10, 1e-5f);
        Vector3 back = camera_->ScreenToWorldPoint(sp);
        EXPECT_NEAR(back.x, w.x, 1e-4f);
        EXPECT_NEAR(back.y, w.y, 1e-4f);
        // The top edge of the screen is orthographicSize above the camera.
        EXPECT_NEAR(camera_->ScreenToWorldPoint({0, float(s.h), 0}).y, 3, 1e-4f);
        Ray ray = camera_->ScreenPointToRay({float(s.w) / 2, float(s.h) / 2, 0});
        EXPECT_NEAR(ray.origin.x, 3, 1e-4f);
        EXPECT_NEAR(ray.origin.z, -10, 1e-4f);
        EXPECT_EQ(ray.direction, (Vector3{0, 0, 1}));
        Vector3 vp = camera_->WorldToViewportPoint({3, 2, 0});
        EXPECT_NEAR(vp.x, 0.5f, 1e-5f);
    }
}

struct VisibilityProbe : Component, VisibilityReceiver {
    int shown = 0, hidden = 0;
    void OnBecameVisible() override { ++shown; }
    void OnBecameInvisible() override { ++hidden; }
};

TEST_F(RenderTest, VisibilityEventsWhenEnteringAndLeavingTheMainCamera) {
    SpriteRenderer* s = AddSprite("probe", Solid(kRed), {5, 0, 0}, 4);  // off screen
    auto* probe = s->gameObject()->AddComponent<VisibilityProbe>();
    Frame();
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(probe->shown, 0);
    s->transform().SetLocalPosition({1.4f, 0, 0});  // its edge (1.4 - 0.5) is inside
    Frame();
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(probe->shown, 1);
    Frame();
    EXPECT_EQ(probe->shown, 1);                           // no repeat while it stays
    camera_->transform().SetLocalPosition({-5, 0, -10});  // the camera pans away
    Frame();
    EXPECT_EQ(probe->hidden, 1);
    camera_->transform().SetLocalPosition({0, 0, -10});
    Frame();
    s->gameObject()->SetActive(false);  // deactivated while seen: leaves the view
    EXPECT_EQ(probe->shown, 2);
    EXPECT_EQ(probe->hidden, 2);
}

TEST_F(RenderTest, ParticlesEmitForTheirDurationAndLiveTheirLifetime) {
    GameObject* g = GameObject::Create("fx");
    auto* ps = g->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->loop = false;
    ps->duration = 1;
    ps->emissionRate = 10;
    ps->startLifetime = 0.35f;
    ps->startSpeed = 2;
    ps->spread = 0;
    ps->direction = 0;
    ps->SetSeed(3);
    ps->StopAndClear();  // it woke playing; start from nothing
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    struct Step {
        int steps;
        int alive;
        bool playing;
    } plan[] = {
        {1, 1, true},   // t 0.1: one particle
        {2, 3, true},   // t 0.3: three
        {1, 4, true},   // t 0.4: the first is 0.3 s old, still alive
        {1, 4, true},   // t 0.5: it died (0.35 s), a fifth was born
        {5, 4, false},  // t 1.0: ten emitted, emission over; those born from 0.7 live
        {3, 1, false},  // t 1.3: the last one is 0.3 s old
        {1, 0, false},  // t 1.4: all gone
    };
    for (const auto& st : plan) {
        for (int i = 0; i < st.steps; ++i) ps->Simulate(0.1f);
        EXPECT_EQ(ps->particleCount(), st.alive) << ps->time();
        EXPECT_EQ(ps->isPlaying(), st.playing);
    }
    // A particle moves at its start speed.
    ps->Play();
    ps->Simulate(0.1f);
    ps->Simulate(0.1f);
    ASSERT_GE(ps->particleCount(), 1);
    EXPECT_NEAR(ps->particles()[0].position.x, 0.2f, 1e-4f);
    // Lifetime 0 emits nothing (how the gas cloud is switched off).
    ps->StopAndClear();
    ps->startLifetime = 0;
    ps->Play();
    for (int i = 0; i < 5; ++i) ps->Simulate(0.1f);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(RenderTest, AParticleFieldsEmittersEmitAsASystemWouldAndGoWithTheirTime) {
    // The same settings as the system above: two emitters, one given 0.45 s.
    auto* field = GameObject::Create("fx")->AddComponent<ParticleField>();
    field->duration = 1;
    field->emissionRate = 10;
    field->startLifetime = 0.35f;
    field->startSpeed = 2;
    field->spread = 0;
    field->direction = 0;
    const auto longer = field->Play({0, 0}, 5);
    const auto shorter = field->Play({10, 0}, 0.45f);
    auto step = [&](int n) {
        for (int i = 0; i < n; ++i) field->Simulate(0.1f);
    };
    step(3);
    EXPECT_EQ(field->particleCount(), 6);  // three each, as the system's t 0.3
    step(2);                               // t 0.5: the shorter is over, with its particles
    EXPECT_FALSE(field->IsAlive(shorter));
    EXPECT_EQ(field->particleCount(), 4);
    EXPECT_EQ(field->emitterCount(), 1);
    step(9);  // t 1.4: the longer one emitted for its duration, all its particles died
    EXPECT_EQ(field->particleCount(), 0);
    EXPECT_TRUE(field->IsAlive(longer));
    // Killed early, its particles go at once; a new emitter in its slot is not it.
    field->Kill(longer);
    const auto next = field->Play({0, 0}, 1);
    step(1);
    EXPECT_FALSE(field->IsAlive(longer));
    EXPECT_TRUE(field->IsAlive(next));
    EXPECT_EQ(field->particleCount(), 1);
    field->Kill(next);
    EXPECT_EQ(field->particleCount(), 0);
    EXPECT_FALSE(field->IsAlive({}));
}

TEST_F(RenderTest, AnimatorTriggerMovesStateAndFiresClipEvents) {
    GameObject* g = GameObject::Create("plane");
    auto* animator = g->AddComponent<Animator>();
    float height = -1;
    std::vector<std::string> events;
    auto idle = std::make_shared<AnimationClip>("idle", 1.f, true);
    idle->AddCurve({{0, 0}, {1, 1}}, [&](float v) { height = v; });
    idle->AddEvent(0.5f, [&] { events.push_back("idle-half"); });
    auto attack = std::make_shared<AnimationClip>("attack", 0.5f, false);
    attack->AddEvent(0.25f, [&] { events.push_back("fire"); });
    animator->AddState("Idle", idle);
    animator->AddState("Attack", attack);
    animator->AddTransition("*", "attack", "Attack");
    animator->AddTransition("Attack", "idle", "Idle");
    animator->SetExitTransition("Attack", "Idle");

    for (int i = 0; i < 36; ++i) Frame();  // 0.6 s
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_NEAR(height, 0.6f, 1e-3f);
    EXPECT_EQ(events, std::vector<std::string>{"idle-half"});
    animator->SetTrigger("idle");  // no transition from Idle uses it: it stays set
    Frame();
    EXPECT_TRUE(animator->IsTriggerSet("idle"));
    animator->ResetTrigger("idle");
    animator->SetTrigger("attack");
    Frame();
    EXPECT_EQ(animator->currentState(), "Attack");
    EXPECT_FALSE(animator->IsTriggerSet("attack"));
    for (int i = 0; i < 16; ++i) Frame();  // 0.267 s into the clip
    EXPECT_EQ(events.back(), "fire");
    EXPECT_EQ(animator->currentState(), "Attack");
    for (int i = 0; i < 15; ++i) Frame();  // past its 0.5 s end: the exit transition
    EXPECT_EQ(animator->currentState(), "Idle");

    // Unscaled time keeps animating while the game is paused.
    Time::SetTimeScale(0);
    animator->updateMode = AnimatorUpdateMode::UnscaledTime;
    animator->Play("Attack");
    for (int i = 0; i < 31; ++i) Frame();
    EXPECT_EQ(animator->currentState(), "Idle");  // the clip ended and left by its exit
    Time::SetTimeScale(1);
}

TEST_F(RenderTest, ArmaturePointObjectsFollowThePose) {
    const char* json = R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 1}],
        "attachments": [{"name": "a", "bone": "arm", "shape": "rect", "width": 0.2, "height": 0.2}],
        "points": [{"name": "gun", "bone": "arm", "x": 0.5}],
        "animations": {"aim": {"duration": 1, "bones": {"arm": {"rotate": [[0, 0], [1, 90]]}}}}})";
    std::string error;
    auto data = anim::SkeletonData::FromJson(json, ".", &error);
    ASSERT_TRUE(data) << error;
    GameObject* g = GameObject::Create("unit");
    g->transform().SetLocalPosition({2, 0, 0});
    g->transform().SetLocalScale({-1, 1, 1});  // an enemy, mirrored
    auto* arm = g->AddComponent<anim::Armature>();
    arm->SetData(data);
    GameObject* gun = arm->GetPoint("gun");
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->parent(), g);
    EXPECT_NEAR(gun->transform().position().x, 2 - 1.5f, 1e-4f);
    ASSERT_TRUE(arm->Play("aim", 0));
    for (int i = 0; i < 60; ++i) Frame();  // one full pass: back to the start
    arm->animation().GotoAndStopByProgress("aim", 1);
    arm->SyncPoints();
    EXPECT_NEAR(gun->transform().position().x, 1, 1e-4f);
    EXPECT_NEAR(gun->transform().position().y, 0.5f, 1e-4f);
    Vector3 w = arm->GetPointWorldPosition("gun");
    EXPECT_NEAR(w.x, 1, 1e-4f);
    EXPECT_EQ(arm->animationNames(), std::vector<std::string>{"aim"});
}

}  // namespace
