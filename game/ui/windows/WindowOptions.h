#pragma once
// Options records of the windows that the facade opens but whose screens are
// built with their own families (battle windows, map, army, shop, rewards,
// menu, social, tutorials, lobby). They live with the window framework so the
// facade fills them without including the screens; each screen's header
// includes this one.
#include <functional>
#include <string>
#include <vector>

#include "game/data/OrderedMap.h"
#include "game/ui/windows/ClosableWindowCtrl.h"

struct SettingsWindowOptions : ClosableWindowOptions {};
struct FeedbackWindowOptions : ClosableWindowOptions {};
struct RateAppWindowOptions : ClosableWindowOptions {};
struct ShareAppWindowOptions : ClosableWindowOptions {};
struct OtherGamesWindowOptions : ClosableWindowOptions {
    int id = 0;
};

// Army (game/screens/army).
struct TroopsWindowOptions : ClosableWindowOptions {
    std::string fromWindow;
    bool isMiniWindow = false;
    int selectedItemId = -1;
};
struct DeckWindowOptions : ClosableWindowOptions {
    int mission = 0;
};

// Battle windows (game/screens/battle).
struct MissionLoadingWindowOptions : ClosableWindowOptions {
    int mission = 0;
};
struct NewLevelWindowOptions : ClosableWindowOptions {
    int level = 0;  // the new rank
};
struct ResultWindowOptions : ClosableWindowOptions {
    bool victory = false;
};
struct ResultWindowMultiplayerOptions : ClosableWindowOptions {
    bool victory = false;
};

// Map (game/screens/map).
struct MissionsWindowOptions : ClosableWindowOptions {
    bool isLocationsMode = false;
};

// Rewards (game/screens/shop/RewardWindows).
struct DailyRewardsWindowOptions : ClosableWindowOptions {};
struct CollectRewardsWindowOptions : ClosableWindowOptions {
    Data::OrderedMap<int, int> earnedRewards;  // item id -> count
    Data::OrderedMap<int, int> earnedGifts;
    // Already in the player store (a claim stored with its credit): only shown.
    bool credited = false;
};
struct CrateOpenWindowOptions : ClosableWindowOptions {
    int crateId = 0;
    int count = 0;  // crates still to open
};
struct AdWindowOptions : ClosableWindowOptions {
    std::function<void()> callback;
};

// Shop (game/screens/shop/ShopWindows).
struct ShopWindowOptions : ClosableWindowOptions {
    int selectedShopSet = -1;
    std::vector<int> shopSets;
    int filterItemId = -1;  // carried, not applied
};
struct PurchaseItemWindowOptions : ClosableWindowOptions {
    int shopItemId = 0;
    std::string alerttitle;
};
struct BoosterPackPurchaseWindowOptions : ClosableWindowOptions {
    int itemId = 0;
    std::function<void()> OnSuccess;
};

// Tutorials (game/screens/tutorials).
struct TutorialWindowOptions : ClosableWindowOptions {
    std::string caption;
    std::string description;
    std::string imageName;  // one of the four pictures; anything else shows none
    bool pauseNeeded = true;
};
struct TutorialMessageWindowOptions : ClosableWindowOptions {
    std::string message;
};
