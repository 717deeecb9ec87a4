#pragma once
// Options records of the windows that the facade opens but whose screens are
// built with their own families (battle windows, map, army, shop, rewards,
// menu, social, tutorials, lobby). Each record moves next to its window class
// when that window is built; the facade fills them today.
#include <functional>
#include <string>
#include <vector>

#include "game/data/OrderedMap.h"
#include "game/screens/shop/RewardWindows.h"
#include "game/screens/shop/ShopWindows.h"
#include "game/ui/windows/ClosableWindowCtrl.h"

struct ResultWindowOptions : ClosableWindowOptions {
    bool victory = false;
};
struct ResultWindowMultiplayerOptions : ClosableWindowOptions {
    bool victory = false;
};
struct MissionsWindowOptions : ClosableWindowOptions {
    bool isLocationsMode = false;
};
struct TroopsWindowOptions : ClosableWindowOptions {
    std::string fromWindow;
    bool isMiniWindow = false;
    int selectedItemId = -1;
};
struct DeckWindowOptions : ClosableWindowOptions {
    int mission = 0;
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
struct MissionLoadingWindowOptions : ClosableWindowOptions {
    int mission = 0;
};
struct NewLevelWindowOptions : ClosableWindowOptions {
    int level = 0;
};
struct RateAppWindowOptions : ClosableWindowOptions {};
struct ShareAppWindowOptions : ClosableWindowOptions {};
struct OtherGamesWindowOptions : ClosableWindowOptions {
    int id = 0;
};

