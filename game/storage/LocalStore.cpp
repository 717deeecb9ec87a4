/*
 * Loads, changes and resets the player's progress, with the settings as the stored copy and
 * members as a cache of part of it. Setters that have a member update it before they call
 * _ChangeRequest, because the cloud document takes name, experience, currencies and several flags
 * from the members. LoadUserData has to fill those members first; it and ResetLocalStore raise
 * isLoadingUser, which mutes the save hook but not the events. Levels, hires and booster counts
 * have no member and are read from the settings under a key made of prefix and id.
 */
#include "game/storage/LocalStore.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/storage/Settings.h"

LocalStore* LocalStore::instance = nullptr;

namespace {

// Taken out of the unit list by _PlayerUnits and passed over by InitDeck, so it is not reset or
// exported as a unit and does not enter the first deck.
constexpr int kGasMask = 68;
constexpr int kDefaultTruck = 259;
constexpr int kDefaultLocation = 445;
constexpr int kLocations[] = {445, 448, 449};
constexpr int kCoins = 148;
constexpr int kFuel = 257;
constexpr int kCash = 272;
constexpr const char* kFuelStartKey = "fuel_production_start_time";

// Adds no separator, so the prefix brings its own underscore: "booster_" and 649 give
// "booster_649".
std::string Key(std::string_view prefix, int id) { return std::string(prefix) + std::to_string(id); }

}  // namespace

// Decimal integer with optional sign and surrounding spaces; anything else is
// logged and gives 0 (the configuration's parser rule).
int LocalStore::_ParseInt(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // std::from_chars accepts a minus sign but neither a plus sign nor leading spaces, so those
    // are stripped before the call.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: "12a" gives 12 without an error but stops before the end, while
    // 3000000000 is read to the end and reports an overflow. An empty text fails too.
    if (ec != std::errc() || end != text.data() + text.size()) {
        engine::Log::Error("Not an integer: \"" + std::string(text.substr(0, 32)) + "\"");
        return 0;
    }
    return value;
}

namespace {

std::string JoinIds(const std::vector<int>& ids) {
    std::string out;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(ids[i]);
    }
    return out;
}

bool Contains(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// Sets a flag for the length of a scope, so an exception cannot leave the
// store in loading mode.
struct LoadingScope {
    bool& flag;
    explicit LoadingScope(bool& f) : flag(f) { flag = true; }
    // Writes false, not the earlier value, so two scopes on the same flag must not be nested: the
    // inner one would end loading mode for the outer.
    ~LoadingScope() { flag = false; }
};

}  // namespace

LocalStore::LocalStore(engine::Settings& settings, const StoreCatalog& catalog)
    : markedTimer(settings), settings_(&settings), catalog_(&catalog) {
    instance = this;
}

LocalStore::~LocalStore() {
    // A store made later may have taken over the pointer, and its entry must survive the end of
    // this one.
    if (instance == this) instance = nullptr;
}

// ---- change request ----

void LocalStore::OnChangedUserData() {
    // Loading and resetting go through the ordinary setters; without this test they would ask for
    // saves of half-filled progress.
    if (isLoadingUser) return;
    if (hooks.saveGameProgress) hooks.saveGameProgress();
}

void LocalStore::_ChangeRequest() { OnChangedUserData(); }

// ---- generic access ----

void LocalStore::SetData(const std::string& key, const std::string& value) { settings_->SetString(key, value); }
void LocalStore::SetData(const std::string& key, int value) { settings_->SetInt(key, value); }
// Flags are stored as the integers 1 and 0, so GetDataInt and the Int type tests in LoadUserData
// work on them.
void LocalStore::SetData(const std::string& key, bool value) { settings_->SetInt(key, value ? 1 : 0); }

int LocalStore::GetDataInt(const std::string& key, int def) const {
    const std::int64_t v = settings_->GetInt(key, def);
    // The settings return 64 bits. Clamping keeps the sign and the nearest value: 5000000000
    // becomes 2147483647, where a plain cast would give an unrelated number.
    return int(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

std::string LocalStore::GetDataString(const std::string& key, const std::string& def) const {
    return settings_->GetString(key, def);
}

bool LocalStore::GetDataBool(const std::string& key, bool def) const {
    // -1 serves as the mark for a missing key, so a stored -1 gives the default as well. Of the
    // other values 1 is true and the rest, such as 2, are false.
    const int v = GetDataInt(key, -1);
    return v == -1 ? def : v == 1;
}

// ---- properties ----

void LocalStore::SetNickname(const std::string& value) {
    nickname_ = value;
    SetData("nickname", value);
    _ChangeRequest();
}

void LocalStore::SetSelectedLocation(int value) {
    selectedLocation_ = value;
    SetData("selected_location", value);
    _ChangeRequest();
}

// Sends no change request: the sound and music switches are not in the cloud document and belong
// to this device.
void LocalStore::SetIsSoundEffectsOn(bool value) {
    isSoundEffectsOn_ = value;
    SetData("is_sound_effects_on", value);
}

void LocalStore::SetIsMusicOn(bool value) {
    isMusicOn_ = value;
    SetData("is_music_on", value);
}

// The rank has no key of its own. It follows from the experience, and SetXp and LoadUserData work
// it out through the catalog.
void LocalStore::SetCurrentRank(int value) {
    currentRank_ = value;
    if (hooks.refreshUserProfile) hooks.refreshUserProfile();
}

void LocalStore::SetXp(int value) {
    xp_ = std::max(value, 0);
    SetData("xp", xp_);
    _ChangeRequest();
    // The rank is set before the event goes out, so a listener that reads currentRank() gets the
    // one that fits the new experience.
    SetCurrentRank(catalog_->GetPlayerRankFromXP(xp_));
    OnChangeXPCountEvent.Invoke();
}

// Shared by cash, coins and fuel. With 50 stored, a value of -10 is written as 0. With nothing
// stored, a -1 passes through into the field, where LoadUserData finds it and puts in the initial
// count. The field is set before the change request because GetUserData exports the field, not the
// key.
void LocalStore::_SetCurrency(const char* key, int value, int& field, engine::Event<>& changed) {
    if (value < 0 && GetDataInt(key, -1) != -1) value = 0;
    field = value;
    SetData(key, value);
    _ChangeRequest();
    changed.Invoke();
}

void LocalStore::SetCashCount(int value) { _SetCurrency("cash_count", value, cashCount_, OnChangeCashCountEvent); }
void LocalStore::SetCoinCount(int value) { _SetCurrency("coin_count", value, coinCount_, OnChangeCoinCountEvent); }
void LocalStore::SetFuelCount(int value) { _SetCurrency("fuel_count", value, fuelCount_, OnChangeFuelCountEvent); }

// ---- helpers over the catalog ----

int LocalStore::_ResourceInitialCount(int resourceId) const {
    const auto resource = catalog_->GetResourceItem(resourceId);
    // A resource the catalog does not know starts at 0.
    return resource ? resource->initialCount : 0;
}

std::vector<int> LocalStore::_MarketItems(int marketId) const { return catalog_->GetMarketItems(marketId); }
std::vector<int> LocalStore::_MarketMapItems(int marketId) const { return catalog_->GetMarketMapItems(marketId); }

std::vector<int> LocalStore::_PlayerUnits() const {
    std::vector<int> ids = _MarketItems(StoreCatalog::kUnitsList);
    std::erase(ids, kGasMask);
    return ids;
}

// ---- per-item values ----

int LocalStore::GetBoosterCount(int id) const { return GetDataInt(Key("booster_", id), 0); }

void LocalStore::SetBoosterCount(int id, int count) {
    SetData(Key("booster_", id), count);
    _ChangeRequest();
    if (hooks.refreshBoosterPackItemsCount) hooks.refreshBoosterPackItemsCount();
}

void LocalStore::AddBoosterCount(int id, int count) { SetBoosterCount(id, GetBoosterCount(id) + count); }

// Stops at 0, so using a booster the player does not have changes nothing in the count.
void LocalStore::UseBooster(int id) { SetBoosterCount(id, std::max(GetBoosterCount(id) - 1, 0)); }

// Not const, because a key that is missing or not an integer is filled with 0 on the first read.
// That write goes through the setter and sends a change request like any other. GetItemLevel and
// GetBossLevel work the same way.
int LocalStore::GetBoosterLevel(int id) {
    const std::string key = Key("booster_level_", id);
    if (settings_->TypeOf(key) != engine::SettingType::Int) {
        SetBoosterLevel(id, 0);
        return 0;
    }
    return GetDataInt(key, 0);
}

void LocalStore::SetBoosterLevel(int id, int level) {
    SetData(Key("booster_level_", id), level);
    _ChangeRequest();
}

void LocalStore::ResetAllBoosters() {
    for (int id : _MarketMapItems(StoreCatalog::kBoostersList)) {
        SetBoosterCount(id, 0);
        SetBoosterLevel(id, 0);
    }
}

int LocalStore::GetItemLevel(int id) {
    const std::string key = Key("item_level_", id);
    if (settings_->TypeOf(key) != engine::SettingType::Int) {
        SetItemLevel(id, 0);
        return 0;
    }
    return GetDataInt(key, 0);
}

void LocalStore::SetItemLevel(int id, int level) {
    SetData(Key("item_level_", id), level);
    _ChangeRequest();
}

int LocalStore::GetBossLevel(int id) {
    const std::string key = Key("boss_level_", id);
    if (settings_->TypeOf(key) != engine::SettingType::Int) {
        // Bosses begin at level 1, unlike boosters and items, and ResetAllBossData puts them back
        // to the same value.
        SetBossLevel(id, 1);
        return 1;
    }
    return GetDataInt(key, 1);
}

void LocalStore::SetBossLevel(int id, int level) {
    SetData(Key("boss_level_", id), level);
    _ChangeRequest();
}

void LocalStore::ResetAllBossData() {
    for (int id : _MarketMapItems(StoreCatalog::kBossesList)) SetBossLevel(id, 1);
}

void LocalStore::HireTroop(int id, bool hired) {
    // Has to be written before AddToDeck, which asks IsTroopHired and would refuse a unit whose
    // key still holds 0. The answer of AddToDeck is ignored: with a full deck the unit is hired
    // but stays out of it.
    SetData(Key("troop_hired_", id), hired);
    if (hired) AddToDeck(id);
    _ChangeRequest();
}

bool LocalStore::IsTroopHired(int id) const {
    const auto unit = catalog_->GetSceneItemById(id);
    // A unit without a hire cost counts as hired whatever its key holds, so HireTroop with false
    // does not make it unavailable.
    if (unit && unit->hireCostType <= 0) return true;
    return GetDataInt(Key("troop_hired_", id), 0) == 1;
}

void LocalStore::ResetAllTroopsData() {
    const std::vector<int> units = _PlayerUnits();
    for (int id : units) HireTroop(id, false);
    for (int id : units) SetItemLevel(id, 0);
    // HireTroop with false leaves the deck as it is, so the text is cleared here. ResetLocalStore
    // relies on that, as InitDeck fills only an empty deck.
    SetData("troops", std::string());
}

bool LocalStore::IsTutorialPlayed(int id) const { return GetDataInt(Key("tutorial_", id), 0) == 1; }
void LocalStore::MarkTutorialAsPlayed(int id) { SetData(Key("tutorial_", id), 1); }

bool LocalStore::IsTutorialTooltipPlayed(const std::string& id) const {
    return GetDataInt("tutorial_tooltip_" + id, 0) == 1;
}

void LocalStore::SetTutorialTooltipPlayed(const std::string& id) {
    SetData("tutorial_tooltip_" + id, 1);
    _ChangeRequest();
}

bool LocalStore::IsMapUnlocked(int page) const { return GetDataInt(Key("map_unlocked_", page), 0) == 1; }
void LocalStore::SetMapUnlocked(int page, bool unlocked) { SetData(Key("map_unlocked_", page), unlocked); }

void LocalStore::ResetAllMapUnlocks() {
    for (int page : _MapPages()) SetMapUnlocked(page, false);
}

int LocalStore::GetWins(int locationType) const {
    const auto location = catalog_->GetLocationItemFromLocationType(locationType);
    if (!location) return 0;
    // With nothing stored the result is one below the location's first mission: a first mission of
    // 1 gives 0, a first mission of 11 gives 10.
    return GetDataInt(location->storeField, location->startMisison - 1);
}

void LocalStore::SetWins(int locationType, int mission) {
    const auto location = catalog_->GetLocationItemFromLocationType(locationType);
    if (location) SetData(location->storeField, mission);
}

void LocalStore::SelectTruck(int id) {
    SetData("truck_id", id);
    _ChangeRequest();
}

int LocalStore::GetSelectedTruck() const {
    const int id = GetDataInt("truck_id", -1);
    // -1 covers both a key never written and the value ResetAllTruckData stores.
    return id == -1 ? kDefaultTruck : id;
}

void LocalStore::ResetAllTruckData() {
    SetData("truck_id", -1);
    for (int id : _MarketItems(StoreCatalog::kTrucksList)) SetItemLevel(id, 0);
}

void LocalStore::SelectSkin(int color) { SetData("selected_skin", color); }
int LocalStore::GetSelectedSkin() const { return GetDataInt("selected_skin", 0); }
void LocalStore::SetCurrentCampaignDefeatCount(int count) { SetData("retry_count", count); }
int LocalStore::GetCurrentCampaignDefeatCount() const { return GetDataInt("retry_count", 0); }
void LocalStore::SetSelectedLanguageIndex(int index) { SetData("selected_language_index", index); }
int LocalStore::GetSelectedLanguageIndex() const { return GetDataInt("selected_language_index", -1); }

bool LocalStore::IsLocationUnlocked(int locationId) const {
    const auto location = catalog_->GetLocationItem(locationId);
    if (!location) return false;
    // Types 1 and 2 follow the members, so the answer is right only after LoadUserData. A new
    // location type stays locked until it gets a case here.
    switch (location->locationType) {
        case 0: return true;
        case 1: return isDDayUnlocked;
        case 2: return isSommeUnlocked;
        default: return false;
    }
}

// ---- deck ----

std::vector<int> LocalStore::GetDeck() const {
    // Works in two passes: the text is parsed into ids, then the catalog's lists are walked and
    // the ids also found in the text are kept. The result thus has the order of the lists, no
    // duplicates and no id the lists lack. "348,297,348" gives 297 and 348 once each, provided
    // both are listed.
    std::vector<int> parsed;
    const std::string text = GetDataString("troops", "");
    size_t start = 0;
    // The test includes equality so that an empty text or a trailing comma ends in one round with
    // an empty part, which is skipped. For "5,7" start takes the values 0 and 2, then 4, which is
    // above the size of 3 and ends the loop.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        const std::string_view part(text.data() + start, comma - start);
        if (!part.empty()) parsed.push_back(_ParseInt(part));
        start = comma + 1;
    }
    std::vector<int> deck;
    for (int list : {StoreCatalog::kUnitsList, StoreCatalog::kAirUnitsList}) {
        for (int id : _MarketItems(list))
            if (Contains(parsed, id) && !Contains(deck, id)) deck.push_back(id);
    }
    return deck;
}

void LocalStore::_WriteDeck(const std::vector<int>& deck) {
    SetData("troops", JoinIds(deck));
    _ChangeRequest();
}

bool LocalStore::AddToDeck(int id) {
    engine::Log::Debug("AddToDeck " + std::to_string(id));
    if (!IsTroopUnlocked(id) || !IsTroopHired(id)) return false;
    std::vector<int> deck = GetDeck();
    // The size is that of the filtered deck, so stored ids the catalog no longer lists take up no
    // slot, and the next write removes them from the text.
    if (int(deck.size()) >= catalog_->troopsSlots() || Contains(deck, id)) return false;
    deck.push_back(id);
    _WriteDeck(deck);
    return true;
}

bool LocalStore::RemoveFromDeck(int id) {
    std::vector<int> deck = GetDeck();
    if (!Contains(deck, id)) return false;
    std::erase(deck, id);
    _WriteDeck(deck);
    return true;
}

void LocalStore::InitDeck() {
    // A deck the player has chosen survives each load. One whose last unit was removed is stored
    // as an empty text and is therefore filled again.
    if (!GetDataString("troops", "").empty()) return;
    // AddToDeck applies the hire and slot rules, so the first hired units in the catalog's order
    // get the slots and later ones are refused.
    for (int id : catalog_->GetUnlockedUnits())
        if (id != kGasMask) AddToDeck(id);
}

bool LocalStore::IsTroopUnlocked(int id) const { return Contains(catalog_->GetUnlockedUnits(), id); }
bool LocalStore::IsTruckUnlocked(int id) const { return Contains(catalog_->GetUnlockedTrucks(), id); }

// ---- unlocks ----

void LocalStore::RemovePopupAds() {
    popAdsRemoved = true;
    SetData("popupads_removed", 1);
    _ChangeRequest();
    engine::Log::Info("popup ads removed!");
    if (hooks.refreshMenus) hooks.refreshMenus();
}

void LocalStore::UnlockTruckSkins() {
    isSkinColorsUnlocked = true;
    SetData("is_skincolors_unlocked", 1);
    _ChangeRequest();
    engine::Log::Info("truck skins unlocked!");
}

// HireTroop sends the change request, so flag and key have to be set before it. The flag also
// outlives a reset, where _KeepPurchasedUnitsHired uses it to hire the unit again.
void LocalStore::_Unlock(bool& flag, const char* key, int unitId) {
    flag = true;
    SetData(key, 1);
    HireTroop(unitId, true);
}

void LocalStore::UnlockPillBox() { _Unlock(isPillboxUnlocked, "pillbox_unlocked", 297); }
void LocalStore::UnlockSpyGirl() { _Unlock(isSpyGirlUnlocked, "spygirl_unlocked", 348); }
void LocalStore::UnlockCommando() { _Unlock(isCommandoUnlocked, "commando_unlocked", 408); }
void LocalStore::UnlockMortarInfantry() { _Unlock(isMortarInfantryUnlocked, "mortar_infantry_unlocked", 410); }
void LocalStore::UnlockBomber() { _Unlock(isBomberUnlocked, "bomber_unlocked", 411); }

void LocalStore::UnlockDDay() {
    isDDayUnlocked = true;
    SetData("dday_unlocked", 1);
    // The number is the location type, the same one IsLocationUnlocked tests; UnlockSomme stores
    // 2.
    SetData("last_played_location_type", 1);
    // The open map trades the location's offer page for its missions.
    if (hooks.renderMissionsPage) hooks.renderMissionsPage();
}

void LocalStore::UnlockSomme() {
    isSommeUnlocked = true;
    SetData("somme_unlocked", 1);
    SetData("last_played_location_type", 2);
    if (hooks.renderMissionsPage) hooks.renderMissionsPage();
}

void LocalStore::DonePreregister() {
    isPreregisterDone = true;
    SetData("preregister_done", 1);
}

void LocalStore::UnlockLocation(int locationId, bool unlocked) {
    const auto location = catalog_->GetLocationItem(locationId);
    if (!location) return;
    // Runs for false as well, which is how ResetLocalStore locks the locations. Reading the two
    // members back afterwards makes a lock clear them just as an unlock sets them.
    SetData(location->eventName + "_unlocked", unlocked);
    // A location's event key may be one of the store's own flags ("dday" writes
    // "dday_unlocked"): keep the flags as their keys say.
    isDDayUnlocked = GetDataInt("dday_unlocked", 0) == 1;
    isSommeUnlocked = GetDataInt("somme_unlocked", 0) == 1;
    if (hooks.renderMissionsPage) hooks.renderMissionsPage();
}

// Turns a product id into its unlock; an id without a case does nothing. 345 and 347 show the two
// kinds: a location goes through UnlockLocation, which takes the key from the catalog, and a unit
// through a flag with a fixed key.
void LocalStore::FinishAchievement(int productId) {
    switch (productId) {
        case 306: RemovePopupAds(); break;
        case 307: UnlockTruckSkins(); break;
        case 310: UnlockPillBox(); break;
        case 311: HireTroop(295, true); break;
        case 345: UnlockLocation(448, true); break;
        case 347: UnlockSpyGirl(); break;
        case 402: UnlockLocation(449, true); break;
        case 406: UnlockCommando(); break;
        case 407: UnlockMortarInfantry(); break;
        case 691: UnlockDDay(); break;
        case 699: UnlockSomme(); break;
        default: break;
    }
}

// ---- fuel production clock ----

void LocalStore::StartFuelProduction(double elapsedSeconds) {
    // Only a start time is kept, so nothing has to tick while the game is closed: 90 elapsed
    // seconds are stored as a start 90 seconds ago.
    SetData(kFuelStartKey, DateTime::UtcNow().AddSeconds(-elapsedSeconds).ToIso8601());
    _ChangeRequest();
}

int LocalStore::GetFuelProductionTime() {
    const std::string text = GetDataString(kFuelStartKey, "");
    if (text.empty()) {
        const auto fuel = catalog_->GetResourceItem(kFuel);
        // A maximum of 20 and a production time of 300 give 6000 seconds. The start is set back by
        // that amount, so a following call measures the same time plus whatever has passed since.
        const int elapsed = fuel ? fuel->max * int(fuel->productionTime) : 0;
        StartFuelProduction(elapsed);
        return elapsed;
    }
    const auto start = DateTime::Parse(text);
    if (!start) {
        engine::Log::Warning("Fuel production start unreadable; production restarts now");
        StartFuelProduction(0);
        return 0;
    }
    const double seconds = DateTime::UtcNow().SecondsSince(*start);
    if (seconds < 0) {
        engine::Log::Warning("Fuel production start lies ahead of the clock; production restarts now");
        StartFuelProduction(0);
        return 0;
    }
    // Converting a double beyond the range of int is undefined behaviour, so the value is capped
    // first. The cast then drops the fraction: 59.9 gives 59.
    return int(std::min(seconds, double(INT_MAX)));
}

// ---- load and reset ----

void LocalStore::LoadUserData(const std::string* /*data*/, const std::function<void()>& callback) {
    // Lasts until the function returns, so changes made by the callback do not ask for a save
    // either.
    LoadingScope loading(isLoadingUser);
    auto isMissing = [this](const std::string& key) { return settings_->TypeOf(key) != engine::SettingType::Int; };

    SetNickname(GetDataString("nickname", ""));
    // A missing key gives -1, which SetXp turns into 0, so experience needs no later step for a
    // first start.
    SetXp(GetDataInt("xp", -1));
    SetCurrentRank(catalog_->GetPlayerRankFromXP(xp_));
    // On a first start the read gives -1, _SetCurrency lets it through, and the test on cashCount_
    // further down replaces it with the initial count. A player who has spent everything has 0
    // stored and keeps it.
    SetCashCount(GetDataInt("cash_count", -1));
    SetCoinCount(GetDataInt("coin_count", -1));
    SetFuelCount(GetDataInt("fuel_count", -1));
    // The starting count of 3 depends on the key being absent, not on the count: a stored 0 stays
    // 0.
    for (int id : {649, 651, 650})
        if (isMissing(Key("booster_", id))) SetBoosterCount(id, 3);
    isSkinColorsUnlocked = isMissing("is_skincolors_unlocked") || GetDataInt("is_skincolors_unlocked", 0) == 1;
    for (int id : kLocations) {
        const auto location = catalog_->GetLocationItem(id);
        if (!location) continue;
        // Writing back what was read leaves a stored value as it is and puts the first-start value
        // in the settings where there was none.
        SetData(location->storeField, GetDataInt(location->storeField, location->startMisison - 1));
    }
    SetSelectedLocation(GetDataInt("selected_location", kDefaultLocation));
    // Both switches count as on until a value is stored, so a missing key must not be read as 0.
    isSoundEffectsOn_ = isMissing("is_sound_effects_on") || GetDataInt("is_sound_effects_on", 0) == 1;
    isMusicOn_ = isMissing("is_music_on") || GetDataInt("is_music_on", 0) == 1;
    auto holdsOne = [this](const char* key) { return GetDataInt(key, 0) == 1; };
    popAdsRemoved = holdsOne("popupads_removed");
    engine::Log::Debug(std::string("popupads_removed: ") + (popAdsRemoved ? "True" : "False"));
    isPillboxUnlocked = holdsOne("pillbox_unlocked");
    isSpyGirlUnlocked = holdsOne("spygirl_unlocked");
    isCommandoUnlocked = holdsOne("commando_unlocked");
    isMortarInfantryUnlocked = holdsOne("mortar_infantry_unlocked");
    isBomberUnlocked = holdsOne("bomber_unlocked");
    isDDayUnlocked = holdsOne("dday_unlocked");
    isSommeUnlocked = holdsOne("somme_unlocked");
    isPreregisterDone = holdsOne("preregister_done");
    if (nickname_.empty()) SetNickname(defaultName);
    if (cashCount_ == -1) SetCashCount(_ResourceInitialCount(kCash));
    if (coinCount_ == -1) SetCoinCount(_ResourceInitialCount(kCoins));
    if (fuelCount_ == -1) SetFuelCount(_ResourceInitialCount(kFuel));
    InitDeck();
    if (callback) callback();
}

void LocalStore::_KeepPurchasedUnitsHired() {
    const std::pair<bool, int> bought[] = {{isPillboxUnlocked, 297},
                                           {isSpyGirlUnlocked, 348},
                                           {isCommandoUnlocked, 408},
                                           {isMortarInfantryUnlocked, 410},
                                           {isBomberUnlocked, 411}};
    // The key is written directly, as HireTroop would also put the unit in the deck. During a
    // reset InitDeck does that afterwards, in the catalog's order.
    for (const auto& [flag, id] : bought)
        if (flag) SetData(Key("troop_hired_", id), 1);
}

void LocalStore::ResetLocalStore() {
    LoadingScope loading(isLoadingUser);
    // One commit: a quit half-way leaves the progress as it was.
    engine::Settings::Transaction reset(*settings_);
    SetNickname(defaultName);
    SetXp(0);
    SetFuelCount(20);
    SetCashCount(_ResourceInitialCount(kCash));
    SetCoinCount(_ResourceInitialCount(kCoins));
    isSkinColorsUnlocked = false;
    ResetAllDailyRewardsData();
    for (int id : kLocations) {
        const auto location = catalog_->GetLocationItem(id);
        if (!location) continue;
        UnlockLocation(id, false);
        // The same value as a first start, so the location's first mission stays playable.
        SetWins(location->locationType, location->startMisison - 1);
    }
    SetSelectedLocation(kDefaultLocation);
    // The flags of the five bought units are not in this list, which is why those purchases
    // survive a reset.
    popAdsRemoved = isDDayUnlocked = isSommeUnlocked = isPreregisterDone = false;
    for (const char* key : {"popupads_removed", "dday_unlocked", "somme_unlocked", "preregister_done"}) SetData(key, 0);
    ResetAllBossData();
    ResetAllTruckData();
    ResetAllTroopsData();
    // Has to follow ResetAllTroopsData, which sets the hire keys to 0, and come before InitDeck,
    // which takes only hired units.
    _KeepPurchasedUnitsHired();
    ResetAllBoosters();
    ResetAllMapUnlocks();
    InitDeck();
    for (const char* key : {"facebook_subscribed", "youtube_subscribed", "instagram_subscribed", "pvp_button_clicked",
                            "shared_app", "rated_app"})
        SetData(key, 0);
    reset.Commit();
}
