#pragma once
// The configuration store: every configuration record in one list per kind,
// the game constants and the mission files. One instance for the process.
//
// At run time the records come from the configuration asset (LoadConfigs with
// an AppConfig); the import path (LoadConfigs with the configuration JSON
// text) is used by the importer at build time only. Lookups hand out the
// store's own records by const reference or pointer (null when nothing
// matches); callers never change them.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Routine.h"
#include "game/data/AppConfig.h"
#include "game/data/ItemData.h"
#include "game/data/MissionConfigData.h"
#include "game/data/OrderedMap.h"

class PlayerProgress;
namespace engine {
class Component;
namespace io {
struct ImageData;
}
namespace net {
class HttpClient;
}
}  // namespace engine

class Items {
public:
    static inline Items* instance = nullptr;

    // A file read for the mission files: path relative to the streaming-assets
    // folder; done gets the text, or nothing when the file is missing or the
    // read failed. done may run at once or on a later frame (main thread).
    using FileDone = std::function<void(std::optional<std::string>)>;
    using FileRequest = std::function<void(const std::string& relativePath, FileDone done)>;

    int missionCost = 0;
    int courageRewardedAdRewardCount = 0;
    int moneyBonusThresholdLimit = 0;
    int missionsCount = 0;
    Data::OrderedMap<int, int> maxCounts;
    int troopsSlots = 6;
    int granadeWaitTime = 20;
    bool breadByAdsEnabled = false;
    std::string promoAppLink;
    std::string promoAppImges;
    std::string promoDescription;
    // The promotion pictures, in order of arrival; none until the first arrives.
    using Picture = std::shared_ptr<const engine::io::ImageData>;
    std::optional<std::vector<Picture>> preloadedImages;
    // A picture by address; done gets it, or null when it could not be had.
    using PictureRequest = std::function<void(const std::string& url, std::function<void(Picture)> done)>;

    Items();
    ~Items();
    Items(const Items&) = delete;
    Items& operator=(const Items&) = delete;

    void Init();

    // Run-time load: restore the records from the asset, rebuild their maps,
    // read the constants, call back, then start loading the mission files.
    // A null asset logs an error and loads nothing (false; no callback).
    bool LoadConfigs(std::shared_ptr<AppConfig> appConfig, const std::function<void()>& callback);
    // Reads the asset file and loads it; false with a logged message when the
    // asset cannot be read, so start-up can refuse to go on.
    bool LoadConfigsFromFile(const std::string& assetPath, const std::function<void()>& callback);
    // Import: parse the configuration JSON and read every group into records.
    // A broken configuration stops with an error naming the group and item.
    bool LoadConfigs(const std::string& text, std::string* error = nullptr);
    // After an import: the asset to store (the record lists, the constants of
    // "GAME_CONFIGS" and the largest unit counts); null with error when the
    // constants cannot be read.
    std::shared_ptr<AppConfig> BuildAppConfig(std::string* error = nullptr) const;

    // Start-up runs the promotion routine on its own component (Main): 1 s
    // later each address of promoAppImges is asked for through `request`.
    void StartPromotion(engine::Component& host, PictureRequest request);
    engine::Routine _Init(PictureRequest request);

    void InitGameConfigs();
    std::optional<Data::ItemData> GetItemByName(const std::string& groupName, const std::string& itemName) const;
    std::vector<const Data::ItemData*> GetItemsByGroup(const std::string& groupName) const;
    const std::vector<Data::ItemData>& GetAllRawItems() const { return _items; }

    // Mission files: "missionconfig.txt", then "missions/mission_NN.txt" for
    // 0 to missionsCount, one after the other through the file request.
    void SetFileRequest(FileRequest request);
    // Plain file reads under the streaming-assets folder, finishing at once.
    static FileRequest DefaultFileRequest();
    // The engine's web request on the same paths, finishing in the client's
    // per-frame pump; the client must outlive the loading.
    static FileRequest WebFileRequest(engine::net::HttpClient& client);
    void LoadMissionConfigs();
    static std::string MissionFileName(int mission);
    // Every file of the last LoadMissionConfigs has been answered.
    bool MissionConfigsLoaded() const;

    // The player's progress for the derived queries (not owned; may be null).
    void SetPlayerProgress(const PlayerProgress* progress) { _progress = progress; }

    // Lookups by id (first match, null when none).
    const Data::SceneItemData* GetSceneItemById(int itemId) const;
    const Data::UnitLevelItemData* GetUnitLevelItemById(int itemId) const;
    const Data::MissionItemData* GetMissionItemFromId(int itemId) const;
    const Data::BossItemData* GetBossItem(int bossId) const;
    const Data::LocationItemData* GetLocationItem(int locationId) const;
    const Data::LocationItemData* GetLocationItem(Data::LocationType locationType) const;
    const Data::LocationItemData* GetLocationItemFromLocationType(Data::LocationType locationType) const;
    const Data::BoosterPackItemData* GetBoosterPackItem(int itemId) const;
    const Data::ResourceItemData* GetResourceItem(int itemId) const;
    const Data::TutorialItemData* GetTutorialItem(int mission) const;
    const Data::MarketItemData* GetMarketItem(int itemId) const;
    const Data::ShopItemData* GetShopItem(int itemId) const;
    const Data::CrateItemData* GetCrateItem(int itemId) const;
    const Data::OtherGamesItemData* GetOtherGameItem(int itemId) const;
    const Data::ProjectileItemData* GetProjectileItem(int projectileId) const;
    const Data::DialoguesData* GetDialogueItem(int itemId) const;
    const Data::DailyRewardItemData* GetDailyRewardItem(int itemId) const;

    // Whole lists.
    const std::vector<Data::SceneItemData>& GetAllSceneItems() const { return _config->sceneItems; }
    const std::vector<Data::PlayerLevelItemData>& GetAllPlayerLevelItems() const { return _config->playerLevelItems; }
    const std::vector<Data::UnitLevelItemData>& GetUnitLevels() const { return _config->unitLevelItems; }
    const std::vector<Data::UnitLevelItemData>& GetBossLevels() const { return _config->bossLevelItems; }
    const std::vector<Data::MissionItemData>& GetAllMissionItems() const { return _config->missionsItems; }
    const std::vector<Data::BoosterPackItemData>& GetAllBoosterPackItems() const { return _config->boosterPackItems; }
    const std::vector<Data::BoosterLevelItemData>& GetBooster2XAttackLevels() const {
        return _config->booster2xAttackLevelItems;
    }
    const std::vector<Data::BoosterLevelItemData>& GetBooster2xProductionLevels() const {
        return _config->booster2xProductionLevelItems;
    }
    const std::vector<Data::BoosterLevelItemData>& GetBoosterShieldLevels() const {
        return _config->boosterShieldLevelItems;
    }
    const std::vector<Data::ResourceItemData>& GetAllResourceItems() const { return _config->resourceItems; }
    const std::vector<Data::TutorialItemData>& GetAllTutorialItems() const { return _config->tutorialItems; }
    const std::vector<Data::MarketItemData>& GetAllMarketItems() const { return _config->marketItems; }
    const std::vector<Data::ShopItemData>& GetAllShopItems() const { return _config->shopItems; }
    const std::vector<Data::AchievementItemData>& GetAllAchievementItems() const { return _config->achievementItems; }
    const std::vector<Data::CrateItemData>& GetAllCrateItems() const { return _config->crateItems; }
    const std::vector<Data::OtherGamesItemData>& GetAllOthersGameItems() const { return _config->otherGamesItems; }
    const std::vector<Data::BossItemData>& GetAllBossItems() const { return _config->bossItems; }
    const std::vector<Data::LocationItemData>& GetAllLocationItems() const { return _config->locationItems; }
    const std::vector<Data::ProjectileItemData>& GetAllProjectileItems() const { return _config->projectileItems; }
    const std::vector<Data::DialoguesData>& GetAllDialogueItems() const { return _config->dialogueItems; }
    const std::vector<Data::DailyRewardItemData>& GetAllDailyRewards() const { return _config->dailyRewardItems; }
    const std::vector<Data::LocalNotificationData>& GetAllLocalNotificationItems() const {
        return _config->localNotificationItems;
    }

    // Lookups by position: level or rank n is entry n - 1; null outside
    // 1..count (the boss levels: outside 1..count - 1, so the last level is
    // never handed out and the boss shows as completed).
    const Data::PlayerLevelItemData* GetPlayerLevelItem(int level) const;
    const Data::UnitLevelItemData* GetUnitLevelItem(int level) const;
    const Data::UnitLevelItemData* GetBossLevelItem(int level) const;
    const Data::BoosterLevelItemData* GetBooster2XAttackLevelItem(int level) const;
    const Data::BoosterLevelItemData* GetBooster2xProductionLevelItem(int level) const;
    const Data::BoosterLevelItemData* GetBoosterShieldLevelItem(int level) const;
    // The lane lines of a mission number; null when that file is not loaded.
    const Data::MissionConfigData* GetMissionConfig(int mission) const;
    // The whole "missionconfig.txt"; null until read.
    const std::string* GetMissionConfig() const;

    // Mission and location queries.
    const Data::MissionItemData* GetMissionItem(int mission) const;
    static std::string MissionRecordName(int mission);
    const Data::MissionItemData* GetLinkedMissionItemFromBossId(int bossId) const;
    Data::LocationType GetLocationType(int mission) const;
    Data::LocationType GetLocationTypeFromMission(int mission) const;

    int GetPlayerRankFromXP(int xp) const;

    // Rewards of a campaign mission or a boss (the boss id); nothing for other
    // mission types.
    std::optional<Data::OrderedMap<int, int>> GetRewardsFromMission(int mission, Data::MissionType missionType) const;
    // The first-win gifts; null once the mission has been won.
    const Data::OrderedMap<int, int>* GetGiftsFromMission(int mission) const;

    std::vector<int> GetAllUnitsList() const;
    std::vector<int> GetNPCList() const;
    std::vector<int> GetUnlockedUnits() const;
    std::vector<int> GetUnlockedNPCUnits() const;
    std::vector<int> GetUnlockedTrucks() const;
    std::vector<int> GetSevenDaysRewards() const;
    std::vector<int> GetUpgradeAvailableUnits() const;
    // Whether that unit of the player's lists is among them.
    bool IsUpgradeAvailable(int unitId) const;

    // Import walks, in the order of the groups.
    void PopulateAllItems();
    void PopulateAllResourceItems();
    void PopulateAllBoosterPackItems();
    void PopulateAllSceneItems();
    void PopulateAllLevelItems();
    void PopulateAllMissionItems();
    void PopulateAllTutorialItems();
    void PopulateAllMarketItems();
    void PopulateAllDailyRewards();
    void PopulateAllLocalNotifications();
    void PopulateAllDialogues();
    void PopulateAllBossItems();
    void PopulateAllLocationItems();
    void PopulateAllProjectileItems();
    void PopulateAllShopItems();
    void PopulateAllCrateItems();
    void PopulateAllOtherGamesItems();
    void PopulateAllAchievementItems();

    // The groups every configuration must have, in import order.
    static const std::vector<std::string>& RecordGroups();

private:
    struct _MissionLoad;
    // Read by the promotion routine and its callbacks, which may outlive the store.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);

    void _TraverseReccursivelyThroughGroupForPopulateItems(const nlohmann::ordered_json& object,
                                                           const std::string& groupName);
    template <class Record>
    void _PopulateTyped(const std::string& groupName, std::vector<Record>& list, bool copyName = false,
                        std::vector<std::string>* path = nullptr);
    void _RequestNextFile();
    void _StoreFile(int step, const std::optional<std::string>& text);
    void _ReportMissingFiles(_MissionLoad& load);
    int _Wins(int mission) const;

    std::shared_ptr<AppConfig> _config;
    bool _fromAsset = false;
    std::shared_ptr<const nlohmann::ordered_json> _configJson;
    std::map<std::string, std::vector<std::string>> _groupsDictionary;
    std::vector<Data::ItemData> _items;
    std::string _currentGroup;
    std::string _currentItem;

    std::optional<std::string> _missionConfig;
    std::vector<std::optional<Data::MissionConfigData>> _missionConfigItems;
    FileRequest _fileRequest;
    std::shared_ptr<_MissionLoad> _load;

    const PlayerProgress* _progress = nullptr;
};
