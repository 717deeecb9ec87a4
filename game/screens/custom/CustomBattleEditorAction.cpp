/*
 * Registers a script action that opens the custom battle's editing layer, after testing the build
 * environment and then the running battle; a refusal fills the error text and returns false.
 */
#include "game/screens/custom/CustomBattleEditorAction.h"

#include "engine/core/Application.h"
#include "game/battle/director/SceneController.h"
#include "game/data/BuildConfig.h"
#include "game/ui/overlay/GameOverlayWindowCtrl.h"

void RegisterCustomBattleEditorAction() {
    using Json = engine::Application::Json;
    engine::Application::RegisterScriptAction("custom_editor", [](const Json&, std::string& error) {
        if (BuildConfig::env != Data::ENVIRONMENT::DEVELOPMENT) {
            error = "\"custom_editor\" needs --env development";
            return false;
        }
        const SceneController* director = SceneController::instance;
        GameOverlayWindowCtrl* overlay = GameOverlayWindowCtrl::instance;
        // The mission type alone is not enough: the stage and the overlay must exist too before
        // the layer is shown.
        if (!director || director->currentMissionType != Data::MissionType::CUSTOM || !director->stage() || !overlay) {
            error = "no custom battle is running";
            return false;
        }
        overlay->ShowCustomBattleEditor();
        return true;
    });
}
