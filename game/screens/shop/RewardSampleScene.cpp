// "RewardSampleScene": the reward windows one after another over a fresh
// player store (in memory), for pictures of each.
#include "game/screens/shop/RewardSampleScene.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/Files.h"
#include "engine/render/Camera.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Button.h"
#include "game/data/AppConfig.h"
#include "game/data/Items.h"
#include "game/screens/shop/RewardWindows.h"
#include "game/screens/shop/ShopWindows.h"
#include "game/storage/ItemsStoreCatalog.h"
#include "game/storage/LocalStore.h"
#include "game/storage/StoreProgress.h"
#include "game/ui/windows/UIController.h"
#include "game/ui/windows/WindowCanvas.h"
#include "game/ui/windows/WindowController.h"
#include "game/ui/windows/WindowStyle.h"

using namespace engine;

namespace {

// Plays a fixed tour of the reward and shop windows, with pauses long enough to take a picture of
// each. Loading the scene runs Build, which sets up the camera, the window canvas and the
// templates, then adds a RewardSample. Its Start fills in whichever of the item list and player
// store is not there yet and then starts _Run, which opens windows through UIController and
// presses their buttons by path. A missing window, path or button makes a press do nothing, so the
// tour carries on.
void PressIn(ClosableWindowCtrl* window, const char* path) {
    GameObject* target = window ? window->gameObject()->FindDeep(path) : nullptr;
    if (Button* button = target ? target->GetComponent<Button>() : nullptr) button->Press();
}

class RewardSample : public Component {
public:
    void Start() override {
        if (!Items::instance) {
            _items = std::make_unique<Items>();
            // Answers each file request at once with no content, so the configs come from the
            // bundled asset file read on the next line.
            _items->SetFileRequest([](const std::string&, const Items::FileDone& done) { done(std::nullopt); });
            // On a failed load the routine is never started and Items::instance stays null, since
            // the steps below dereference it.
            if (!_items->LoadConfigsFromFile(io::Join(io::AssetsPath(), AppConfig::kAssetFile), nullptr)) return;
            Items::instance = _items.get();
        }
        // Has to come after the items block, because the catalog is built from *Items::instance. A
        // store that already exists is used as it is, and then the tour changes that one.
        if (!LocalStore::instance) {
            _settings = std::make_unique<Settings>(":memory:");
            _catalog = std::make_unique<ItemsStoreCatalog>(*Items::instance);
            _store = std::make_unique<LocalStore>(*_settings, *_catalog);
            _progress = std::make_unique<StoreProgress>(*_store);
            Items::instance->SetPlayerProgress(_progress.get());
            _store->LoadUserData(nullptr, nullptr);
            LocalStore::instance = _store.get();
        }
        StartRoutine(_Run());
    }
    void OnDestroy() override {
        // Comparing pointers clears the global only while it still points at the object owned
        // here; an instance that was there before Start is left alone.
        if (_store && LocalStore::instance == _store.get()) LocalStore::instance = nullptr;
        if (_items && Items::instance == _items.get()) Items::instance = nullptr;
    }

private:
    // The waits add up to 18 seconds (ten of 1 and two of 4), so the closing log line comes about
    // that long after the start.
    Routine _Run() {
        UIController* ui = UIController::instance;
        if (!ui) co_return;
        ClosableWindowCtrl* daily = ui->ShowDailyRewardsWindow();
        co_await WaitForSeconds(1);  // picture: the row with the first day ready
        PressIn(daily, "ClaimButton");
        co_await WaitForSeconds(1);  // picture: the first day ticked
        if (daily) daily->Close();
        const auto& crates = Items::instance->GetAllCrateItems();
        // Takes the last crate in the list, or id 0 when the list is empty.
        ClosableWindowCtrl* crate = ui->ShowCrateOpenWindow(crates.empty() ? 0 : crates.back().itemId, 1);
        co_await WaitForSeconds(1);  // picture: the closed crate
        PressIn(crate, "CrateButton");
        co_await WaitForSeconds(4);  // picture: the revealed pieces
        co_await WaitForSeconds(4);
        ui->ShowFuelRewardAdWindow();
        co_await WaitForSeconds(1);  // picture
        PressIn(FuelRewardAdWindowCtrl::instance, "WatchButton");
        co_await WaitForSeconds(1);  // picture: the development ad window (with an ad service)
        // Read again after the wait, as the window may have gone since the press.
        if (FuelRewardAdWindowCtrl::instance) FuelRewardAdWindowCtrl::instance->Close();
        ClosableWindowCtrl* ad = ui->ShowAdWindow([] { Log::Info("Reward sample: ad watched"); });
        co_await WaitForSeconds(1);  // picture: the game's own ad window
        PressIn(ad, "FinishButton");
        LocalStore::instance->SetCashCount(50);
        ui->ShowShopWindow(-1, nullptr, -1);
        co_await WaitForSeconds(1);  // picture: the first shop set
        PressIn(ShopWindowCtrl::instance, "Tab658");
        co_await WaitForSeconds(1);  // picture: the boosters with the combo row
        IAPController::Buy(283);
        co_await WaitForSeconds(1);  // picture: the purchase window of a crate
        if (PurchaseItemWindowCtrl::instance) PurchaseItemWindowCtrl::instance->Close();
        ui->ShowBoosterPackPurchaseWindow(649, nullptr);
        co_await WaitForSeconds(1);  // picture: the booster pack window
        Log::Info("Reward sample: fuel " + std::to_string(LocalStore::instance->fuelCount()) + ", coins " +
                  std::to_string(LocalStore::instance->coinCount()));
    }

    // Members are destroyed in reverse order, so this order matters: the progress goes before the
    // store it refers to, and the store before its catalog and settings.
    std::unique_ptr<Items> _items;
    std::unique_ptr<Settings> _settings;
    std::unique_ptr<ItemsStoreCatalog> _catalog;
    std::unique_ptr<LocalStore> _store;
    std::unique_ptr<StoreProgress> _progress;
};

void Build(Scene&) {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->backgroundColor = WindowStyle::kSky;
    BuildWindowCanvas();
    RegisterRewardWindowTemplates();
    GameObject::Create("RewardSample")->AddComponent<RewardSample>();
}

}  // namespace

// Build is handed over here, not called, so registering creates no objects.
void RegisterRewardSampleScene() { SceneManager::Register("RewardSampleScene", Build); }
