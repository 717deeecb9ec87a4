/*
 * Loads the scene "LoadingScene" in a real engine with German as the device language and compares
 * the subtitle and caption with the texts expected for the build. The static state comes first:
 * scene registration, the paths in Main and the language callback are set before the Engine exists
 * and put back after it is gone. BuildConfig::localizationEnabled decides which half of the checks
 * runs, so one build covers only one half.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/data/BuildConfig.h"
#include "game/startup/Main.h"
#include "game/startup/StartupScenes.h"
#include "game/storage/LocalStore.h"
#include "game/ui/localization/LocalizationController.h"
#include "game/ui/localization/LocalizationText.h"
#include "game/ui/localization/VersionPrint.h"

using namespace engine;

namespace {

// The real loading screen: its texts follow the language only where the build
// switches localisation on; it shows the application's version.
TEST(LoadingScreenLanguage, TextsFollowTheLanguageOnlyWhenSwitchedOn) {
    RegisterStartupScenes();
    Main::ResetForTests();
    Main::paths.settings = ":memory:";
    Main::paths.configAsset = std::string(TW_TEST_BINARY_DIR) + "/assets/config/AppConfig.json";
    // With German as the device language the two kinds of build must differ: English texts with
    // localisation off, German ones with it on.
    LocalizationController::deviceLanguage = [] { return std::string("de"); };
    {
        // The inner block ends the engine before the callback and the paths are reset below, so
        // the scene is torn down while they are still set.
        Engine engine;
        engine.scenes().LoadScene("LoadingScene");
        engine.Step(1.0 / 60);
        engine.Step(1.0 / 60);
        GameObject* root = GameObject::FindByName("LoadingCanvas");
        ASSERT_NE(root, nullptr);
        Text* subtitle = root->Find("Subtitle")->GetComponent<Text>();
        Text* caption = root->Find("ProgressPanel/Caption")->GetComponent<Text>();
        LocalizationController* l10n = LocalizationController::instance;
        ASSERT_NE(l10n, nullptr);
        EXPECT_EQ(root->Find("Version")->GetComponent<Text>()->text, VersionPrint::ApplicationVersion());
        EXPECT_FALSE(VersionPrint::ApplicationVersion().empty());
        if constexpr (!BuildConfig::localizationEnabled) {
            // The game ships with localisation switched off: a German device keeps
            // the built-in texts, which carry no holder, so no later change moves them.
            EXPECT_TRUE(l10n->localizationEntries.empty());
            EXPECT_EQ(subtitle->GetComponent<LocalizationText>(), nullptr);
            EXPECT_EQ(caption->GetComponent<LocalizationText>(), nullptr);
            // Init now runs over texts that are already built. ChangeLanguage ignores the current
            // index, so two calls with 0 and 1 make at least one real change whichever language
            // Init chose.
            l10n->localizationEnabled = true;
            ASSERT_TRUE(l10n->Init());
            l10n->ChangeLanguage(0);
            l10n->ChangeLanguage(1);
            EXPECT_EQ(subtitle->text, "Hold the line. Take the next trench.");
            EXPECT_EQ(caption->text, "Preparing the front...");
        } else {
            EXPECT_EQ(subtitle->text, "Haltet die Linie. Nehmt den nächsten Graben.");
            EXPECT_EQ(caption->text, "Die Front wird vorbereitet...");
            l10n->ChangeLanguage(0);
            EXPECT_EQ(subtitle->text, "Hold the line. Take the next trench.");
            EXPECT_EQ(caption->text, "Preparing the front...");
            EXPECT_EQ(LocalStore::instance->GetSelectedLanguageIndex(), 0);
        }
    }
    LocalizationController::deviceLanguage = nullptr;
    Main::ResetForTests();
    Main::paths = {};
}

}  // namespace
