/*
 * Turns the comma-separated table into a map from lower-case word to its row of cells, then picks
 * the column to read from the stored choice or the device's language. Lookups go through that map
 * and fall back to the word they were given, so a caller always gets something to show. The
 * language list drives the header check, the choice of language and the fonts, so it has to be
 * filled before Init runs.
 */
#include "game/ui/localization/LocalizationController.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "game/data/BuildConfig.h"
#include "game/storage/LocalStore.h"

LocalizationController* LocalizationController::instance = nullptr;

namespace {

// The lambda takes unsigned char because tolower is undefined for negative values, which the bytes
// of accented UTF-8 letters become where char is signed.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

std::string Caret(std::string s) {
    std::replace(s.begin(), s.end(), '^', ',');
    return s;
}

// Empty cells are kept, so positions stay aligned with languages: "a,,b" gives "a", "" and "b". At
// least one cell comes back even for an empty row, which is why Init can read cells[0] without a
// check. Quote marks have no special meaning.
std::vector<std::string> SplitCells(const std::string& row) {
    std::vector<std::string> cells;
    size_t start = 0;
    for (;;) {
        const size_t comma = row.find(',', start);
        cells.push_back(row.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return cells;
        start = comma + 1;
    }
}

}  // namespace

LocalizationController::LocalizationController() : localizationEnabled(BuildConfig::localizationEnabled) {}

void LocalizationController::Awake() {
    instance = this;
    // The table text must be assigned before Awake; a table set later is read only when Init is
    // called directly.
    if (!localizationData.empty() && localizationEnabled) Init();
}

void LocalizationController::OnDestroy() {
    // A controller that has since taken over the static pointer is left in place.
    if (instance == this) instance = nullptr;
}

bool LocalizationController::Init() {
    // Clearing first lets Init run again with another table; otherwise old rows would win, as an
    // existing key is not replaced.
    localizationEntries.clear();

    // The header only names the columns; column i is always language i.
    bool header = true;
    int lineNumber = 0;
    int shortRows = 0, firstShortLine = 0;
    size_t start = 0;
    // The last line needs no newline: for 5 characters without one, end becomes 5 and start 6,
    // which ends the loop. A final newline only yields an empty line, skipped below.
    while (start <= localizationData.size()) {
        size_t end = localizationData.find('\n', start);
        if (end == std::string::npos) end = localizationData.size();
        std::string line = localizationData.substr(start, end - start);
        start = end + 1;
        // Blank lines are counted too, so the numbers in the warnings match what a text editor
        // shows.
        ++lineNumber;
        // Tables with Windows line ends would otherwise carry "\r" in the last language's cell and
        // fail the header comparison.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        std::vector<std::string> cells = SplitCells(line);
        if (header) {
            header = false;
            bool named = cells.size() == localizedLanguages.size();
            for (size_t i = 0; named && i < cells.size(); ++i)
                named = Lower(cells[i]) == Lower(localizedLanguages[i].language);
            if (!named)
                engine::Log::Warning("Localisation table line " + std::to_string(lineNumber) +
                                     ": the header does not name the game's languages in order; columns are read "
                                     "by position");
            continue;
        }
        // A row short of cells keeps the word as written for the missing languages.
        if (cells.size() < localizedLanguages.size() && shortRows++ == 0) firstShortLine = lineNumber;
        // Interface words contain real commas, so the key must as well: the cell "Ready^ Go" is
        // stored under "ready, go". The key is made before the cells are moved into the entry.
        std::string key = Lower(Caret(cells[0]));
        if (!localizationEntries.count(key))
            localizationEntries.emplace(std::move(key), Data::LocalizationData(std::move(cells)));
    }
    if (shortRows > 0)
        engine::Log::Warning("Localisation table: " + std::to_string(shortRows) +
                             " rows lack a cell for some language (the first at line " +
                             std::to_string(firstShortLine) + "); those words stay as written");
    if (header) engine::Log::Warning("Localisation table: empty; every text stays as written");

    // The language: the stored choice, else the device's (the last match wins).
    const int stored = LocalStore::instance ? LocalStore::instance->GetSelectedLanguageIndex() : -1;
    // -1 stands for no stored choice, and also covers a missing player store.
    if (stored == -1) {
        const std::string device = Lower(DeviceLanguage());
        // Without a match, or with an unknown device language, index 0 remains.
        currentLanguageIndex = 0;
        for (size_t i = 0; i < localizedLanguages.size(); ++i)
            if (!device.empty() && Lower(localizedLanguages[i].systemLanguage) == device) currentLanguageIndex = int(i);
    } else if (stored >= 0 && size_t(stored) < localizedLanguages.size()) {
        currentLanguageIndex = stored;
    } else {
        engine::Log::Warning("Stored language " + std::to_string(stored) +
                             " is not one of the game's; using the first");
        currentLanguageIndex = 0;
    }
    // The flag is still set only when no line with text was found, so a table with just a header
    // returns true.
    return !header;
}

std::string LocalizationController::GetLocalizedWord(const std::string& defaultWord, int languageIndex) const {
    // Column 0 is the word itself, so the first language needs no lookup.
    if (languageIndex <= 0 || localizationEntries.empty()) return defaultWord;
    auto it = localizationEntries.find(Lower(defaultWord));
    if (it == localizationEntries.end()) return defaultWord;
    const auto& cells = it->second.translations;
    // Short rows are stored as they are, so the index has to be checked against this row's own
    // length, not against the number of languages.
    if (size_t(languageIndex) >= cells.size() || cells[size_t(languageIndex)].empty()) return defaultWord;
    return cells[size_t(languageIndex)];
}

std::string LocalizationController::GetLocalizedWord(const std::string& defaultWord) const {
    return GetLocalizedWord(defaultWord, currentLanguageIndex);
}

std::string LocalizationController::GetFont(int languageIndex) const {
    if (languageIndex < 0 || size_t(languageIndex) >= localizedLanguages.size()) return {};
    return localizedLanguages[size_t(languageIndex)].font;
}

std::string LocalizationController::GetCurrentFont() const { return GetFont(currentLanguageIndex); }

bool LocalizationController::IsCurrentFontSupportsBold() const {
    if (currentLanguageIndex < 0 || size_t(currentLanguageIndex) >= localizedLanguages.size()) return true;
    return localizedLanguages[size_t(currentLanguageIndex)].isBoldSupported;
}

void LocalizationController::ChangeLanguage(int languageIndex) {
    if (languageIndex == currentLanguageIndex) return;
    if (languageIndex < 0 || size_t(languageIndex) >= localizedLanguages.size()) {
        engine::Log::Warning("No language " + std::to_string(languageIndex) + " to change to");
        return;
    }
    currentLanguageIndex = languageIndex;
    // The index must be set before this call: listeners such as the text holders read it to fetch
    // their new word.
    OnChangeLanguage.Invoke();
    if (LocalStore::instance) LocalStore::instance->SetSelectedLanguageIndex(languageIndex);
}

std::vector<LocalizationController::LocalizedLanguage> LocalizationController::GameLanguages() {
    // Each language's own font: the picker shows every language's name in it.
    return {{"English", "", "en", true}, {"Deutsch", "DejaVuSerif", "de", true}};
}

std::string LocalizationController::GameTablePath() {
    return engine::io::Join(engine::io::StreamingAssetsPath(), "localization.csv");
}

std::string LocalizationController::DeviceLanguage() {
    if (deviceLanguage) return deviceLanguage();
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // A variable that is set but empty is passed over, so the next name is tried.
        if (!value || !*value) continue;
        std::string code(value);
        // "de_DE.UTF-8" is cut at "_" to "de". A value without any of the marks is kept whole: "C"
        // becomes "c", which matches none of the game's languages, so the first is used.
        code = code.substr(0, code.find_first_of("_.@"));
        return Lower(code);
    }
    return {};
}
