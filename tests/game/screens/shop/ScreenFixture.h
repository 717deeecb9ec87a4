/*
 * Builds a running engine, the loaded item configuration, a player store and the window
 * controllers around each test, and clears the shared pointers afterwards. SetUp loads the items
 * first, then makes the store from them, then the window objects and the director. A test can call
 * MakeStore again to see what was really saved, since the settings object lives on; UseFile
 * replaces that too. Frames steps the engine and Advance moves the clock; neither calls the other.
 */
#pragma once
// The game's own configuration, a player store on a manual clock, the
// battle director and the interface facade with the shop and reward windows.
#include <chrono>

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/Files.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/director/BattleHooks.h"
#include "game/battle/director/SceneController.h"
#include "game/data/AppConfig.h"
#include "game/data/Items.h"
#include "game/render/SceneItemRenderTemplates.h"
#include "game/screens/shop/RewardWindows.h"
#include "game/services/AdController.h"
#include "game/storage/ItemsStoreCatalog.h"
#include "game/storage/LocalStore.h"
#include "game/storage/StoreProgress.h"
#include "game/ui/windows/UIController.h"
#include "game/ui/windows/WindowController.h"

using namespace engine;

class ScreenTest : public ::testing::Test {
protected:
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(
        std::chrono::sys_days{std::chrono::December / 27 / 2026} + std::chrono::hours(11), std::chrono::hours(0));
    Engine engine;
    Items items;
    // Members are destroyed in reverse order, so the progress goes before the store, and the store
    // before the catalog and settings it was built from. Keep this order when adding fields.
    std::unique_ptr<Settings> settings;
    std::unique_ptr<ItemsStoreCatalog> catalog;
    std::unique_ptr<LocalStore> store;
    std::unique_ptr<StoreProgress> progress;
    UIController* ui = nullptr;
    SceneController* director = nullptr;

    void SetUp() override {
        Log::SetEcho(false);
        Clock::Set(clock);
        BattleHooks::Reset();
        // Answers every file request at once with no content, so the items come from the local
        // asset file loaded next.
        items.SetFileRequest([](const std::string&, Items::FileDone done) { done(std::nullopt); });
        ASSERT_TRUE(items.LoadConfigsFromFile(io::Join(io::AssetsPath(), AppConfig::kAssetFile), nullptr));
        Items::instance = &items;
        settings = std::make_unique<Settings>(":memory:");
        catalog = std::make_unique<ItemsStoreCatalog>(items);
        MakeStore();
        GameObject* root = GameObject::Create("Windows");
        // The root stays inactive until both overlays are set, so the controller is never active
        // without them.
        root->SetActive(false);
        auto* wc = root->AddComponent<WindowController>();
        wc->Overlay = Ref<GameObject>(RectTransform::Create("Overlay", root)->gameObject());
        wc->PopupOverlay = Ref<GameObject>(RectTransform::Create("PopupOverlay", root)->gameObject());
        root->SetActive(true);
        GameObject* uiObject = GameObject::Create("UIController");
        ui = uiObject->AddComponent<UIController>();
        RegisterRewardWindowTemplates();
        SceneItemRenderTemplates::Install();
        director = GameObject::Create("Director")->AddComponent<SceneController>();
    }
    void TearDown() override {
        // Hooks and instance pointers are cleared here because the objects behind them are
        // members, which are destroyed only after this returns.
        BattleHooks::Reset();
        AdController::hooks = {};
        LocalStore::instance = nullptr;
        Items::instance = nullptr;
        Clock::Set(nullptr);
        Log::SetEcho(true);
    }
    // A new store over the same settings, as after a restart.
    void MakeStore() {
        // The progress refers to the store, so it is dropped first.
        progress.reset();
        store.reset();
        store = std::make_unique<LocalStore>(*settings, *catalog);
        progress = std::make_unique<StoreProgress>(*store);
        items.SetPlayerProgress(progress.get());
        store->LoadUserData(nullptr, nullptr);
        LocalStore::instance = store.get();
    }
    // Moves the fixture's player store onto the settings file `path`.
    void UseFile(const std::string& path) {
        progress.reset();
        store.reset();
        settings = std::make_unique<Settings>(path);
        MakeStore();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0 / 60.0);
    }
    void Advance(double seconds) { clock->Advance(std::chrono::duration<double>(seconds)); }
    static void Press(GameObject* root, const std::string& path) {
        GameObject* target = root ? root->FindDeep(path) : nullptr;
        // A fatal check ends only this helper, not the test that called it. A null root ends up
        // here too.
        ASSERT_NE(target, nullptr) << path;
        target->GetComponent<Button>()->Press();
    }
};
