#pragma once
// The player store: the player's persistent progress (name, experience and
// rank, currencies, boosters, unit and boss levels, hires and the deck,
// unlocks, tutorial marks, campaign wins and the fuel clock), written to the
// stored settings the moment it changes, so nothing needs saving on pause or
// exit. One instance for the process (`instance`), made by start-up after the
// configuration store.
//
// Progress that the cloud document carries sends a change request
// (OnChangedUserData) when written, except while loading or resetting.
// Stored date-times are UTC ISO 8601 texts (DateTime); older per-device texts
// are still read.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Event.h"
#include "game/data/DateTime.h"
#include "game/data/UserData.h"
#include "game/storage/MarkedTimer.h"
#include "game/storage/StoreCatalog.h"

namespace engine {
class Settings;
}
namespace Data {
template <class K, class V>
class OrderedMap;
}

class LocalStore {
public:
    using Json = nlohmann::ordered_json;

    // Calls into subsystems built elsewhere (game services, open windows, the
    // backend client). Each does nothing until its owner sets it.
    struct Hooks {
        std::function<void()> saveGameProgress;              // GameServicesController::SaveGameProgress
        std::function<void()> refreshUserProfile;            // MainMenuWindowCtrl::RefreshUserProfile
        std::function<void()> refreshBoosterPackItemsCount;  // GameOverlayWindowCtrl::RefreshBoosterPackItemsCount
        std::function<void()> refreshMenus;                  // MainMenuWindowCtrl and MissionsWindowCtrl Refresh
        std::function<void()> renderMissionsPage;            // MissionsWindowCtrl::RenderPage
        std::function<void(const std::string& path, const Json& body)> apiPost;  // APIController::Post
    };

    static LocalStore* instance;

    // The settings and the catalog must outlive the store.
    LocalStore(engine::Settings& settings, const StoreCatalog& catalog);
    ~LocalStore();
    LocalStore(const LocalStore&) = delete;
    LocalStore& operator=(const LocalStore&) = delete;

    engine::Settings& settings() { return *settings_; }
    const StoreCatalog& catalog() const { return *catalog_; }
    Hooks hooks;

    bool isLoadingUser = false;
    bool popAdsRemoved = false;
    bool isPillboxUnlocked = false;
    bool isSpyGirlUnlocked = false;
    bool isCommandoUnlocked = false;
    bool isMortarInfantryUnlocked = false;
    bool isBomberUnlocked = false;
    bool isDDayUnlocked = false;
    bool isSommeUnlocked = false;
    bool isPreregisterDone = false;
    bool isSkinColorsUnlocked = false;
    Data::UserData user;  // the profile on the in-house server; the store never fills it
    MarkedTimer markedTimer;
    const std::string defaultName = "Player";
    const std::array<std::string, 8> tutorialToolTipKeys{"campaign_button",      "mission_play_button", "rate_button",
                                                         "share_button",         "units_button",        "truck_button",
                                                         "daily_rewards_button", "units_upgrade_button"};

    engine::Event<> OnChangeXPCountEvent;
    engine::Event<> OnChangeCashCountEvent;
    engine::Event<> OnChangeCoinCountEvent;
    engine::Event<> OnChangeFuelCountEvent;

    // Properties: each setter keeps the value and writes its key at once.
    const std::string& nickname() const { return nickname_; }
    void SetNickname(const std::string& value);
    int selectedLocation() const { return selectedLocation_; }
    void SetSelectedLocation(int value);
    bool isSoundEffectsOn() const { return isSoundEffectsOn_; }
    void SetIsSoundEffectsOn(bool value);
    bool isMusicOn() const { return isMusicOn_; }
    void SetIsMusicOn(bool value);
    int currentRank() const { return currentRank_; }
    void SetCurrentRank(int value);
    int xp() const { return xp_; }
    void SetXp(int value);  // negative becomes 0
    // Negative becomes 0, except while the key is missing or holds -1 (the
    // "not loaded yet" mark of LoadUserData).
    int cashCount() const { return cashCount_; }
    void SetCashCount(int value);
    int coinCount() const { return coinCount_; }
    void SetCoinCount(int value);
    int fuelCount() const { return fuelCount_; }
    void SetFuelCount(int value);

    // Generic access, without change request or events.
    void SetData(const std::string& key, const std::string& value);
    void SetData(const std::string& key, const char* value) { SetData(key, std::string(value)); }
    void SetData(const std::string& key, int value);
    void SetData(const std::string& key, bool value);
    int GetDataInt(const std::string& key, int def) const;
    std::string GetDataString(const std::string& key, const std::string& def) const;
    bool GetDataBool(const std::string& key, bool def) const;

    // Per-item values.
    int GetBoosterCount(int id) const;
    void SetBoosterCount(int id, int count);
    void AddBoosterCount(int id, int count);
    void UseBooster(int id);
    int GetBoosterLevel(int id);
    void SetBoosterLevel(int id, int level);
    void ResetAllBoosters();
    int GetItemLevel(int id);
    void SetItemLevel(int id, int level);
    int GetBossLevel(int id);
    void SetBossLevel(int id, int level);
    void ResetAllBossData();
    void HireTroop(int id, bool hired);
    bool IsTroopHired(int id) const;
    void ResetAllTroopsData();
    bool IsTutorialPlayed(int id) const;
    void MarkTutorialAsPlayed(int id);
    bool IsTutorialTooltipPlayed(const std::string& id) const;
    void SetTutorialTooltipPlayed(const std::string& id);
    bool IsMapUnlocked(int page) const;
    void SetMapUnlocked(int page, bool unlocked);
    void ResetAllMapUnlocks();
    int GetWins(int locationType) const;
    void SetWins(int locationType, int mission);
    void SelectTruck(int id);
    int GetSelectedTruck() const;
    void ResetAllTruckData();
    void SelectSkin(int color);  // a Data::SkinColor value
    int GetSelectedSkin() const;
    void SetCurrentCampaignDefeatCount(int count);
    int GetCurrentCampaignDefeatCount() const;
    void SetSelectedLanguageIndex(int index);
    int GetSelectedLanguageIndex() const;
    bool IsLocationUnlocked(int locationId) const;

    // The deck: at most catalog().troopsSlots() unit ids, in the unit lists' order.
    std::vector<int> GetDeck() const;
    bool AddToDeck(int id);
    bool RemoveFromDeck(int id);
    void InitDeck();
    bool IsTroopUnlocked(int id) const;
    bool IsTruckUnlocked(int id) const;

    // Unlocks.
    void RemovePopupAds();
    void UnlockTruckSkins();
    void UnlockPillBox();
    void UnlockSpyGirl();
    void UnlockCommando();
    void UnlockMortarInfantry();
    void UnlockBomber();
    void UnlockDDay();
    void UnlockSomme();
    void DonePreregister();
    void UnlockLocation(int locationId, bool unlocked);
    void FinishAchievement(int productId);

    // Credits rewards and gifts (coins, experience, fuel, cash, the bomber,
    // boosters; other ids are skipped) in one transaction of the settings;
    // true when the player's rank rose.
    bool CreditRewards(const Data::OrderedMap<int, int>& rewards, const Data::OrderedMap<int, int>& gifts);
    // One crate piece (boosters 106 to 108, coins, experience, fuel, cash).
    void CreditCratePiece(int itemId, int count);

    // Crates paid for and not opened yet ("pending_crates": "id:count" pairs
    // joined by ","), stored with the payment and offered again at start-up.
    std::vector<std::pair<int, int>> GetPendingCrates() const;
    void AddPendingCrate(int crateId, int count);
    // One crate of that kind opened; false when none was pending.
    bool TakePendingCrate(int crateId);

    // Asks the cloud-save flow to save (unless loading or resetting).
    void OnChangedUserData();

    // Fuel production clock.
    void StartFuelProduction(double elapsedSeconds);
    // Whole seconds since the production start. A clock never started counts
    // as a full tank; a start that does not parse, or lies in the future (the
    // clock went back), restarts the clock from now.
    int GetFuelProductionTime();

    // Start-up, once; `callback` runs while still loading.
    void LoadUserData(const std::string* data, const std::function<void()>& callback);
    void ResetLocalStore();

    // Timed rewards.
    void SetRewardCollected(int rewardId, DateTime dateTime);
    DateTime GetLastCollectedTimeOfReward(int rewardId) const;
    // The seven-day row.
    bool IsDailyRewardCollected(int rewardId) const;
    std::vector<int> GetCollectedDailyRewards() const;
    void SetDailyRewardCollected(int rewardId);
    DateTime GetLastCollectedTimeOfDailyReward();
    int GetDailyRewardCycle() const;
    void IncrementDailyRewardCycle();
    void ResetDailyRewardCycle();
    void ResetAllDailyRewardsData();
    int GetDailyRewardReadyForCollect();
    int GetTomorrowsReward();
    // The featured deal's position in the deals list.
    int GetCurrentDealIndex();

    // The cloud progress document.
    Json GetUserData();
    // Checks the whole document first: only the fields and names that
    // GetUserData writes, integers in range, bounded texts. A document that
    // fails is refused with a log line and changes nothing (false).
    bool SetUserData(const Json& document);
    Json GetAllTutorialTooltipData() const;
    Json GetDailyRewardsData() const;
    void SetDailyRewardsFromData(const Json& data);
    Json GetAllBossData();
    void SetAllBossData(const Json& data);
    Json GetAllTruckData();
    Json GetAllTroopsData();
    void SetAllTroopsData(const Json& data);
    Json GetBoostersData();
    void SetBoostersFromData(const Json& data);
    Json GetMapUnlocksData() const;
    void SetMapUnlocksFromData(const Json& data);
    void LinkWithGooglePlayGames(const std::string& gpgUserId);

private:
    void _ChangeRequest();
    void _SetCurrency(const char* key, int value, int& field, engine::Event<>& changed);
    int _ResourceInitialCount(int resourceId) const;
    std::vector<int> _MarketItems(int marketId) const;
    std::vector<int> _MarketMapItems(int marketId) const;
    std::vector<int> _PlayerUnits() const;  // list 159 without the gas mask
    std::vector<int> _MapPages() const;     // page numbers of list 350's shop records
    static int _ParseInt(std::string_view text);
    void _WriteDeck(const std::vector<int>& deck);
    void _WritePendingCrates(const std::vector<std::pair<int, int>>& crates);
    void _Unlock(bool& flag, const char* key, int unitId);
    // Units bought through an unlock flag stay hired through a reset or an import.
    void _KeepPurchasedUnitsHired();
    // Checks a document and drops the names this version does not know (each
    // listed in `dropped`); the reason it is refused, or nothing.
    std::optional<std::string> _ValidateUserData(Json& document, std::vector<std::string>& dropped) const;

    engine::Settings* settings_;
    const StoreCatalog* catalog_;
    std::string nickname_;
    int selectedLocation_ = 445;
    bool isSoundEffectsOn_ = true;
    bool isMusicOn_ = true;
    int currentRank_ = 0;
    int xp_ = 0;
    int cashCount_ = 0;
    int coinCount_ = 0;
    int fuelCount_ = 0;
};
