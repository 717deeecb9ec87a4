// The configuration store: construction, the run-time load from the asset,
// the import from the configuration JSON, the game constants and the mission
// files. Lookups are in ItemsLookups.cpp.
#include "game/data/Items.h"

#include <algorithm>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/net/WebRequest.h"
#include "game/data/ConfigError.h"
#include "game/data/Utils.h"

using Json = nlohmann::ordered_json;

// Progress of one pass over the mission files. The store owns it through _load and the reply
// callbacks hold only weak pointers, so dropping or replacing _load makes late replies of that
// pass do nothing.
struct Items::_MissionLoad {
    int next = -1;  // -1 is "missionconfig.txt", then the mission numbers
    // True from just before a file is asked for until its reply is stored; at most one file is
    // outstanding in a pass.
    bool pending = false;
    // Tells a reply whether the loop of _RequestNextFile is still running beneath it. If so, the
    // loop itself goes on to the next file; if not, the reply has to start it again.
    bool inLoop = false;
    std::vector<std::string> missing;  // files that could not be read, told in one line at the end
};

namespace {
// An unset variable and an empty one both give an empty string; the null check is needed because a
// std::string must not be built from a null pointer.
std::string Setting(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}
}  // namespace

Items::Items() : _config(std::make_shared<AppConfig>()), _fileRequest(DefaultFileRequest()) {
    instance = this;
    // The promoted game's store page and its pictures (comma-separated) are settings.
    promoAppLink = Setting("TRENCHWORK_PROMO_APP_LINK");
    promoAppImges = Setting("TRENCHWORK_PROMO_APP_IMAGES");
    promoDescription = "You are the captain of Dazov Uvu 1.Be ready for intense trench war";
}

// Expiring _alive and _load tells pending picture and file callbacks that the store is gone. The
// instance pointer is cleared only if it still refers to this store, since a store constructed
// later has taken it over.
Items::~Items() {
    _alive.reset();
    _load.reset();
    if (instance == this) instance = nullptr;
}

void Items::StartPromotion(engine::Component& host, PictureRequest request) {
    if (request) host.StartRoutine(_Init(std::move(request)));
}

// The weak pointer is copied into the routine before the wait, because the store may be destroyed
// during that second. Afterwards it is tested first, so promoAppImges is not read through a dead
// store.
engine::Routine Items::_Init(PictureRequest request) {
    const std::weak_ptr<int> alive = _alive;
    co_await engine::WaitForSeconds(1);
    if (alive.expired() || promoAppImges.empty()) co_return;
    size_t start = 0;
    while (start <= promoAppImges.size()) {
        // Cuts the list at commas; min turns "not found" into the end of the text. For "a,,b"
        // (size 4) start goes 0, 2, 3, 5: "a" is requested, the empty piece is skipped, "b" is
        // requested, and 5 > 4 ends the loop.
        const size_t comma = std::min(promoAppImges.find(',', start), promoAppImges.size());
        const std::string url = promoAppImges.substr(start, comma - start);
        start = comma + 1;
        if (url.empty()) continue;
        request(url, [this, alive](Picture picture) {
            // A reply may come after the store is destroyed, so alive is checked before any member
            // is touched. A null picture is dropped without creating the list, which therefore has
            // no value until a real picture arrives.
            if (alive.expired() || !picture) return;
            if (!preloadedImages) preloadedImages.emplace();
            preloadedImages->push_back(std::move(picture));
        });
    }
}

// Puts a fresh AppConfig in place instead of clearing the old one, so an asset still held
// elsewhere keeps its records. Pointers from earlier lookups must not be used after this unless
// another owner keeps that asset alive. The game constants such as missionsCount are not reset
// here.
void Items::Init() {
    _groupsDictionary.clear();
    _items.clear();
    _config = std::make_shared<AppConfig>();
    _fromAsset = false;
    _missionConfigItems.clear();
}

// Each name here is also passed to _PopulateTyped by one of the PopulateAll methods, so a new kind
// of record needs both. "GAME_CONFIGS" is not in the list: it has no record type, and
// BuildAppConfig checks for it separately.
const std::vector<std::string>& Items::RecordGroups() {
    static const std::vector<std::string> groups{"RESOURCE_ITEMS",
                                                 "BOOSTER_PACKS",
                                                 "BOOSTER_2X_ATTACK_LEVELS",
                                                 "BOOSTER_2X_PRODUCTION_LEVELS",
                                                 "BOOSTER_SHIELD_LEVELS",
                                                 "SCENE_ITEMS",
                                                 "PLAYER_LEVEL",
                                                 "UNIT_LEVEL",
                                                 "BOSS_LEVEL",
                                                 "MISSIONS",
                                                 "TUTORIALS",
                                                 "MARKET",
                                                 "DAILY_REWARDS",
                                                 "LOCAL_NOTIFICATION",
                                                 "DIALOGUES",
                                                 "BOSSES",
                                                 "LOCATIONS",
                                                 "PROJECTILES",
                                                 "SHOP",
                                                 "CRATES",
                                                 "OTHER_GAMES",
                                                 "ACHIEVEMENTS"};
    return groups;
}

// Run-time load.

bool Items::LoadConfigs(std::shared_ptr<AppConfig> appConfig, const std::function<void()>& callback) {
    // Tested before Init, so a null asset leaves the records already loaded untouched.
    if (!appConfig) {
        engine::Log::Error("No configuration asset to load");
        return false;
    }
    Init();
    appConfig->Init();
    // The store reads the asset's own lists; nothing is copied.
    _config = std::move(appConfig);
    // Must follow Init, which sets the flag to false, and precede InitGameConfigs, whose calls to
    // GetItemByName use it to choose the asset as their source.
    _fromAsset = true;
    // The constants come before the callback, which may rely on them, and before the mission
    // files, whose loop runs up to missionsCount. With the default file request those files are
    // read before this method returns.
    InitGameConfigs();
    if (callback) callback();
    LoadMissionConfigs();
    return true;
}

bool Items::LoadConfigsFromFile(const std::string& assetPath, const std::function<void()>& callback) {
    std::string error;
    auto config = AppConfig::ReadFromFile(assetPath, error);
    if (!config) {
        engine::Log::Error("The game cannot start: " + error);
        return false;
    }
    return LoadConfigs(std::move(config), callback);
}

void Items::InitGameConfigs() {
    // Reads one constant by name. When no entry of that name exists the field keeps its present
    // value; when the entry exists, 0 is passed as the default for a value that cannot be read.
    const auto constant = [this](const char* name, int& field) {
        if (auto item = GetItemByName("GAME_CONFIGS", name); item && item->data)
            field = Utils::GetInt(*item->data, {"data", "C", "v"}, 0);
    };
    constant("MONEY_RESOURCE_BONUS_THRESHOLD_L", moneyBonusThresholdLimit);
    constant("MISSION_COST", missionCost);
    constant("COURAGE_REWARD_AD_REWARD", courageRewardedAdRewardCount);
    maxCounts = Data::OrderedMap<int, int>();
    if (auto item = GetItemByName("GAME_CONFIGS", "MAX_UNITS_COUNTS"); item && item->data) {
        const Json* list = Utils::GetObject(*item->data, {"data", "C", "uc"});
        if (list && list->is_array()) {
            for (const Json& element : *list) {
                if (!element.is_object() || element.empty()) continue;
                const int unit = Utils::ParseStringToInt(element.begin().key());
                // A repeated unit is only logged here and the loop goes on, whereas BuildAppConfig
                // rejects the whole configuration for it.
                if (!maxCounts.Add(unit, Utils::ToInt(element.begin().value(), 0)))
                    engine::Log::Error("MAX_UNITS_COUNTS names unit " + std::to_string(unit) + " twice");
            }
        }
    }
    constant("MISSIONS_COUNT", missionsCount);
}

// Finds an item by name, as a copy. After a run-time load there are no raw items, so entries of
// "GAME_CONFIGS" are rebuilt from the asset in the JSON shape of the import, which lets
// InitGameConfigs read both sources by the same paths. Such a rebuilt item carries only its data;
// its id stays 0 and its name empty.
std::optional<Data::ItemData> Items::GetItemByName(const std::string& groupName, const std::string& itemName) const {
    if (groupName == "GAME_CONFIGS" && _fromAsset) {
        if (itemName == "MAX_UNITS_COUNTS") {
            Json list = Json::array();
            for (const auto& entry : _config->maxUnitCounts) {
                Json element = Json::object();
                // Each entry becomes a one-key object with the unit id as text: item 5 with count
                // 3 gives {"5": 3} in the "uc" list.
                element[std::to_string(entry.item)] = entry.count;
                list.push_back(std::move(element));
            }
            Json object = Json::object();
            object["data"]["C"]["uc"] = std::move(list);
            Data::ItemData item;
            item.data = std::make_shared<const Json>(std::move(object));
            return item;
        }
        std::optional<Data::ItemData> result;
        // The search does not stop at a match, so the last of several equal keys is returned; the
        // raw items further down give the first match.
        for (const auto& pair : _config->gameConfigValues.dictionary) {
            if (pair.key != itemName) continue;
            Json object = Json::object();
            object["data"]["C"]["v"] = static_cast<double>(pair.value);
            Data::ItemData item;
            item.data = std::make_shared<const Json>(std::move(object));
            result = std::move(item);
        }
        return result;
    }
    for (const Data::ItemData* item : GetItemsByGroup(groupName))
        if (item->name == itemName) return *item;
    return std::nullopt;
}

// Scans all raw items and keeps their import order, without descending into subgroups. The
// pointers lead into _items and stay valid only until that vector is changed, as Init does. After
// a run-time load the result is empty, because only the import fills _items.
std::vector<const Data::ItemData*> Items::GetItemsByGroup(const std::string& groupName) const {
    std::vector<const Data::ItemData*> result;
    for (const auto& item : _items)
        if (item.parentGroup == groupName) result.push_back(&item);
    return result;
}

// Import.

bool Items::LoadConfigs(const std::string& text, std::string* error) {
    // Records read during the import look up this store (units find their
    // gained resources here).
    instance = this;
    Init();
    _currentGroup.clear();
    _currentItem.clear();
    try {
        Json parsed;
        try {
            parsed = Json::parse(text);
        } catch (const Json::parse_error& e) {
            throw Data::ConfigError(std::string("the configuration JSON does not parse: ") + e.what());
        }
        _configJson = std::make_shared<const Json>(std::move(parsed));
        // Has to come first: it fills _items and _groupsDictionary, from which the typed walks
        // below read. Resource records follow at once, so they are already in place when later
        // records look them up.
        PopulateAllItems();
        PopulateAllResourceItems();
        PopulateAllBoosterPackItems();
        PopulateAllSceneItems();
        PopulateAllLevelItems();
        PopulateAllMissionItems();
        PopulateAllTutorialItems();
        PopulateAllMarketItems();
        PopulateAllDailyRewards();
        PopulateAllLocalNotifications();
        PopulateAllDialogues();
        PopulateAllBossItems();
        PopulateAllLocationItems();
        PopulateAllProjectileItems();
        PopulateAllShopItems();
        PopulateAllCrateItems();
        PopulateAllOtherGamesItems();
        PopulateAllAchievementItems();
    } catch (const std::exception& e) {
        std::string message = e.what();
        // The two names tell where the import stood, giving for example: group "MISSIONS", item
        // "A": followed by the reason. A parse failure happens before any group is entered, so its
        // message has no such prefix. The lists filled up to the failure stay in the store, so its
        // content must not be used after false.
        if (!_currentGroup.empty()) {
            message = "group \"" + _currentGroup + "\"" +
                      (_currentItem.empty() ? std::string() : ", item \"" + _currentItem + "\"") + ": " + message;
        }
        engine::Log::Error("Configuration import stopped: " + message);
        if (error) *error = message;
        return false;
    }
    return true;
}

void Items::PopulateAllItems() {
    const Json* groups = Utils::GetObject(*_configJson, {"groups"});
    if (!groups || !groups->is_array() || groups->empty())
        throw Data::ConfigError("the configuration JSON has no \"groups\" array");
    // Only the first element of "groups" is walked; every other group must be reached through the
    // subgroups of "ROOT".
    const Json& top = (*groups)[0];
    if (!top.is_object() || !top.contains("ROOT")) throw Data::ConfigError("the first group is not \"ROOT\"");
    _TraverseReccursivelyThroughGroupForPopulateItems(top, "ROOT");
    _currentGroup.clear();
    _currentItem.clear();
}

// Walks the tree depth first: a group's own items are stored before those of its subgroups. Items
// go into one flat list with the name of their group, and the dictionary keeps the names of the
// direct children, which _PopulateTyped later follows.
void Items::_TraverseReccursivelyThroughGroupForPopulateItems(const Json& object, const std::string& groupName) {
    auto groupIt = object.find(groupName);
    if (groupIt == object.end()) return;
    const Json& group = *groupIt;
    _currentGroup = groupName;
    _currentItem.clear();
    // Creates the entry even for a group without children, since _PopulateTyped treats an absent
    // entry as a missing group. The reference survives the recursion because inserting into a
    // std::map does not move its other elements.
    auto& children = _groupsDictionary[groupName];
    const Json* items = Utils::GetObject(group, {"items"});
    const Json* subgroups = Utils::GetObject(group, {"subgroups"});
    if (!items || !items->is_array()) throw Data::ConfigError("the group has no \"items\" array");
    if (!subgroups || !subgroups->is_array()) throw Data::ConfigError("the group has no \"subgroups\" array");
    for (const Json& element : *items) {
        // Set before the checks, so that an error about a missing id or data can name the item.
        _currentItem = element.is_object() ? Utils::GetString(element, {"name"}, "") : "";
        if (!element.is_object()) throw Data::ConfigError("an item is not an object");
        if (!element.contains("id") || !element["id"].is_number())
            throw Data::ConfigError("the item has no number \"id\"");
        if (!element.contains("data") || !element["data"].is_object())
            throw Data::ConfigError("the item has no \"data\" object");
        Data::ItemData item;
        item.id = Utils::GetInt(element, {"id"}, 0);
        item.parentGroup = groupName;
        item.SetData(element);
        _items.push_back(std::move(item));
    }
    _currentItem.clear();
    for (const Json& element : *subgroups) {
        if (!element.is_object() || element.empty()) throw Data::ConfigError("a subgroup is not a one-key object");
        const std::string child = element.begin().key();
        children.push_back(child);
        _TraverseReccursivelyThroughGroupForPopulateItems(element, child);
        // The recursive call left the child's name here; restoring it makes an error in the next
        // subgroup element name the right parent.
        _currentGroup = groupName;
    }
}

// Turns the raw items of a group, then those of its subgroups, into records appended to one list.
// The records are in depth-first order, which matters for lists that are looked up by position.
// Only the outermost call leaves path null; the nested calls share its vector.
template <class Record>
void Items::_PopulateTyped(const std::string& groupName, std::vector<Record>& list, bool copyName,
                           std::vector<std::string>* path) {
    _currentGroup = groupName;
    auto childrenIt = _groupsDictionary.find(groupName);
    if (childrenIt == _groupsDictionary.end()) throw Data::ConfigError("the group is missing");
    // Groups are found by name, so a child named like one of its parents would
    // loop for ever.
    std::vector<std::string> root;
    if (!path) path = &root;
    // path holds the groups between the starting one and this one. With A containing B and B
    // containing A, the third call finds A in {A, B} and throws. Because the name is removed at
    // the end, one group may still appear under two different parents.
    if (std::find(path->begin(), path->end(), groupName) != path->end())
        throw Data::ConfigError("the group contains itself");
    path->push_back(groupName);
    for (const Data::ItemData* raw : GetItemsByGroup(groupName)) {
        _currentItem = raw->name;
        Record record;
        // The name is copied only for record types that have such a field, and only on request. It
        // is set before SetData, so SetData can already read it.
        if constexpr (requires { record.name; })
            if (copyName) record.name = raw->name;
        record.SetData(*raw->data);
        list.push_back(std::move(record));
    }
    _currentItem.clear();
    const std::vector<std::string> children = childrenIt->second;
    for (const std::string& child : children) _PopulateTyped(child, list, copyName, path);
    path->pop_back();
}

void Items::PopulateAllResourceItems() { _PopulateTyped("RESOURCE_ITEMS", _config->resourceItems); }

void Items::PopulateAllBoosterPackItems() {
    _PopulateTyped("BOOSTER_PACKS", _config->boosterPackItems);
    _PopulateTyped("BOOSTER_2X_ATTACK_LEVELS", _config->booster2xAttackLevelItems);
    _PopulateTyped("BOOSTER_2X_PRODUCTION_LEVELS", _config->booster2xProductionLevelItems);
    _PopulateTyped("BOOSTER_SHIELD_LEVELS", _config->boosterShieldLevelItems);
}

void Items::PopulateAllSceneItems() { _PopulateTyped("SCENE_ITEMS", _config->sceneItems); }

void Items::PopulateAllLevelItems() {
    _PopulateTyped("PLAYER_LEVEL", _config->playerLevelItems);
    _PopulateTyped("UNIT_LEVEL", _config->unitLevelItems);
    _PopulateTyped("BOSS_LEVEL", _config->bossLevelItems);
}

// The only walk that asks for the item name to be copied into the record.
void Items::PopulateAllMissionItems() { _PopulateTyped("MISSIONS", _config->missionsItems, true); }
void Items::PopulateAllTutorialItems() { _PopulateTyped("TUTORIALS", _config->tutorialItems); }
void Items::PopulateAllMarketItems() { _PopulateTyped("MARKET", _config->marketItems); }
void Items::PopulateAllDailyRewards() { _PopulateTyped("DAILY_REWARDS", _config->dailyRewardItems); }
void Items::PopulateAllLocalNotifications() { _PopulateTyped("LOCAL_NOTIFICATION", _config->localNotificationItems); }
void Items::PopulateAllDialogues() { _PopulateTyped("DIALOGUES", _config->dialogueItems); }
void Items::PopulateAllBossItems() { _PopulateTyped("BOSSES", _config->bossItems); }
void Items::PopulateAllLocationItems() { _PopulateTyped("LOCATIONS", _config->locationItems); }
void Items::PopulateAllProjectileItems() { _PopulateTyped("PROJECTILES", _config->projectileItems); }
void Items::PopulateAllShopItems() { _PopulateTyped("SHOP", _config->shopItems); }
void Items::PopulateAllCrateItems() { _PopulateTyped("CRATES", _config->crateItems); }
void Items::PopulateAllOtherGamesItems() { _PopulateTyped("OTHER_GAMES", _config->otherGamesItems); }
void Items::PopulateAllAchievementItems() { _PopulateTyped("ACHIEVEMENTS", _config->achievementItems); }

// Works on a copy of the imported configuration, so the store itself stays unchanged, and adds the
// constants from the raw items. It therefore needs a successful import first; after a run-time
// load the group dictionary is empty and the result is null.
std::shared_ptr<AppConfig> Items::BuildAppConfig(std::string* error) const {
    // Logs the reason, passes it on when error is given, and returns null. Each message starts
    // with its own punctuation, because it is joined directly to the group name.
    auto fail = [&](const std::string& message) -> std::shared_ptr<AppConfig> {
        engine::Log::Error("Configuration import stopped: group \"GAME_CONFIGS\"" + message);
        if (error) *error = "group \"GAME_CONFIGS\"" + message;
        return nullptr;
    };
    if (!_groupsDictionary.contains("GAME_CONFIGS")) return fail(": the group is missing");
    auto asset = std::make_shared<AppConfig>(*_config);
    asset->gameConfigValues = {};
    asset->maxUnitCounts.clear();
    for (const Data::ItemData* item : GetItemsByGroup("GAME_CONFIGS")) {
        if (item->name == "MAX_UNITS_COUNTS") {
            const Json* list = Utils::GetObject(*item->data, {"data", "C", "uc"});
            if (!list || !list->is_array()) return fail(", item \"MAX_UNITS_COUNTS\": no \"uc\" list");
            // Used only to detect a repeated unit; the asset itself stores the counts as a plain
            // list in the order of the JSON.
            Data::OrderedMap<int, int> seen;
            for (const Json& element : *list) {
                int unit = 0;
                if (!element.is_object() || element.empty() || !Utils::TryParseInt(element.begin().key(), unit) ||
                    !element.begin().value().is_number())
                    return fail(", item \"MAX_UNITS_COUNTS\": an entry is not a unit id and a count");
                const int count = Utils::ToInt(element.begin().value(), 0);
                if (!seen.Add(unit, count))
                    return fail(", item \"MAX_UNITS_COUNTS\": unit " + std::to_string(unit) + " is repeated");
                asset->maxUnitCounts.push_back({unit, count});
            }
            // This item has a "uc" list in place of a single "v" number, so it must skip the check
            // below.
            continue;
        }
        const Json* value = Utils::GetObject(*item->data, {"data", "C", "v"});
        if (!value || !value->is_number()) return fail(", item \"" + item->name + "\": no number at \"C\" \"v\"");
        asset->gameConfigValues.Add(item->name, Utils::ToFloat(*value, 0.f));
    }
    return asset;
}

// Mission files.

std::string Items::MissionFileName(int mission) {
    return std::string("missions/mission_") + (mission < 10 ? "0" : "") + std::to_string(mission) + ".txt";
}

// Calls done before returning, so the reply arrives while _RequestNextFile is still in its loop.
Items::FileRequest Items::DefaultFileRequest() {
    return [](const std::string& relativePath, const FileDone& done) {
        done(engine::io::ReadText(engine::io::Join(engine::io::StreamingAssetsPath(), relativePath)));
    };
}

Items::FileRequest Items::WebFileRequest(engine::net::HttpClient& client) {
    return [&client](const std::string& relativePath, FileDone done) {
        auto request = engine::net::WebRequest::Get(engine::io::Join(engine::io::StreamingAssetsPath(), relativePath));
        // A failed request is passed on as no text, so the loader handles it like a file that is
        // missing on disk.
        request->Send(client, [done = std::move(done)](engine::net::WebRequest& finished) {
            if (finished.IsError()) {
                done(std::nullopt);
            } else {
                done(finished.Text());
            }
        });
    };
}

void Items::SetFileRequest(FileRequest request) { _fileRequest = std::move(request); }

// Starts a new pass with empty results. The constants must have been read before, since
// missionsCount sets how many files are asked for.
void Items::LoadMissionConfigs() {
    _missionConfig.reset();
    _missionConfigItems.clear();
    _load = std::make_shared<_MissionLoad>();
    _RequestNextFile();
}

// False before the first pass. With missionsCount 2 the steps are -1, 0, 1 and 2, so loading is
// complete once next is 3. Missing and refused files count as answered too.
bool Items::MissionConfigsLoaded() const { return _load && !_load->pending && _load->next > missionsCount; }

// Drives the pass one file at a time. When a request finishes at once, the loop moves on by itself
// and the call stack does not grow with the number of files. When it finishes later, pending ends
// the loop and the reply calls this method again.
void Items::_RequestNextFile() {
    const std::shared_ptr<_MissionLoad> load = _load;
    if (!load || !_fileRequest) return;
    load->inLoop = true;
    // A request may finish at once (a plain file read) or on a later frame (a
    // web request); either way the next file is asked for only after it.
    while (!load->pending && load->next <= missionsCount) {
        const int step = load->next;
        // Set before the request is made, because the reply may run inside that call and must find
        // it true.
        load->pending = true;
        std::weak_ptr<_MissionLoad> weak = load;
        _fileRequest(step < 0 ? std::string("missionconfig.txt") : MissionFileName(step),
                     [this, weak, step](const std::optional<std::string>& text) {
                         auto current = weak.lock();
                         // The weak pointer is tested before this is used, since the store may be
                         // gone. The step and pending tests ignore a second reply for a file that
                         // has already been answered.
                         if (!current || current->next != step || !current->pending) return;
                         _StoreFile(step, text);
                         // Advanced only after the text is stored, so MissionConfigsLoaded cannot
                         // report the end before the last file is in place.
                         current->next = step + 1;
                         current->pending = false;
                         if (current->next > missionsCount) _ReportMissingFiles(*current);
                         if (!current->inLoop) _RequestNextFile();
                     });
    }
    load->inLoop = false;
}

namespace {
std::string FileName(int step) { return step < 0 ? std::string("missionconfig.txt") : Items::MissionFileName(step); }
}  // namespace

// Files one reply: step -1 is kept as whole text, the others are parsed into the slot of their
// mission number.
void Items::_StoreFile(int step, const std::optional<std::string>& text) {
    if (!text && _load) _load->missing.push_back(FileName(step));
    if (step < 0) {
        _missionConfig = text;
        return;
    }
    // Records stay at their mission number; a missing or refused file leaves its slot empty.
    const auto index = static_cast<std::size_t>(step);
    // Grown before the test for missing text, so an unreadable file still gets its empty slot and
    // index and mission number stay equal.
    if (_missionConfigItems.size() <= index) _missionConfigItems.resize(index + 1);
    if (!text) return;
    // The text is checked before it is parsed, and a refused file is reported here at once. It is
    // not added to the missing list, which holds unreadable files only.
    if (const std::string problem = Data::MissionConfigData::Problem(*text); !problem.empty()) {
        engine::Log::Warning("Mission file \"" + FileName(step) + "\" is refused: " + problem + "; mission " +
                             std::to_string(step) + " plays the stage's own trench layout");
        return;
    }
    Data::MissionConfigData record;
    record.SetData(*text);
    _missionConfigItems[index] = std::move(record);
}

// Gathers the unreadable files of a pass into one warning that names at most ten: with 12 missing,
// ten names are followed by "and 2 more".
void Items::_ReportMissingFiles(_MissionLoad& load) {
    if (load.missing.empty()) return;
    constexpr std::size_t kNamed = 10;
    std::string names;
    for (std::size_t i = 0; i < load.missing.size() && i < kNamed; ++i)
        names += (i ? ", \"" : "\"") + load.missing[i] + "\"";
    if (load.missing.size() > kNamed) names += " and " + std::to_string(load.missing.size() - kNamed) + " more";
    const bool one = load.missing.size() == 1;
    engine::Log::Warning(
        (one ? "Mission file " : "Mission files ") + names +
        (one ? " is missing or unreadable; its mission plays" : " are missing or unreadable; their missions play") +
        " the stage's own trench layout");
    load.missing.clear();
}
