#pragma once
// The configuration asset: every record list with each record's stored fields
// and stored twins (never the run-time maps nor the item's raw "data", which
// nothing reads at run time), the game constants and the largest unit counts. The importer writes it from the
// configuration JSON at build time; the game restores it at start-up and Init rebuilds the maps.
#include <memory>
#include <string>
#include <vector>

#include "game/data/AchievementItemData.h"
#include "game/data/BoosterLevelItemData.h"
#include "game/data/BoosterPackItemData.h"
#include "game/data/BossItemData.h"
#include "game/data/CrateItemData.h"
#include "game/data/CustomDictionary.h"
#include "game/data/DailyRewardItemData.h"
#include "game/data/DialoguesData.h"
#include "game/data/LocalNotificationData.h"
#include "game/data/LocationItemData.h"
#include "game/data/MarketItemData.h"
#include "game/data/MissionItemData.h"
#include "game/data/OtherGamesItemData.h"
#include "game/data/PlayerLevelItemData.h"
#include "game/data/ProjectileItemData.h"
#include "game/data/ResourceItemData.h"
#include "game/data/SceneItemData.h"
#include "game/data/ShopItemData.h"
#include "game/data/TutorialItemData.h"
#include "game/data/UnitLevelItemData.h"

class AppConfig {
public:
    struct MaxUnitCountsData {
        int item = 0;
        int count = 0;
        template <class V>
        void Visit(V& v) {
            v("item", item);
            v("count", count);
        }
    };

    // Game constants by name; a name may repeat (the last one wins).
    Data::CustomDictionary<std::string, float> gameConfigValues;
    std::vector<MaxUnitCountsData> maxUnitCounts;

    std::vector<Data::ResourceItemData> resourceItems;
    std::vector<Data::BoosterPackItemData> boosterPackItems;
    std::vector<Data::BoosterLevelItemData> booster2xAttackLevelItems;
    std::vector<Data::BoosterLevelItemData> booster2xProductionLevelItems;
    std::vector<Data::BoosterLevelItemData> boosterShieldLevelItems;
    std::vector<Data::SceneItemData> sceneItems;
    std::vector<Data::PlayerLevelItemData> playerLevelItems;
    std::vector<Data::UnitLevelItemData> unitLevelItems;
    std::vector<Data::UnitLevelItemData> bossLevelItems;
    std::vector<Data::MissionItemData> missionsItems;
    std::vector<Data::TutorialItemData> tutorialItems;
    std::vector<Data::MarketItemData> marketItems;
    std::vector<Data::DailyRewardItemData> dailyRewardItems;
    std::vector<Data::LocalNotificationData> localNotificationItems;
    std::vector<Data::DialoguesData> dialogueItems;
    std::vector<Data::BossItemData> bossItems;
    std::vector<Data::LocationItemData> locationItems;
    std::vector<Data::ProjectileItemData> projectileItems;
    std::vector<Data::ShopItemData> shopItems;
    std::vector<Data::CrateItemData> crateItems;
    std::vector<Data::OtherGamesItemData> otherGamesItems;
    std::vector<Data::AchievementItemData> achievementItems;

    // Rebuilds the run-time maps of every record from its twins, list by list.
    void Init();

    // The stored form (JSON text). Restoring refuses anything it cannot read
    // whole: the result is null and error says what and where.
    std::string Serialize() const;
    static std::shared_ptr<AppConfig> Deserialize(const std::string& text, std::string& error);
    bool WriteToFile(const std::string& path, std::string& error) const;
    static std::shared_ptr<AppConfig> ReadFromFile(const std::string& path, std::string& error);

    // The asset's file name inside the build's assets folder.
    static constexpr const char* kAssetFile = "config/AppConfig.json";
    static constexpr int kFormatVersion = 1;
};
