// The cloud progress document: written by GetUserData, applied by SetUserData.
// A document comes from outside (another device, the cloud record), so it is
// checked whole before anything is written: only the fields and names the
// writer produces, integers in range, texts of bounded length.
#include <algorithm>
#include <cstdint>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/Settings.h"
#include "game/storage/LocalStore.h"

namespace {

using Json = nlohmann::ordered_json;

// The locations whose win fields are exported, checked and imported. LocalStore.cpp has the same
// list for loading and resetting, and the two must change together.
constexpr int kLocations[] = {445, 448, 449};
// The numeric limits here all fit in an int, so a number that passed the check is not swapped for
// the default by IntAt.
constexpr std::int64_t kMaxAmount = 1'000'000'000;  // experience, currencies, booster counts
constexpr std::int64_t kMaxLevel = 10'000;
constexpr std::int64_t kMaxMission = 100'000;
// Counted in bytes, not letters: in UTF-8 a name made of two-byte letters can have 32 of them.
constexpr size_t kMaxNameBytes = 64;
constexpr size_t kMaxDateBytes = 64;
// Room for 64 ids of three digits, as 192 digits and 63 commas make 255 bytes.
constexpr size_t kMaxDeckBytes = 256;
// These names have no branch of their own in _ValidateUserData; its last branch checks them as
// integers 0 or 1.
constexpr const char* kFlags[] = {"popupads_removed", "dday_unlocked", "somme_unlocked", "preregister_done"};
constexpr const char* kSocialFlags[] = {"facebook_subscribed", "youtube_subscribed", "instagram_subscribed"};

std::string Key(std::string_view prefix, int id) { return std::string(prefix) + std::to_string(id); }

// Gives `def` when the member is absent, is not an integer or does not fit in an int. The JSON
// library counts neither true nor "5" nor 5.0 as an integer, so all three give the default.
int IntAt(const Json& object, const std::string& key, int def) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer()) return def;
    // The library's parser stores non-negative integers as unsigned. They are compared as such,
    // because 18446744073709551615 taken as a signed 64-bit value would become -1 and pass the
    // range test below.
    if (it->is_number_unsigned()) return it->get<std::uint64_t>() <= std::uint64_t(INT32_MAX) ? it->get<int>() : def;
    const std::int64_t v = it->get<std::int64_t>();
    return v >= INT32_MIN && v <= INT32_MAX ? int(v) : def;
}

// Only the integer 1 counts as set: 0, 2, true and a missing member all read as not set.
bool FlagAt(const Json& object, const std::string& key) { return IntAt(object, key, 0) == 1; }

// A name from a document, fit for a log line.
std::string Printable(const std::string& name) {
    std::string out;
    // The cast matters where char is signed: the bytes of non-ASCII letters are negative there,
    // would fall below 0x20 and come out as question marks.
    for (const char ch : name.substr(0, 40)) out += static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f ? '?' : ch;
    return out;
}

// Collects the first reason a document is refused and the names it drops.
class Checker {
public:
    explicit Checker(std::vector<std::string>& dropped) : dropped_(dropped) {}
    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }

    void Fail(const std::string& what) {
        // Later failures are ignored, so the log names the first problem found. An empty text
        // means no failure, so `what` must not be empty.
        if (error_.empty()) error_ = what;
    }
    // An object; the keys outside `allowed` are names of another version
    // (a field added later, an id since removed) and are taken out.
    bool Object(Json& value, const std::string& where, const std::set<std::string>& allowed) {
        if (!value.is_object()) {
            Fail(where + " is not an object");
            return false;
        }
        // Erasing a member invalidates iterators into the object, so the names are gathered first
        // and removed after the loop.
        std::vector<std::string> unknown;
        for (const auto& [key, v] : value.items())
            if (!allowed.count(key)) unknown.push_back(key);
        for (const std::string& key : unknown) {
            dropped_.push_back(where + "." + Printable(key));
            value.erase(key);
        }
        return true;
    }
    void Int(const Json& value, const std::string& where, std::int64_t min, std::int64_t max) {
        if (!value.is_number_integer()) return Fail(where + " is not an integer");
        // An unsigned value is compared with `max` only. That is enough while callers pass a `min`
        // of 0 or -1; a positive `min` would need its own test here. With the limits -1 and
        // 1000000000, both -2 and 2000000000 are out of range.
        if (value.is_number_unsigned() ? value.get<std::uint64_t>() > std::uint64_t(max)
                                       : (value.get<std::int64_t>() < min || value.get<std::int64_t>() > max))
            Fail(where + " is out of range");
    }
    // A wrong type is recorded, not thrown, so a caller that goes on to read the text has to test
    // the type itself.
    void Text(const Json& value, const std::string& where, size_t maxBytes) {
        if (!value.is_string()) return Fail(where + " is not a text");
        if (value.get_ref<const std::string&>().size() > maxBytes) Fail(where + " is too long");
    }
    // Every member an integer in range (the keys were checked by Object).
    void Ints(const Json& object, const std::string& where, std::int64_t min, std::int64_t max) {
        for (const auto& [key, v] : object.items()) Int(v, where + "." + key, min, max);
    }

private:
    std::string error_;
    // Owned by the caller, which still needs the names for its log line after the checker is gone.
    std::vector<std::string>& dropped_;
};

}  // namespace

// ---- writer ----

Json LocalStore::GetAllTutorialTooltipData() const {
    // Only played tooltips appear; a name that is absent means not played.
    Json data = Json::object();
    for (const std::string& key : tutorialToolTipKeys)
        if (IsTutorialTooltipPlayed(key)) data[key] = 1;
    return data;
}

Json LocalStore::GetDailyRewardsData() const {
    Json data = Json::object();
    for (int id : catalog_->GetAllDailyRewardIds()) {
        const std::string key = Key("daily_reward_", id);
        // Each reward id gets a member, with an empty text where its key holds no text.
        data[key] = settings_->TypeOf(key) == engine::SettingType::String ? settings_->GetString(key) : std::string();
    }
    return data;
}

// Not const, because GetBossLevel stores level 1 for a boss without a level. The truck, troop and
// booster sections fill missing levels in the same way, so building the document can write
// settings.
Json LocalStore::GetAllBossData() {
    Json data = Json::object();
    for (int id : _MarketMapItems(StoreCatalog::kBossesList)) data[Key("boss_level_", id)] = GetBossLevel(id);
    return data;
}

Json LocalStore::GetAllTruckData() {
    Json levels = Json::object();
    for (int id : _MarketItems(StoreCatalog::kTrucksList)) levels[Key("item_level_", id)] = GetItemLevel(id);
    Json data = Json::object();
    data["selected"] = GetSelectedTruck();
    data["levels"] = std::move(levels);
    return data;
}

Json LocalStore::GetAllTroopsData() {
    Json hired = Json::object();
    Json levels = Json::object();
    const std::vector<int> units = _PlayerUnits();
    // The names are bare ids such as "297"; the validator and SetAllTroopsData build the same
    // ones. Units without a hire cost are written as 1, since IsTroopHired reports them as hired.
    for (int id : units) hired[std::to_string(id)] = IsTroopHired(id) ? 1 : 0;
    for (int id : units) levels[Key("item_level_", id)] = GetItemLevel(id);
    Json data = Json::object();
    data["hired_data"] = std::move(hired);
    data["levels"] = std::move(levels);
    // The stored text goes out unfiltered; GetDeck sorts out ids the catalog lacks when the deck
    // is read.
    data["deck"] = GetDataString("troops", "");
    return data;
}

Json LocalStore::GetBoostersData() {
    Json data = Json::object();
    for (int id : _MarketMapItems(StoreCatalog::kBoostersList)) {
        data[Key("booster_", id)] = GetBoosterCount(id);
        data[Key("booster_level_", id)] = GetBoosterLevel(id);
    }
    return data;
}

Json LocalStore::GetMapUnlocksData() const {
    Json data = Json::object();
    for (int page : _MapPages()) data[Key("map_unlocked_", page)] = IsMapUnlocked(page) ? 1 : 0;
    return data;
}

// The list's ids only lead to shop records; the page number is the record's own id, read as an
// integer. A list entry without a record is skipped.
std::vector<int> LocalStore::_MapPages() const {
    std::vector<int> pages;
    for (int shopId : _MarketItems(StoreCatalog::kMapPagesList)) {
        const auto shop = catalog_->GetShopItem(shopId);
        if (shop) pages.push_back(_ParseInt(shop->id));
    }
    return pages;
}

// Name, experience, currencies and the unlock flags come from the members, so LoadUserData must
// have run before. A field added here must also be named in _ValidateUserData, or the import drops
// it as unknown.
Json LocalStore::GetUserData() {
    Json doc = Json::object();
    doc["tutorial_tooltips"] = GetAllTutorialTooltipData();
    doc["nickname"] = nickname_;
    doc["xp"] = xp_;
    doc["fuel_count"] = fuelCount_;
    const std::string fuelStart = GetDataString("fuel_production_start_time", "");
    // Left out when the clock was never started; an import without this field leaves the receiving
    // device's clock alone.
    if (!fuelStart.empty()) doc["fuel_production_start_time"] = fuelStart;
    doc["cash_count"] = cashCount_;
    doc["coin_count"] = coinCount_;
    // Written as true or false, unlike the flags further down, and the validator insists on a
    // boolean for this name.
    doc["is_skincolors_unlocked"] = isSkinColorsUnlocked;
    doc["daily_rewards"] = GetDailyRewardsData();
    for (int id : kLocations) {
        const auto location = catalog_->GetLocationItem(id);
        if (location && !location->storeField.empty())
            doc[location->storeField] = GetDataInt(location->storeField, location->startMisison - 1);
    }
    doc["boss_wins"] = GetAllBossData();
    doc["truck"] = GetAllTruckData();
    doc["troops_data"] = GetAllTroopsData();
    doc["boosters"] = GetBoostersData();
    doc["map_unlocks"] = GetMapUnlocksData();
    doc["popupads_removed"] = popAdsRemoved ? 1 : 0;
    doc["dday_unlocked"] = isDDayUnlocked ? 1 : 0;
    doc["somme_unlocked"] = isSommeUnlocked ? 1 : 0;
    doc["preregister_done"] = isPreregisterDone ? 1 : 0;
    // Reduced to 0 or 1, because the validator would refuse the whole document over any other
    // number.
    for (const char* key : kSocialFlags) doc[key] = GetDataInt(key, 0) == 1 ? 1 : 0;
    return doc;
}

// ---- reader ----

std::optional<std::string> LocalStore::_ValidateUserData(Json& doc, std::vector<std::string>& dropped) const {
    // First the allowed top-level names are put together, then each field is checked by the rule
    // for its name. The settings are not written; only `doc` changes, by losing its unknown names.
    Checker check(dropped);
    auto names = [](std::string_view prefix, const std::vector<int>& ids) {
        std::set<std::string> out;
        for (int id : ids) out.insert(Key(prefix, id));
        return out;
    };
    // A name added here needs a branch in the loop below too. Without one it falls to the last
    // branch and passes only as an integer 0 or 1.
    std::set<std::string> top = {"tutorial_tooltips",
                                 "nickname",
                                 "xp",
                                 "fuel_count",
                                 "fuel_production_start_time",
                                 "cash_count",
                                 "coin_count",
                                 "is_skincolors_unlocked",
                                 "daily_rewards",
                                 "boss_wins",
                                 "truck",
                                 "troops_data",
                                 "boosters",
                                 "map_unlocks"};
    for (const char* key : kFlags) top.insert(key);
    for (const char* key : kSocialFlags) top.insert(key);
    std::set<std::string> locationFields;
    for (int id : kLocations) {
        const auto location = catalog_->GetLocationItem(id);
        // A location field with the same name as a fixed field is left to that field's rule.
        if (location && !location->storeField.empty() && !top.count(location->storeField))
            locationFields.insert(location->storeField);
    }
    top.insert(locationFields.begin(), locationFields.end());
    if (!check.Object(doc, "the document", top)) return check.Error();

    // The branches remove names inside `value` but not from `doc` itself, so this iteration stays
    // valid.
    for (auto& [key, value] : doc.items()) {
        if (check.Failed()) break;
        if (key == "tutorial_tooltips") {
            if (check.Object(value, key, {tutorialToolTipKeys.begin(), tutorialToolTipKeys.end()}))
                check.Ints(value, key, 0, 1);
        } else if (key == "nickname") {
            check.Text(value, key, kMaxNameBytes);
            // Text has only recorded a wrong type by now, and get_ref throws on a value that is
            // not a string.
            if (value.is_string())
                for (const char ch : value.get_ref<const std::string&>())
                    if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) {
                        check.Fail("nickname holds a control character");
                        break;
                    }
        } else if (key == "xp" || key == "fuel_count" || key == "cash_count" || key == "coin_count") {
            // -1 is let through because it marks an amount that is not loaded yet.
            check.Int(value, key, -1, kMaxAmount);
        } else if (key == "fuel_production_start_time") {
            check.Text(value, key, kMaxDateBytes);
        } else if (key == "is_skincolors_unlocked") {
            if (!value.is_boolean()) check.Fail(key + " is not true or false");
        } else if (key == "daily_rewards") {
            // Only type and length count here. Whether a text is a date is settled in
            // SetDailyRewardsFromData, so one unreadable date does not refuse the document.
            if (check.Object(value, key, names("daily_reward_", catalog_->GetAllDailyRewardIds())))
                for (const auto& [k, v] : value.items()) check.Text(v, key + "." + k, kMaxDateBytes);
        } else if (locationFields.count(key)) {
            check.Int(value, key, -1, kMaxMission);
        } else if (key == "boss_wins") {
            if (check.Object(value, key, names("boss_level_", _MarketMapItems(StoreCatalog::kBossesList))))
                check.Ints(value, key, 0, kMaxLevel);
        } else if (key == "truck") {
            // Not read: only its shape is checked.
            if (check.Object(value, key, {"selected", "levels"})) {
                if (value.contains("selected")) check.Int(value["selected"], "truck.selected", -1, INT32_MAX);
                if (value.contains("levels") &&
                    check.Object(value["levels"], "truck.levels",
                                 names("item_level_", _MarketItems(StoreCatalog::kTrucksList))))
                    check.Ints(value["levels"], "truck.levels", 0, kMaxLevel);
            }
        } else if (key == "troops_data") {
            if (check.Object(value, key, {"hired_data", "levels", "deck"})) {
                const std::vector<int> units = _PlayerUnits();
                if (value.contains("hired_data") &&
                    check.Object(value["hired_data"], "troops_data.hired_data", names("", units)))
                    check.Ints(value["hired_data"], "troops_data.hired_data", 0, 1);
                if (value.contains("levels") &&
                    check.Object(value["levels"], "troops_data.levels", names("item_level_", units)))
                    check.Ints(value["levels"], "troops_data.levels", 0, kMaxLevel);
                if (value.contains("deck")) check.Text(value["deck"], "troops_data.deck", kMaxDeckBytes);
            }
        } else if (key == "boosters") {
            const std::vector<int> boosters = _MarketMapItems(StoreCatalog::kBoostersList);
            std::set<std::string> allowed = names("booster_", boosters);
            allowed.merge(names("booster_level_", boosters));
            if (check.Object(value, key, allowed)) {
                // The longer prefix has to be tested, since "booster_level_649" begins with
                // "booster_" too. A value of 20000 passes as a count and is refused as a level.
                for (const auto& [k, v] : value.items())
                    check.Int(v, key + "." + k, 0, k.starts_with("booster_level_") ? kMaxLevel : kMaxAmount);
            }
        } else if (key == "map_unlocks") {
            if (check.Object(value, key, names("map_unlocked_", _MapPages()))) check.Ints(value, key, 0, 1);
        } else {
            check.Int(value, key, 0, 1);  // the flags
        }
    }
    if (check.Failed()) return check.Error();
    return std::nullopt;
}

// The names in `data` become settings keys as they are, so they must have passed
// _ValidateUserData. The boss, booster and map setters below depend on the same check. No change
// request is sent from here; SetUserData sends one at its end.
void LocalStore::SetDailyRewardsFromData(const Json& data) {
    for (const auto& [key, value] : data.items()) {
        if (!value.is_string()) continue;
        // Dates are kept in the one stored form; an unreadable one reads as never stored.
        const auto date = DateTime::Parse(value.get_ref<const std::string&>());
        SetData(key, date ? date->ToIso8601() : std::string());
    }
}

// The section setters take what SetUserData has checked; values of another
// type are skipped.
void LocalStore::SetAllBossData(const Json& data) {
    // Bosses that `data` does not name keep the level they have.
    for (const auto& [key, value] : data.items())
        if (value.is_number_integer()) SetData(key, IntAt(data, key, 0));
    _ChangeRequest();
}

void LocalStore::SetAllTroopsData(const Json& data) {
    const std::vector<int> units = _PlayerUnits();
    // Matched with kBoughtIds by position, so the order of the two must agree. A new bought unit
    // belongs in both and in _KeepPurchasedUnitsHired.
    const bool bought[] = {isPillboxUnlocked, isSpyGirlUnlocked, isCommandoUnlocked, isMortarInfantryUnlocked,
                           isBomberUnlocked};
    constexpr int kBoughtIds[] = {297, 348, 408, 410, 411};
    auto isBought = [&](int id) {
        for (size_t i = 0; i < std::size(kBoughtIds); ++i)
            if (kBoughtIds[i] == id && bought[i]) return true;
        return false;
    };
    if (const auto hired = data.find("hired_data"); hired != data.end() && hired->is_object()) {
        // Walks this device's units, not the document's, so a unit the document lacks loses its
        // hire unless it was bought here. In the same way a missing level becomes 0 below.
        for (int id : units) HireTroop(id, FlagAt(*hired, std::to_string(id)) || isBought(id));
    }
    if (const auto levels = data.find("levels"); levels != data.end() && levels->is_object()) {
        for (int id : units) SetItemLevel(id, IntAt(*levels, Key("item_level_", id), 0));
    }
    if (const auto deck = data.find("deck"); deck != data.end() && deck->is_string()) {
        // Has to come after the hires: HireTroop adds units to the deck, and this text replaces
        // what it put there.
        SetData("troops", deck->get<std::string>());
        _ChangeRequest();
    }
}

// Writes the keys directly, so the change request and the window refresh happen once and not for
// each booster.
void LocalStore::SetBoostersFromData(const Json& data) {
    for (const auto& [key, value] : data.items())
        if (value.is_number_integer()) SetData(key, IntAt(data, key, 0));
    _ChangeRequest();
    if (hooks.refreshBoosterPackItemsCount) hooks.refreshBoosterPackItemsCount();
}

void LocalStore::SetMapUnlocksFromData(const Json& data) {
    // Pages the document lacks stay as they are, while a page listed with 0 is locked again.
    for (const auto& [key, value] : data.items()) SetData(key, FlagAt(data, key) ? 1 : 0);
}

bool LocalStore::SetUserData(const Json& document) {
    // A document of a newer version may name fields or ids this one does not
    // know: those are left out and logged; a malformed one is refused whole.
    Json doc = document;
    // The check removes unknown names, which is why it is given the copy and not the caller's
    // document.
    std::vector<std::string> dropped;
    if (const auto error = _ValidateUserData(doc, dropped)) {
        engine::Log::Warning("SetUserData: document refused, nothing changed: " + *error);
        return false;
    }
    if (!dropped.empty()) {
        std::string names;
        // With 12 names dropped, the line shows the first ten and an ellipsis, while the count in
        // front still says 12.
        for (size_t i = 0; i < dropped.size() && i < 10; ++i) names += (i ? ", " : "") + dropped[i];
        if (dropped.size() > 10) names += ", ...";
        engine::Log::Warning("SetUserData: " + std::to_string(dropped.size()) + " unknown name(s) left out: " + names);
    }
    engine::Log::Info("SetUserData");
    engine::Log::Info(doc.dump());

    // The import is one commit: a quit half-way keeps the old progress whole.
    engine::Settings::Transaction import(*settings_);
    // A document without experience gives -1, which SetXp turns into 0.
    SetXp(IntAt(doc, "xp", -1));
    // No name in the document: the default name (below).
    const auto name = doc.find("nickname");
    SetNickname(name != doc.end() ? name->get<std::string>() : std::string());
    SetFuelCount(IntAt(doc, "fuel_count", 20));
    if (const auto start = doc.find("fuel_production_start_time"); start != doc.end()) {
        const std::string& text = start->get_ref<const std::string&>();
        if (!text.empty()) {
            // Kept in the one stored form; a text this device cannot read keeps the local clock.
            if (const auto date = DateTime::Parse(text)) SetData("fuel_production_start_time", date->ToIso8601());
            else engine::Log::Warning("SetUserData: unreadable fuel production start ignored");
        }
    }
    // Setter and field are passed as member pointers, so cash and coins go through the same steps.
    auto currency = [&](const char* key, int resourceId, void (LocalStore::*set)(int), int LocalStore::*field) {
        (this->*set)(IntAt(doc, key, -1));
        if (this->*field == -1) (this->*set)(_ResourceInitialCount(resourceId));
    };
    currency("cash_count", 272, &LocalStore::SetCashCount, &LocalStore::cashCount_);
    currency("coin_count", 148, &LocalStore::SetCoinCount, &LocalStore::coinCount_);
    isSkinColorsUnlocked = settings_->TypeOf("is_skincolors_unlocked") == engine::SettingType::Int
                               ? GetDataInt("is_skincolors_unlocked", 0) == 1
                               : catalog_->environment() == 1;
    if (const auto rewards = doc.find("daily_rewards"); rewards != doc.end()) {
        SetDailyRewardsFromData(*rewards);
    } else {
        // Without the section, each reward's collection time goes back to the earliest date.
        for (int id : catalog_->GetAllDailyRewardIds()) SetRewardCollected(id, DateTime::MinValue());
    }
    for (int id : kLocations) {
        const auto location = catalog_->GetLocationItem(id);
        if (!location) continue;
        // A missing field (or the -1 an older import stored) takes the first-start value.
        int wins = IntAt(doc, location->storeField, -1);
        if (wins == -1) wins = location->startMisison - 1;
        SetWins(location->locationType, wins);
    }
    // Boss, troop and map data keep this device's values when their section is absent. Boosters
    // differ: without a section their counts and levels drop to 0.
    if (const auto bosses = doc.find("boss_wins"); bosses != doc.end()) SetAllBossData(*bosses);
    if (const auto troops = doc.find("troops_data"); troops != doc.end()) SetAllTroopsData(*troops);
    if (const auto boosters = doc.find("boosters"); boosters != doc.end()) {
        SetBoostersFromData(*boosters);
    } else {
        for (int id : _MarketMapItems(StoreCatalog::kBoostersList)) {
            SetBoosterCount(id, 0);
            SetBoosterLevel(id, 0);
        }
    }
    if (const auto maps = doc.find("map_unlocks"); maps != doc.end()) SetMapUnlocksFromData(*maps);
    // A flag the document lacks reads as not set, so an import can also take these four back.
    // Member and key are both updated, because GetUserData exports the member and LoadUserData
    // reads the key.
    popAdsRemoved = FlagAt(doc, "popupads_removed");
    isDDayUnlocked = FlagAt(doc, "dday_unlocked");
    isSommeUnlocked = FlagAt(doc, "somme_unlocked");
    isPreregisterDone = FlagAt(doc, "preregister_done");
    SetData("popupads_removed", popAdsRemoved);
    SetData("dday_unlocked", isDDayUnlocked);
    SetData("somme_unlocked", isSommeUnlocked);
    SetData("preregister_done", isPreregisterDone);
    // These flags have no member; the key is their only copy.
    for (const char* key : kSocialFlags) SetData(key, FlagAt(doc, key));
    if (nickname_.empty()) SetNickname(defaultName);
    if (cashCount_ == -1) SetCashCount(_ResourceInitialCount(272));
    if (coinCount_ == -1) SetCoinCount(_ResourceInitialCount(148));
    // Fuel did not pass through the `currency` step, so a -1 that SetFuelCount let through gets
    // its initial count here.
    if (fuelCount_ == -1) SetFuelCount(_ResourceInitialCount(257));
    import.Commit();
    // Sent after the commit, when members and settings both hold the finished import.
    _ChangeRequest();
    return true;
}

// Keeps nothing on the device; while the apiPost hook is not set, the call has no effect.
void LocalStore::LinkWithGooglePlayGames(const std::string& gpgUserId) {
    Json body = Json::object();
    body["gpg_uid"] = gpgUserId;
    if (hooks.apiPost) hooks.apiPost("/user/link_gpg", body);
}
