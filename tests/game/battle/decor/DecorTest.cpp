// Backgrounds by mission, parallax on pans, the ambient decor over its
// lifetime and at unload, trench items, props, scrollers and the attack-building
// placer.
#include <set>

#include "../BattleFixture.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battle/decor/AttackBuildingInstantiatorCtrl.h"
#include "game/battle/decor/BirdItemCtrl.h"
#include "game/battle/decor/DynamicsHelperCtrl.h"
#include "game/battle/decor/ParallaxLayerCtrl.h"
#include "game/battle/decor/PropsItemBaseCtrl.h"
#include "game/battle/decor/RainItemCtrl.h"
#include "game/battle/decor/Scroll.h"
#include "game/battle/decor/StageItemBgPrefabCtrl.h"
#include "game/battle/decor/TrenchItemCtrl.h"

namespace {

// Adds the decor templates to the battle scene and initialises each background, hidden ones
// included, so a test can load a mission and at once use the shown background's layers and
// dynamics helper.
class DecorTest : public BattleTest {
public:
    void SetUp() override {
        BattleTest::SetUp();
        // The templates and the director's list of their names are set before InitDirector, so
        // they are in place when the backgrounds are instantiated. Init is then called by hand, as
        // InitDirector only creates and names them.
        RegisterDecorTemplates();
        director->dynamicsItemPrefabs = DecorTemplateNames();
        InitDirector();
        for (engine::GameObject* bg : Backgrounds())
            if (auto* root = bg->GetComponent<StageItemBgPrefabCtrl>()) root->Init();
    }
    // Returns the container's direct children in order, whether shown or not.
    std::vector<engine::GameObject*> Backgrounds() {
        std::vector<engine::GameObject*> out;
        engine::GameObject* container = director->StageItemBGContainer.Get();
        for (int i = 0; i < container->childCount(); ++i) out.push_back(container->GetChild(i));
        return out;
    }
    // Null when no background is shown, or when the shown one has no such component.
    StageItemBgPrefabCtrl* ActiveBg() {
        engine::GameObject* bg = director->GetActivatedStageItemBg();
        return bg ? bg->GetComponent<StageItemBgPrefabCtrl>() : nullptr;
    }
    // Moves the camera itself, not its rig, and keeps the rig's height and depth so that only x
    // changes. The event is raised by hand because setting the position doesn't go through the
    // camera controller, and the decor follows the event.
    void PanTo(float x) {
        mainCamera->transform().SetPosition({x, 1.5f, -10});
        camera->OnUpdateScenePan.Invoke();
    }
    // Live decor objects of that template made by the shown background.
    int Count(const char* name) {
        int n = 0;
        // Adds 1 for each match. A handle whose object is gone, or is marked for destruction, adds
        // nothing. The name is matched as a substring, so extra text around the template's name
        // does no harm.
        for (engine::GameObject* bg : Backgrounds())
            if (auto* root = bg->GetComponent<StageItemBgPrefabCtrl>())
                for (const auto& ref : root->dynamicsHelper->instances)
                    n += ref.Get() && !ref->IsDestroying() && ref->name().find(name) != std::string::npos;
        return n;
    }
};

TEST_F(DecorTest, BackgroundByMissionNumber) {
    // The rows sit on the edges of the ranges: 96 is still a plain background while 97 opens the
    // next set, and 128 and 129 do the same for the one after. A boundary that slips by one
    // mission fails here.
    const struct {
        int mission;
        const char* bg;
    } rows[] = {{1, "BG_1"},        {96, "BG_5"},        {97, "BG_DDAY_1"},
                {128, "BG_DDAY_4"}, {129, "BG_SOMME_1"}, {168, "BG_SOMME_5"}};
    for (const auto& r : rows) {
        director->LoadCampaign(r.mission);
        ASSERT_NE(director->GetActivatedStageItemBg(), nullptr) << r.mission;
        EXPECT_EQ(director->GetActivatedStageItemBg()->name(), r.bg) << r.mission;
    }
    director->LoadLiveMenuCampaign();
    EXPECT_EQ(director->GetActivatedStageItemBg()->name(), "BG_0");
    // A custom battle names its background in the last argument, unlike the numbered missions
    // above.
    director->LoadCustomCampaign(Data::Difficulty::EASY, Data::MapLength::MEDIUM, Data::AISetting::BALANCED, 3, {56},
                                 false, false, 30, "BG_4");
    EXPECT_EQ(director->GetActivatedStageItemBg()->name(), "BG_4");
    // Only one background shows at a time.
    int shown = 0;
    for (engine::GameObject* bg : Backgrounds()) shown += bg->activeSelf();
    EXPECT_EQ(shown, 1);
}

TEST_F(DecorTest, EveryBackgroundLooksItsOwn) {
    // What a background draws: each renderer's art and tint, in order.
    std::set<std::string> looks;
    for (engine::GameObject* bg : Backgrounds()) {
        // Tints are cut to whole thousandths, so a red of 0.25 is written as 250. Two backgrounds
        // with the same art therefore still differ if their sprites' red or blue, or their
        // materials' green, differ by enough.
        std::string look;
        for (auto* r : bg->GetComponentsInChildren<engine::SpriteRenderer>(true))
            if (r->sprite && r->sprite->texture)
                look += r->sprite->texture->name() + std::to_string(int(r->color.r * 1000)) +
                        std::to_string(int(r->color.b * 1000));
        for (auto* r : bg->GetComponentsInChildren<engine::MeshRenderer>(true))
            if (r->material) look += r->material->name + std::to_string(int(r->material->color.g * 1000));
        EXPECT_FALSE(look.empty()) << bg->name();
        looks.insert(look);
        EXPECT_GE(bg->GetComponent<StageItemBgPrefabCtrl>()->ParallaxLayers.size(), 3u) << bg->name();
    }
    // A set drops duplicates, so the sizes agree only if each listed background was created and no
    // two share a look.
    EXPECT_EQ(looks.size(), StageBackgroundNames().size());
}

TEST_F(DecorTest, ParallaxLayersFollowPansByTheirVelocity) {
    engine::GameObject* root = engine::GameObject::Create("Bg");
    auto* bg = root->AddComponent<StageItemBgPrefabCtrl>();
    // The expected x is the layer's own x plus the camera's x times (1 - velocity), with the
    // camera starting at 0. So 10 + 4 * 0.5 = 12, and -3 + (-8) * 0.75 = -9. A velocity of 1
    // leaves the layer in place, and 0 moves it with the camera.
    const struct {
        float velocity, x, cameraX, expected;
    } rows[] = {{0.5f, 10, 4, 12}, {1, 10, 4, 10}, {0, 10, 4, 14}, {0.25f, -3, -8, -9}};
    for (const auto& r : rows) {
        engine::GameObject* obj = engine::GameObject::Create("Layer", root);
        obj->transform().SetPosition({r.x, 2, 1});
        auto* layer = obj->AddComponent<ParallaxLayerCtrl>();
        layer->relativeVelocity = r.velocity;
        bg->ParallaxLayers.emplace_back(layer);
    }
    bg->ParallaxLayers.emplace_back();  // a missing entry is skipped
    // Comes after the layers are placed and while the camera is still at x 0, which the expected
    // values take as their origin.
    bg->Init();
    // Each pass updates all the layers but checks its own row's. The camera stays at 4 for three
    // rows and then jumps to -8, and the result must depend on where it is, not on how it got
    // there.
    for (const auto& r : rows) {
        mainCamera->transform().SetPosition({r.cameraX, 1.5f, -10});
        bg->UpdateParallaxEffect();
        // The row's index is recovered from its address, which works because r refers to the array
        // element and isn't a copy.
        const size_t i = size_t(&r - rows);
        const engine::Vector3 p = bg->ParallaxLayers[i]->transform().position();
        EXPECT_NEAR(p.x, r.expected, 1e-4f) << i;
        EXPECT_FLOAT_EQ(p.y, 2);
        EXPECT_FLOAT_EQ(p.z, 1);
    }

    // Through the director: the camera's pan moves the shown background's layers.
    director->LoadCampaign(1);
    StageItemBgPrefabCtrl* shown = ActiveBg();
    ASSERT_NE(shown, nullptr);
    ParallaxLayerCtrl* sky = shown->ParallaxLayers[0].Get();
    ASSERT_FLOAT_EQ(sky->relativeVelocity, 0);
    // Starts from the recorded position, not the current one, since loading the mission may
    // already have moved the camera and the layer with it. With velocity 0, a camera at 6 puts the
    // layer at x0 + 6.
    const float x0 = shown->_parallaxLayersInitialPositions[0];
    PanTo(6);
    EXPECT_NEAR(sky->transform().position().x, x0 + 6, 1e-4f);
}

TEST_F(DecorTest, BirdsCrossTheStageAndGoAtItsEnd) {
    director->LoadCampaign(1);
    WaypointsHelperCtrl& lanes = *director->stage()->WaypointsHelper;
    const float start = lanes.StartPoint->transform().position().x, end = lanes.EndPoint->transform().position().x;
    DynamicsHelperCtrl& dynamics = *ActiveBg()->dynamicsHelper;
    for (bool fromRight : {true, false}) {
        SCOPED_TRACE(fromRight);
        // The bird has no side yet; SetData places it at one end of the stage and turns it to face
        // the other.
        engine::GameObject* obj = dynamics.CreateDynamicItem(BirdItemCtrl::kTemplate);
        ASSERT_NE(obj, nullptr);
        auto* bird = obj->GetComponent<BirdItemCtrl>();
        bird->SetData(fromRight);
        const engine::Vector3 p0 = obj->transform().position();
        // The start may be scattered by up to half a unit around the end point; 1e-4 allows for
        // float rounding.
        EXPECT_NEAR(p0.x, fromRight ? end : start, 0.5f + 1e-4f);
        EXPECT_GE(p0.y - lanes.EndPoint->transform().position().y, 1.9f - 1e-4f);
        // A bird from the right must have a negative x scale, so it is mirrored, and one from the
        // left a positive one. The factor folds both cases into one check.
        EXPECT_LT(bird->Container->transform().localScale().x * (fromRight ? 1 : -1), 0);
        Step();
        // The translation vector is a distance per frame, not per second: one step moves the bird
        // by exactly that much.
        EXPECT_NEAR(obj->transform().position().x - p0.x, bird->translationVector.x, 1e-5f);
        director->Pause(true);
        // Five frames under pause must add nothing, so the distance checked below is still that of
        // a single frame.
        Step(5);
        director->Pause(false);
        EXPECT_NEAR(obj->transform().position().x - p0.x, bird->translationVector.x, 1e-5f);
        // Taken while the bird lives. The handle reads empty after the object is destroyed,
        // whereas the plain pointer would dangle.
        engine::Ref<engine::GameObject> ref(obj);
        // Enough frames for even the slowest bird: the stage's length plus 2 units of margin,
        // divided by the lowest speed per frame, plus 2 frames. A stage of 28 units and a speed of
        // 0.25 would give 30 / 0.25 + 2 = 122.
        Step(int((end - start + 2) / bird->speedMin) + 2);
        EXPECT_FALSE(ref.Get());  // gone past the far end
    }
    // Its handle reads empty; unloading destroys only what is left.
    dynamics.CreateDynamicItem(BirdItemCtrl::kTemplate)->GetComponent<BirdItemCtrl>()->SetData(true);
    EXPECT_EQ(Count("BirdItem"), 1);
    engine::Ref<engine::GameObject> last(dynamics.instances.back());
    director->UnloadMission();
    // Destruction is completed by the engine's next frame, so the handle is checked after a step.
    Step();
    EXPECT_FALSE(last.Get());
    EXPECT_TRUE(dynamics.instances.empty());
}

TEST_F(DecorTest, FlocksComeOnTheirTimerUntilUnload) {
    director->LoadCampaign(1);
    DynamicsHelperCtrl& dynamics = *ActiveBg()->dynamicsHelper;
    dynamics.StartBirdsFlying(true);
    StepSeconds(2.9);
    EXPECT_EQ(Count("BirdItem"), 0);
    int seen = 0;
    // Steps a frame at a time for up to 15 s and stops at the first birds, so the count below is
    // that of one flock. With the 2.9 s of quiet before it, the flock has to come within 17.9 s.
    for (int i = 0; i < 15 * 60 && !seen; ++i) {
        Step();
        seen = Count("BirdItem");
    }
    EXPECT_GE(seen, 1);
    EXPECT_LE(seen, 3);
    EXPECT_TRUE(dynamics.birdsFlyingTimer);  // the next flock is due
    director->UnloadMission();
    EXPECT_FALSE(dynamics.birdsFlyingTimer);
    // Long enough for several flocks, had the timer survived the unload.
    StepSeconds(50);
    EXPECT_TRUE(dynamics.instances.empty());
}

TEST_F(DecorTest, SmokeAtEverySmokePointAndNoneWithout) {
    director->LoadCampaign(1);
    DynamicsHelperCtrl& dynamics = *ActiveBg()->dynamicsHelper;
    ASSERT_EQ(dynamics.smokePoints.size(), 3u);
    std::set<int> used;
    // If the three points are equally likely, 60 picks miss one of them less than once in a
    // billion runs, and the fixed seed makes the outcome repeat anyway.
    for (int i = 0; i < 60; ++i) {
        engine::GameObject* smoke = dynamics.StartDistantSmoke();
        ASSERT_NE(smoke, nullptr);
        // The chosen point is recognised by its x alone, so the points must differ in x.
        for (size_t k = 0; k < dynamics.smokePoints.size(); ++k)
            if (std::abs(smoke->transform().position().x - dynamics.smokePoints[k]->transform().position().x) < 1e-4f)
                used.insert(int(k));
    }
    EXPECT_EQ(used.size(), 3u);  // the last point too
    engine::GameObject* wind = dynamics.StartWind();
    ASSERT_NE(wind, nullptr);
    PanTo(5);
    // Wind keeps its place on the screen: it moves by the camera's full pan, like a parallax layer
    // of velocity 0.
    EXPECT_NEAR(wind->transform().position().x, wind->GetComponent<RainItemCtrl>()->initialPositionX + 5, 1e-4f);
    engine::Ref<engine::GameObject> windRef(wind);
    director->UnloadMission();
    Step();
    EXPECT_FALSE(windRef.Get());

    // With no points to choose from, the call must return null and not index into an empty list.
    dynamics.smokePoints.clear();
    EXPECT_EQ(dynamics.StartDistantSmoke(), nullptr);
}

TEST_F(DecorTest, TrenchItemsByBattleType) {
    director->LoadCampaign(1);
    auto items = director->stage()->gameObject()->GetComponentsInChildren<TrenchItemCtrl>(true);
    ASSERT_FALSE(items.empty());
    Step();
    EXPECT_TRUE(items[0]->TrenchContainer->activeSelf());
    EXPECT_FALSE(items[0]->RoadblockContainer->activeSelf());
    // The type is set directly and Refresh called by hand, with no new mission loaded. The three
    // types give three states: the trench alone, the roadblock alone, and neither.
    director->currentMissionType = Data::MissionType::BOSSES;
    items[0]->Refresh();
    EXPECT_FALSE(items[0]->TrenchContainer->activeSelf());
    EXPECT_TRUE(items[0]->RoadblockContainer->activeSelf());
    director->currentMissionType = Data::MissionType::LIVE_MAIN_MENU;
    items[0]->Refresh();
    EXPECT_FALSE(items[0]->TrenchContainer->activeSelf());
    EXPECT_FALSE(items[0]->RoadblockContainer->activeSelf());
}

TEST_F(DecorTest, PropsAndScrollers) {
    auto texture = engine::Texture::FromImage(engine::Image(4, 4), "prop");
    for (const char* name : {"barrel", "crate"}) {
        engine::GameObject* obj = engine::GameObject::Create("Prop");
        obj->SetActive(false);
        auto* prop = obj->AddComponent<PropsItemBaseCtrl>();
        auto* r = engine::GameObject::Create("Sprite", obj)->AddComponent<engine::SpriteRenderer>();
        prop->Sprite = r;
        // A set of one makes the pick certain, whatever the random numbers are. It is filled while
        // the object is inactive, as the sprite is chosen on activation.
        prop->propsSet1 = {engine::Sprite::Create(texture, engine::Rect{0, 0, 4, 4}, {0.5f, 0}, 100, name)};
        obj->SetActive(true);
        EXPECT_EQ(r->sprite, prop->propsSet1[0]);
        // The sprite's name decides the height: "barrel" is lifted by 2.5 and "crate" stays at 0.
        EXPECT_FLOAT_EQ(r->transform().localPosition().y, std::string(name) == "barrel" ? 2.5f : 0.f) << name;
    }

    engine::GameObject* strip = engine::GameObject::Create("Strip");
    strip->SetActive(false);
    strip->AddComponent<engine::MeshFilter>()->mesh = engine::Mesh::Quad();
    auto* mesh = strip->AddComponent<engine::MeshRenderer>();
    mesh->material = engine::Material::Create(texture);
    strip->AddComponent<Scroll>()->speed = 0.5f;
    strip->SetActive(true);
    StepSeconds(2);
    // 0.5 per second for 2 s gives 1.0, so the offset isn't wrapped back to 0 at a full turn. The
    // tolerance of 0.02 covers about two frames of 0.0083 each.
    EXPECT_NEAR(mesh->material->textureOffset.x, 1.0f, 0.02f);
    EXPECT_FLOAT_EQ(mesh->material->textureOffset.y, 0);
}

TEST_F(DecorTest, AttackBuildingPlacerAddsItsEnemyOnTime) {
    director->LoadCampaign(1);
    auto enemies = [&] {
        int n = 0;
        for (const auto& ref : director->enemyUnitsPooler.pooledItems) n += ref.Get() && ref->IsLive();
        return n;
    };
    const int before = enemies();
    // A placer whose building id is left unset. Its 0.5 s run out well before the first count,
    // which must not have changed.
    engine::GameObject* none = engine::GameObject::Create("Placer");
    none->AddComponent<AttackBuildingInstantiatorCtrl>()->instantiationTime = 0.5f;
    engine::GameObject* obj = engine::GameObject::Create("Placer");
    obj->SetActive(false);
    obj->transform().SetPosition({3, -2, 0});
    auto* placer = obj->AddComponent<AttackBuildingInstantiatorCtrl>();
    placer->buildingId = 56;
    placer->instantiationTime = 2;
    // Set before the enemy appears, so that a unit arriving during a gas attack is seen to have
    // its mask on, as checked at the end.
    director->isGasAttackEnemy = true;
    obj->SetActive(true);
    // Brackets the 2 s delay: 114 frames are 1.9 s and too early, and 12 more make 2.1 s, just
    // past it.
    StepSeconds(1.9);
    EXPECT_EQ(enemies(), before);
    StepSeconds(0.2);
    ASSERT_EQ(enemies(), before + 1);
    ASSERT_TRUE(placer->_itemInstance);
    EXPECT_TRUE(placer->_itemInstance->isEnemy);
    EXPECT_NEAR(placer->_itemInstance->transform().position().x, 3, 1e-4f);
    EXPECT_TRUE(placer->_itemInstance->isMaskActivated);
}

}  // namespace
