#pragma once
// The persistent start-up component of "LoadingScene": makes the two process
// stores, loads the configuration asset and the player's data, loads
// "MainScene" behind the progress bar, then starts the sound manager and the
// battle director. Survives scene changes; a second Main does no start-up work.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class AsyncOperation;
class Settings;
}  // namespace engine
class AppConfig;
class Items;
class ItemsStoreCatalog;
class LocalStore;
class ProgressPanelCtrl;

class Main : public engine::Component {
public:
    static Main* instance;
    static bool created;
    static bool appLoaded;

    // Where start-up finds its files; set by the game runner (tests set their own).
    struct Paths {
        std::string settings;     // stored settings (":memory:" allowed); empty: the default file
        std::string configAsset;  // the configuration asset; empty: <assets>/config/AppConfig.json
    };
    static Paths paths;

    std::shared_ptr<AppConfig> configObject;
    engine::Ref<ProgressPanelCtrl> ProgressPanel;

    void Awake() override;

    void SetProgress(float progress);
    void OnLoadedMainScene();
    void Restart(bool reset);

    // The process's stored settings, opened at the first call (the consent gate
    // reads them before start-up proper). The floors above start-up reach it,
    // and Restart, through StartupHooks (game/common/StartupHooks.h).
    static engine::Settings& ProcessSettings();

    // Forgets the process-wide start-up state (tests that build start-up again).
    static void ResetForTests();

private:
    void _StartUp();
    void _OnUserDataLoaded();
    engine::Routine _LoadMainScene();
    engine::Routine _OnLoadedMainScene();

    std::shared_ptr<engine::AsyncOperation> _asyncLoad;
};
