// Script actions of the headless runner for the stage:
// "switch" (`name` "newAISystem", `value` true/false; development runs only,
// before a mission loads) plays a battle with the stage's enemy waves in place
// of the opponent decision maker; "decor" (`birds`, `rain`, `wind`, `smoke`)
// starts that ambience on the shown background.
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "game/battle/decor/DynamicsHelperCtrl.h"
#include "game/battle/decor/StageItemBgPrefabCtrl.h"
#include "game/battle/director/SceneController.h"
#include "game/battle/stage/StageItemBaseCtrl.h"
#include "game/data/BuildConfig.h"

void RegisterStageScriptActions() {
    using Json = engine::Application::Json;
    engine::Application::RegisterScriptAction("switch", [](const Json& line, std::string& error) {
        if (BuildConfig::env != Data::ENVIRONMENT::DEVELOPMENT) {
            error = "\"switch\" needs --env development";
            return false;
        }
        if (!line.contains("name") || line["name"] != "newAISystem" || !line.contains("value") ||
            !line["value"].is_boolean()) {
            error = "\"switch\" takes \"name\": \"newAISystem\" and a true or false \"value\"";
            return false;
        }
        BuildConfig::newAISystem = line["value"].get<bool>();
        return true;
    });
    engine::Application::RegisterScriptAction("decor", [](const Json& line, std::string& error) {
        SceneController* director = SceneController::instance;
        engine::GameObject* bg = director ? director->GetActivatedStageItemBg() : nullptr;
        auto* root = bg ? bg->GetComponent<StageItemBgPrefabCtrl>() : nullptr;
        DynamicsHelperCtrl* dynamics = root ? root->dynamicsHelper.Get() : nullptr;
        if (!dynamics) {
            error = "no background is shown";
            return false;
        }
        auto on = [&](const char* key) {
            return line.contains(key) && line[key].is_boolean() && line[key].get<bool>();
        };
        if (on("birds")) dynamics->StartBirdsFlying(true);
        if (on("rain")) dynamics->StartRain();
        if (on("wind")) dynamics->StartWind();
        if (on("smoke"))
            for (size_t k = 0; k < dynamics->smokePoints.size(); ++k) dynamics->StartDistantSmoke();
        return true;
    });
}
