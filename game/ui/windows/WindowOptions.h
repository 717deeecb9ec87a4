#pragma once
// Options records of the windows that the facade opens but whose screens are
// built with their own families (battle windows, map, army, shop, rewards,
// menu, social, tutorials, lobby). Each record moves next to its window class
// when that window is built; the facade fills them today.
#include <functional>
#include <string>
#include <vector>

#include "game/data/OrderedMap.h"
#include "game/screens/army/DeckWindowCtrl.h"
#include "game/screens/army/TroopsWindowCtrl.h"
#include "game/screens/battle/MissionLoadingWindowCtrl.h"
#include "game/screens/battle/NewRankWindowCtrl.h"
#include "game/screens/battle/ResultWindowCtrl.h"
#include "game/screens/battle/ResultWindowMultiplayerCtrl.h"
#include "game/screens/map/MissionsWindowCtrl.h"
#include "game/ui/windows/ClosableWindowCtrl.h"

struct BoosterPackPurchaseWindowOptions : ClosableWindowOptions {
    int itemId = 0;
    std::function<void()> OnSuccess;
};
struct DailyRewardsWindowOptions : ClosableWindowOptions {};
struct ShopWindowOptions : ClosableWindowOptions {
    int selectedShopSet = 0;
    std::vector<int> shopSets;
    int filterItemId = -1;
};
struct TutorialWindowOptions : ClosableWindowOptions {
    std::string caption;
    std::string description;
    std::string imageName;
    bool pauseNeeded = true;
};
struct TutorialMessageWindowOptions : ClosableWindowOptions {
    std::string message;
};
struct SettingsWindowOptions : ClosableWindowOptions {};
struct FeedbackWindowOptions : ClosableWindowOptions {};
struct CollectRewardsWindowOptions : ClosableWindowOptions {
    Data::OrderedMap<int, int> earnedRewards;  // item id -> count
    Data::OrderedMap<int, int> earnedGifts;
};
struct RateAppWindowOptions : ClosableWindowOptions {};
struct ShareAppWindowOptions : ClosableWindowOptions {};
struct OtherGamesWindowOptions : ClosableWindowOptions {
    int id = 0;
};
struct AdWindowOptions : ClosableWindowOptions {
    std::function<void()> callback;
};
struct PurchaseItemWindowOptions : ClosableWindowOptions {
    int shopItemId = 0;
};
struct CrateOpenWindowOptions : ClosableWindowOptions {
    int crateId = 0;
    int count = 0;
};
