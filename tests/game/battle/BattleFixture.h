/*
 * Builds a whole battle world before each test and takes it down afterwards, handing the test
 * plain pointers into it. SetUp first resets the process-wide state, then loads the configuration,
 * stacks the catalog, store and progress on top of it, and builds the scene last. Engine frames
 * pass when a test calls Step or StepSeconds, so a test decides exactly how far the battle has run
 * before it looks. InitDirector is a separate step, which leaves a derived fixture room to change
 * pool templates or prefab names before the pools are made from them.
 */
#pragma once
// A battle scene over the game's own configuration, as start-up builds it:
// camera rig and camera, the director with its containers, the stage and
// background templates, a unit template ("TestUnit") for the pools, a player
// store in memory and a manual clock. Lane files come from `laneFiles`
// (mission number -> text); other missions have none.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/io/Files.h"
#include "engine/render/Camera.h"
#include "engine/storage/Settings.h"
#include "game/battle/director/BattleHooks.h"
#include "game/battle/director/SceneController.h"
#include "game/battle/stage/CameraController.h"
#include "game/battle/stage/StageItemBaseCtrl.h"
#include "game/battle/stage/WaypointsHelperCtrl.h"
#include "game/battle/units/SceneItemBaseCtrl.h"
#include "game/battle/units/SceneItemTemplates.h"
#include "game/data/AppConfig.h"
#include "game/data/Items.h"
#include "game/data/ResourceItemData.h"
#include "game/render/SceneItemRenderTemplates.h"
#include "game/storage/ItemsStoreCatalog.h"
#include "game/storage/LocalStore.h"
#include "game/storage/StoreProgress.h"

class BattleTest : public ::testing::Test {
public:
    static constexpr std::uint64_t kSeed = 1;
    // A fixed moment, so code that reads the engine's clock sees the same time in each run.
    static engine::TimePoint Start() {
        return std::chrono::sys_days{std::chrono::December / 27 / 2026} + std::chrono::hours(11);
    }

    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>(Start());
    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<AppConfig> asset;
    std::unique_ptr<Items> items;
    std::unique_ptr<engine::Settings> settings;
    std::unique_ptr<ItemsStoreCatalog> catalog;
    std::unique_ptr<LocalStore> store;
    std::unique_ptr<StoreProgress> progress;
    // Read when a mission's file is requested, so a derived fixture may replace the map in its
    // constructor, before SetUp.
    std::map<int, std::string> laneFiles{{1, "--C1-\n--C2-\n--C3-\n"}, {2, "C1--C2\n-C3-\n---\n"}};
    // These three point at components inside the engine's scene and own nothing. They are set by
    // BuildScene and must not be used once TearDown has reset the engine.
    SceneController* director = nullptr;
    CameraController* camera = nullptr;
    engine::Camera* mainCamera = nullptr;

    // Change configuration records before the store takes them.
    virtual void EditConfig(AppConfig&) {}

    void SetUp() override {
        engine::Log::SetEcho(false);
        // Every test draws the same numbers, whichever tests ran before it.
        engine::Random::SeedAll(kSeed);
        engine::Clock::Set(clock);
        engine::Input::Reset();
        BattleHooks::Reset();
        engine::Camera::SetFallbackScreenSize(1280, 720);
        engine = std::make_unique<engine::Engine>();
        engine->AddSystem(std::make_unique<engine::InputSystem>());
        std::string error;
        asset = AppConfig::ReadFromFile(engine::io::Join(engine::io::AssetsPath(), AppConfig::kAssetFile), error);
        ASSERT_TRUE(asset) << error;
        // Must come before LoadConfigs and the stores built on it. The call is virtual and made
        // from SetUp, not from a constructor, so a derived fixture's override is the one that
        // runs.
        EditConfig(*asset);
        items = std::make_unique<Items>();
        items->SetFileRequest([this](const std::string& path, Items::FileDone done) {
            for (const auto& [m, text] : laneFiles)
                if (path == Items::MissionFileName(m)) return done(text);
            // A path that matches no mission in the map is answered at once with no text, which
            // stands for a missing file.
            done(std::nullopt);
        });
        ASSERT_TRUE(items->LoadConfigs(asset, nullptr));
        settings = std::make_unique<engine::Settings>(":memory:");
        catalog = std::make_unique<ItemsStoreCatalog>(*items);
        store = std::make_unique<LocalStore>(*settings, *catalog);
        progress = std::make_unique<StoreProgress>(*store);
        // Closes a circle: progress rests on the store, the store on the catalog, the catalog on
        // items, and items now points back at progress. TearDown has to cut this link before it
        // frees progress.
        items->SetPlayerProgress(progress.get());
        store->LoadUserData(nullptr, nullptr);
        RegisterStageTemplates();
        engine::Templates::Register("TestUnit",
                                    [](engine::GameObject& root) { root.AddComponent<SceneItemBaseCtrl>(); });
        BuildScene();
    }

    void TearDown() override {
        // The engine goes first, so components destroyed with the scene still find the stores and
        // items alive. The rest follows in reverse order of construction, each object before the
        // one it refers to.
        engine.reset();
        // GoogleTest runs TearDown even when an ASSERT in SetUp has returned early, so items may
        // still be null here.
        if (items) items->SetPlayerProgress(nullptr);
        progress.reset();
        store.reset();
        catalog.reset();
        settings.reset();
        items.reset();
        engine::Clock::Set(nullptr);
        // The time scale and the settings around it are global and outlive the engine; a value
        // left by one test would leak into the next.
        engine::Time::SetTimeScale(1);
        engine::Input::Reset();
        BattleHooks::Reset();
        engine::Log::SetEcho(true);
    }

    void BuildScene() {
        using engine::GameObject;
        GameObject* rig = GameObject::Create("CameraRig");
        rig->transform().SetLocalPosition({0, 1.5f, -10});
        GameObject* camObj = GameObject::Create("Main Camera", rig);
        camObj->SetTag("MainCamera");
        mainCamera = camObj->AddComponent<engine::Camera>();
        mainCamera->orthographicSize = 5;
        camera = rig->AddComponent<CameraController>();
        camera->MainCamera = mainCamera;
        GameObject* obj = GameObject::Create("SceneController");
        // Stays inactive while its containers, prefab names and pools are filled in, and is
        // activated as the last step, so the director never wakes to half-set fields.
        obj->SetActive(false);
        SceneItemRenderTemplates::Install();
        director = obj->AddComponent<SceneController>();
        director->StageContainer = GameObject::Create("StageContainer");
        director->StageItemBGContainer = GameObject::Create("StageItemBGContainer");
        director->stagePrefabs = {"StageItemBossBase"};
        director->stageItemBGPrefabs = StageBackgroundNames();
        GameObject* units = GameObject::Create("Units");
        for (SceneItemPooler* pool : {&director->userUnitsPooler, &director->enemyUnitsPooler}) {
            pool->itemToPool = "TestUnit";
            pool->amountToPool = 8;
            pool->container = units;
        }
        obj->SetActive(true);
    }

    // Init without the first screen: pools, backgrounds and the id counter.
    void InitDirector() {
        director->_instanceIdCounter = 100000;
        // Each background gets its plain template name, because tests compare the shown background
        // by that name. A name without a template yields null and is skipped.
        for (const std::string& name : director->stageItemBGPrefabs)
            if (auto* bg = engine::Templates::Instantiate(name, director->StageItemBGContainer.Get(), false))
                bg->SetName(name);
        // Uses the pools' itemToPool as it stands now, so a different template has to be set
        // before this call.
        director->InitUnitPools();
    }

    void Step(int frames = 1, double dt = 1.0 / 60) {
        for (int i = 0; i < frames; ++i) engine->Step(dt);
    }
    // Adding 0.5 rounds to the nearest frame: 1.9 s at 1/60 s is 114 frames, even if the division
    // comes out a hair below 114 and would otherwise be cut to 113.
    void StepSeconds(double seconds, double dt = 1.0 / 60) { Step(int(seconds / dt + 0.5), dt); }

    // Returns a reference into the configuration itself, so a change made through it stays for the
    // rest of the test. An unknown id fails the test but still returns the first record, which
    // needs the list not to be empty.
    Data::ResourceItemData& Resource(int id) {
        for (auto& r : asset->resourceItems)
            if (r.itemId == id) return r;
        ADD_FAILURE() << "no resource " << id;
        return asset->resourceItems.front();
    }

    SceneItemBaseCtrl* Unit(bool enemy, int bunch, int lane = 0, int cover = -1, bool inCover = false,
                            int itemId = 56) {
        // The bunch and cover fields are written after the director has added the unit, replacing
        // whatever it gave them. If nothing was added the test is marked failed and null comes
        // back, which the caller has to expect.
        SceneItemBaseCtrl* u = director->AddSceneItem(itemId, "", enemy, {0, 0, 0}, lane);
        EXPECT_NE(u, nullptr);
        if (!u) return nullptr;
        u->bunchId = bunch;
        u->currentCoverIndex = cover;
        u->isInCover = inCover;
        return u;
    }
};

// A battle on the shipped content: the shipped lane files of missions 0 to
// `lastMission`, the real unit template, the director's own world. Units are
// deployed as the player and the opponent deploy them and left to fight.
class ShippedBattleTest : public BattleTest {
public:
    // Runs before SetUp, so the short default lanes are gone by the time a file is requested. The
    // range includes lastMission: 2 reads missions 0, 1 and 2. A file that can't be read leaves no
    // entry, and its mission then counts as having no lanes.
    explicit ShippedBattleTest(int lastMission) {
        laneFiles.clear();
        for (int m = 0; m <= lastMission; ++m)
            if (auto text = engine::io::ReadText(
                    engine::io::Join(engine::io::StreamingAssetsPath(), Items::MissionFileName(m))))
                laneFiles[m] = *text;
    }
    void SetUp() override {
        BattleTest::SetUp();
        // The template has to be swapped between the base SetUp, which names "TestUnit", and
        // InitDirector, which makes the pools.
        for (SceneItemPooler* pool : {&director->userUnitsPooler, &director->enemyUnitsPooler})
            pool->itemToPool = SceneItemTemplates::kUnit;
        InitDirector();
    }
    // The live units of a side, of one kind or (-1) all, in pool order.
    std::vector<SceneItemBaseCtrl*> Live(bool enemy, int itemId = -1) const {
        std::vector<SceneItemBaseCtrl*> out;
        const auto& pool = enemy ? director->enemyUnitsPooler : director->userUnitsPooler;
        // Empty slots and units that aren't live are passed over first, so itemData is read for
        // live units alone.
        for (int i = 0; i < pool.Count(); ++i)
            if (SceneItemBaseCtrl* u = pool.At(i); u && u->IsLive() && (itemId == -1 || u->itemData->itemId == itemId))
                out.push_back(u);
        return out;
    }
    // Takes the latest battle's record as a copy. At least one battle must have been recorded,
    // since back() on an empty list is undefined.
    SceneController::BattleRecord Record() const { return director->BattleSummary().back(); }
    // Counts trenches from 0 without a range check, and needs a mission loaded so that there is a
    // stage to ask.
    float TrenchX(int k) const {
        return director->stage()->WaypointsHelper->Trenches[size_t(k)]->transform().position().x;
    }
};
