/*
 * Checks how the localisation controller reads a comma-separated table, picks its first language
 * and passes a change of language on to the labels. The fixture supplies what the controller
 * depends on: a store, a device language the test can alter and a listener that collects logged
 * errors. Controllers are filled in on an inactive object and start when it is activated, so the
 * device language and the stored index must be set before that. Labels take part through a
 * LocalizationText holder, which keeps the word as handed over and shows its translation.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Text.h"
#include "game/common/UtilsCommon.h"
#include "game/storage/FakeCatalog.h"
#include "game/storage/LocalStore.h"
#include "game/ui/localization/LocalizationController.h"
#include "game/ui/localization/LocalizationText.h"

using namespace engine;

namespace {

// The lines mix CRLF and LF endings and include a blank line, a key repeated in other case and a
// row without translations. A comma would end the cell, so inside a text "^" stands for it.
const char* kTable =
    "English,Deutsch,Francais\r\n"
    "Hold the line.,Haltet die Linie.,Tenez la ligne.\r\n"
    "Ready^ Set,Achtung^ fertig,Attention^ prets\n"
    "\n"
    "ready^ set,second row,ignored\n"
    "Untranslated,,\n";

class LocalizationTest : public ::testing::Test {
protected:
    // Declared first, so the engine is built before the other members and destroyed after them.
    Engine engine;
    // Each test gets its own fixture and so its own settings in memory: a language stored by one
    // test is not there for the next.
    Settings settings{":memory:"};
    FakeCatalog catalog;
    std::unique_ptr<LocalStore> store;
    std::string device = "en";
    std::vector<std::string> errors;
    int logToken = 0;

    void SetUp() override {
        store = std::make_unique<LocalStore>(settings, catalog);
        // The callback reads the member when it is called, so a test can change the device
        // language between two controllers.
        LocalizationController::deviceLanguage = [this] { return device; };
        // Only errors are collected here. A faulty row is logged as a warning, and the test of
        // short rows adds its own listener for those.
        logToken = Log::AddListener([this](const LogMessage& m) {
            if (m.kind == LogKind::Error) errors.push_back(m.text);
        });
    }
    // Both callbacks capture the fixture, and both are held outside it, by the log and by a static
    // member. They are taken away here because they would otherwise outlive the object they point
    // to.
    void TearDown() override {
        Log::RemoveListener(logToken);
        LocalizationController::deviceLanguage = nullptr;
        store.reset();
    }

    // A controller built as a scene builder does: fields set while inactive.
    LocalizationController* MakeController(const std::string& table,
                                           std::vector<LocalizationController::LocalizedLanguage> languages = {
                                               {"English", "", "en", true},
                                               {"Deutsch", "", "de", true},
                                               {"Francais", "DejaVuSerif", "fr", false}}) {
        GameObject* go = GameObject::Create("LocalizationController");
        go->SetActive(false);
        auto* c = go->AddComponent<LocalizationController>();
        c->localizedLanguages = std::move(languages);
        c->localizationData = table;
        c->localizationEnabled = true;
        // Activation starts the controller with the fields set above. The table is read and the
        // language chosen before this returns, as the tests look at both without an engine step.
        go->SetActive(true);
        return c;
    }
};

// GetLocalizedWord falls back to the word as passed in: for a word without a row, for an empty
// cell and for index 7 in a list of three languages. A gap in the table thus shows the original
// text and not an empty label.
TEST_F(LocalizationTest, TableRowsCaretsCaseAndFallbacks) {
    LocalizationController* c = MakeController(kTable);
    EXPECT_EQ(LocalizationController::instance, c);
    EXPECT_TRUE(errors.empty());
    struct Case {
        const char* word;
        int language;
        const char* expected;
    };
    for (const Case& k : {
             Case{"Hold the line.", 1, "Haltet die Linie."},  // a CRLF line is read without its CR
             Case{"Hold the line.", 2, "Tenez la ligne."},
             Case{"Hold the line.", 0, "Hold the line."},  // the first language is the word itself
             Case{"READY, SET", 1, "Achtung, fertig"},     // "^" is ",", keys ignore case, first row wins
             Case{"Untranslated", 1, "Untranslated"},      // an empty cell falls back
             Case{"No such word", 2, "No such word"}, Case{"Hold the line.", 7, "Hold the line."},  // no such language
         })
        EXPECT_EQ(c->GetLocalizedWord(k.word, k.language), k.expected) << k.word << " / " << k.language;
    // Four rows carry a key, but "ready^ set" equals "Ready^ Set" once case is ignored and the
    // blank line adds nothing, so three entries stay.
    EXPECT_EQ(c->localizationEntries.size(), 3u);
    EXPECT_EQ(c->GetFont(2), "DejaVuSerif");
}

// Columns are read by position: a short row keeps the word as written for the
// languages it lacks, and the rest of the table still counts.
TEST_F(LocalizationTest, ShortRowsAndOtherHeadersKeepTheRestOfTheTable) {
    struct Case {
        const char* table;
        const char* warningNames;  // the line the first warning names
        const char* word;
        int language;
        const char* expected;
    };
    for (const Case& k : {
             Case{"English,Deutsch,Francais\nHold the line.,Haltet die Linie.\nOk,Gut,Bien\n", "line 2",
                  "Hold the line.", 2, "Hold the line."},
             Case{"English,Deutsch,Francais\nHold the line.,Haltet die Linie.\nOk,Gut,Bien\n", "line 2",
                  "Hold the line.", 1, "Haltet die Linie."},
             Case{"English,Deutsch,Francais\nHold the line.,Haltet die Linie.\nOk,Gut,Bien\n", "line 2", "OK", 2,
                  "Bien"},
             Case{"English,Deutsch,Francais\nOk,Gut,Bien\n\nLonely\n", "line 4", "Lonely", 1, "Lonely"},
             Case{"English,Klingon,Francais\nHold the line.,x,y\n", "line 1", "Hold the line.", 1, "x"},
             Case{"English,Deutsch\nOk,Gut\n", "line 1", "Ok", 1, "Gut"},
             Case{"English,Deutsch,Francais\nOk,Gut,Bien,Extra\n", nullptr, "Ok", 2, "Bien"},
         }) {
        std::vector<std::string> warnings;
        // The listener captures the local list by reference, so it is removed within the same
        // pass, right after the table has been read.
        const int token = Log::AddListener([&](const LogMessage& m) {
            if (m.kind == LogKind::Warning) warnings.push_back(m.text);
        });
        errors.clear();
        LocalizationController* c = MakeController(k.table);
        Log::RemoveListener(token);
        EXPECT_TRUE(errors.empty()) << k.table;
        EXPECT_EQ(c->GetLocalizedWord(k.word, k.language), k.expected) << k.table << " / " << k.word;
        if (k.warningNames) {
            ASSERT_FALSE(warnings.empty()) << k.table;
            EXPECT_NE(warnings[0].find(k.warningNames), std::string::npos) << warnings[0];
        } else {
            EXPECT_TRUE(warnings.empty()) << k.table;
        }
    }
}

TEST_F(LocalizationTest, LanguageFromStoreElseLastDeviceMatch) {
    device = "de";
    // Two entries share the code "de", at 1 and 2; a search that stopped at the first match would
    // give 1.
    auto twoGerman = std::vector<LocalizationController::LocalizedLanguage>{
        {"English", "", "en", true}, {"Deutsch", "", "de", true}, {"Francais", "", "de", true}};
    EXPECT_EQ(MakeController(kTable, twoGerman)->currentLanguageIndex, 2);  // the later match wins
    device = "pt";
    EXPECT_EQ(MakeController(kTable)->currentLanguageIndex, 0);
    // A stored choice comes before the device language, which now names another one.
    store->SetSelectedLanguageIndex(1);
    device = "fr";
    EXPECT_EQ(MakeController(kTable)->currentLanguageIndex, 1);
    // Index 9 does not exist in a list of three, so the controller starts with the first language,
    // although the list has an entry for the device's "fr".
    store->SetSelectedLanguageIndex(9);  // written by a build with more languages
    EXPECT_EQ(MakeController(kTable)->currentLanguageIndex, 0);
}

TEST_F(LocalizationTest, ChangeLanguageRefreshesHoldersAndStoresTheChoice) {
    LocalizationController* c = MakeController(kTable);
    GameObject* go = GameObject::Create("Label");
    auto* label = go->AddComponent<Text>();
    label->text = "Hold the line.";
    // The holder takes its word from the label when it is added, so the label's text has to be set
    // before.
    auto* holder = go->AddComponent<LocalizationText>();
    EXPECT_EQ(holder->defaultWord, "Hold the line.");

    GameObject* hidden = GameObject::Create("Hidden");
    auto* hiddenLabel = hidden->AddComponent<Text>();
    hidden->AddComponent<LocalizationText>();
    hidden->SetActive(false);
    // The change reaches the holder although its object is inactive. text() gives the form used
    // for the lookup, without the <br> tag and the line break.
    UtilsCommon::ChangeText(hiddenLabel, "Ready,<br> Set\n");
    EXPECT_EQ(hidden->GetComponent<LocalizationText>()->text(), "Ready, Set");

    int changes = 0;
    c->OnChangeLanguage.Add([&] { ++changes; });
    c->ChangeLanguage(0);  // the current one: nothing
    EXPECT_EQ(changes, 0);
    // The store gives -1 while no choice has been made, and a change to the current language must
    // not write one.
    EXPECT_EQ(store->GetSelectedLanguageIndex(), -1);

    c->ChangeLanguage(1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(store->GetSelectedLanguageIndex(), 1);
    // Holders on active objects are refreshed inside ChangeLanguage, with no engine step in
    // between.
    EXPECT_EQ(label->text, "Haltet die Linie.");
    hidden->SetActive(true);  // catches up when shown
    EXPECT_EQ(hiddenLabel->text, "Achtung, fertig");

    // Text set later goes through the holder; a word without a row shows as given.
    UtilsCommon::ChangeText(label, "Two\nlines");
    // The lookup finds no row, so the label gets the raw text with its line break and not the
    // cleaned form.
    EXPECT_EQ(label->text, "Two\nlines");
    UtilsCommon::ChangeText(label, "ready, set");
    EXPECT_EQ(label->text, "Achtung, fertig");
    c->ChangeLanguage(0);
    // The first language shows the word as handed over, in its own case, and not the table's
    // "Ready, Set".
    EXPECT_EQ(label->text, "ready, set");
    c->ChangeLanguage(5);  // unknown: refused
    EXPECT_EQ(c->currentLanguageIndex, 0);
    EXPECT_EQ(store->GetSelectedLanguageIndex(), 0);

    // Without a holder the text is set as written; a null label is skipped.
    auto* plain = GameObject::Create("Plain")->AddComponent<Text>();
    UtilsCommon::ChangeText(plain, "Hold the line.");
    EXPECT_EQ(plain->text, "Hold the line.");
    UtilsCommon::ChangeText(nullptr, "x");
}

TEST_F(LocalizationTest, WithoutTableOrSwitchWordsStayAsWritten) {
    GameObject* go = GameObject::Create("LocalizationController");
    go->SetActive(false);
    auto* c = go->AddComponent<LocalizationController>();
    // Built by hand because MakeController turns localisation on.
    c->localizedLanguages = LocalizationController::GameLanguages();
    c->localizationData = kTable;
    c->localizationEnabled = false;
    device = "de";
    go->SetActive(true);
    EXPECT_EQ(c->currentLanguageIndex, 0);
    EXPECT_EQ(c->GetLocalizedWord("Hold the line.", 1), "Hold the line.");
    EXPECT_TRUE(errors.empty());

    // A holder that is there anyway changes nothing: texts show as handed over.
    auto* label = GameObject::Create("Label")->AddComponent<Text>();
    label->text = "Hold the line.";
    auto* holder = label->gameObject()->AddComponent<LocalizationText>();
    // The index is set directly so that the refresh would show German if it went by the language
    // alone; the switch has to hold it back.
    c->currentLanguageIndex = 1;
    holder->RefreshLocalizationText();
    EXPECT_EQ(label->text, "Hold the line.");
    UtilsCommon::ChangeText(label, "Ready,<br> Set");
    EXPECT_EQ(label->text, "Ready,<br> Set");
    // The cleaned form is still there for a lookup, while the label keeps its tag because no
    // lookup takes place.
    EXPECT_EQ(holder->text(), "Ready, Set");
}

// The shipped table reads with the game's languages and translates the loading screen.
TEST_F(LocalizationTest, ShippedTableCoversTheLoadingScreen) {
    auto table = io::ReadText(LocalizationController::GameTablePath());
    ASSERT_TRUE(table) << LocalizationController::GameTablePath();
    LocalizationController* c = MakeController(*table, LocalizationController::GameLanguages());
    EXPECT_TRUE(errors.empty());
    // A missing row and an empty cell both give back the word itself, so one comparison finds
    // either gap. Index 0 is left out because there the word is its own translation.
    for (const char* word : {"Hold the line. Take the next trench.", "Preparing the front...", "ENGLISH"})
        for (int i = 1; i < int(c->localizedLanguages.size()); ++i)
            EXPECT_NE(c->GetLocalizedWord(word, i), word) << word << " / " << i;
}

}  // namespace
