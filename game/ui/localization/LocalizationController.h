#pragma once
// The interface language: the localisation table, the chosen language and the
// font of each language. The table is comma-separated text: a header row
// naming the language of each column (in the order of `localizedLanguages`),
// then one row per interface word: the word as written in the first language,
// then its translation in each further language; "^" stands for ",". Keys
// match without regard to case; the first row of a key counts. Columns are
// read by position: a header that names other languages is only warned about,
// and a row short of cells keeps the word as written for the languages it
// lacks (one warning names the first such line).
//
// Switched off (BuildConfig::localizationEnabled, off in this game) the table
// is not read, texts get no holder and every text shows as written.
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/data/LocalizationData.h"

class LocalizationController : public engine::Component {
public:
    struct LocalizedLanguage {
        std::string language;        // the header cell of its column, e.g. "English"
        std::string font;            // the font for the language (the toolkit's family when empty)
        std::string systemLanguage;  // the device language that selects it (ISO 639-1, e.g. "en")
        bool isBoldSupported = true;
    };

    static LocalizationController* instance;

    std::string localizationData;  // the table's text; empty: no table
    std::unordered_map<std::string, Data::LocalizationData> localizationEntries;
    std::vector<LocalizedLanguage> localizedLanguages;
    engine::Event<> OnChangeLanguage;
    int currentLanguageIndex = 0;
    // Reads the table in Awake when a table is set; the game's value is BuildConfig's.
    bool localizationEnabled;

    LocalizationController();

    // Reads the table and chooses the language: the stored choice, else the
    // last language whose systemLanguage is the device's. Returns whether the
    // table had a header row.
    bool Init();

    // Index 0, a word without a row, an empty cell or no table: the word itself.
    std::string GetLocalizedWord(const std::string& defaultWord, int languageIndex) const;
    std::string GetLocalizedWord(const std::string& defaultWord) const;
    std::string GetCurrentFont() const;
    bool IsCurrentFontSupportsBold() const;
    std::string GetFont(int languageIndex) const;
    // Sets and stores the language and tells the holders; nothing for the current or an unknown index.
    void ChangeLanguage(int languageIndex);
    int GetCurrentLanguageIndex() const { return currentLanguageIndex; }

    // The languages the game ships and where its table lives.
    static std::vector<LocalizedLanguage> GameLanguages();
    static std::string GameTablePath();
    // The device's language as an ISO 639-1 code (LC_ALL, LC_MESSAGES, LANG);
    // tests put their own in place.
    static inline std::function<std::string()> deviceLanguage;
    static std::string DeviceLanguage();

    void Awake() override;
    void OnDestroy() override;
};
