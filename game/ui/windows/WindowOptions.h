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
#include "game/screens/shop/RewardWindows.h"
#include "game/screens/shop/ShopWindows.h"
#include "game/screens/tutorials/TutorialWindowCtrl.h"
#include "game/ui/windows/ClosableWindowCtrl.h"

struct SettingsWindowOptions : ClosableWindowOptions {};
struct FeedbackWindowOptions : ClosableWindowOptions {};
struct RateAppWindowOptions : ClosableWindowOptions {};
struct ShareAppWindowOptions : ClosableWindowOptions {};
struct OtherGamesWindowOptions : ClosableWindowOptions {
    int id = 0;
};
