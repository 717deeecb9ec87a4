#pragma once
// The missions map: one page of eight mission markers at a time on the
// location's map, paging through the three locations (a locked location shows
// its unlock offer), the selected mission's rewards, and the battle button
// that starts it for fuel (missions above 4 go through the deck window).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scheduler.h"
#include "game/data/Data.h"
#include "game/screens/map/MissionPages.h"
#include "game/ui/widgets/TabComponentCtrl.h"
#include "game/ui/windows/ClosableWindowCtrl.h"
#include "game/ui/windows/WindowOptions.h"

namespace Data {
class ShopItemData;
}
namespace engine {
class HorizontalLayoutGroup;
struct Sprite;
class Text;
class UiImage;
class RectTransform;
}  // namespace engine

// A location of the locations list: its name, picture and lock.
class LocationItemCtrl : public UIBehaviour {
public:
    int itemId = -1;
    engine::Ref<engine::Text> NameText;
    engine::Ref<engine::UiImage> Thumb;
    engine::Ref<engine::GameObject> NamePanelButtonBG;
    void Setup(int locationId);
    void OnClick();
    // The shown name: the record's name less its leading "Location " part.
    static std::string ShownName(const std::string& recordName);
};

// A boss of the bosses list: its level, rewards and the fight button.
class BossItemCtrl : public UIBehaviour {
public:
    int bossId = -1;
    engine::Ref<engine::Text> NameText, LevelText;
    engine::Ref<engine::UiImage> Thumb;
    engine::Ref<engine::GameObject> RewardsPanel, FightButton, NeedPlayerRankPanel, CompletedPanel;
    engine::Ref<engine::Text> NeedPlayerRankInfoText;
    float levelProgress = 0;  // level / number of boss levels
    void Setup(int bossId);
    void OnClickFightButton();
};

// One mission marker on the map.
class CampaignItemCtrl : public UIBehaviour {
public:
    int mission = 0;
    Data::LocationType locationType = Data::LocationType::LOCATION_1;
    engine::Ref<engine::GameObject> IndicatorArrow;
    engine::Ref<engine::UiImage> BG;
    engine::Ref<engine::Text> MissionText;
    engine::Color NormalColor = engine::Color::Rgba8(92, 96, 92);
    engine::Color FinishedColor = engine::Color::Rgba8(186, 150, 70);
    engine::Ref<engine::GameObject> FlagNormal, FlagFinished;

    void Setup(int mission, Data::LocationType type);
    // Colours and flags by the location's wins; selects itself when it is the next mission.
    void Refresh();
    void OnClick();
};

// A set of ten missions in a list (or, for the two pack sets, the pack's shop entry).
struct CampaignSetItemOptions : UIBehaviourOptions {
    Data::LocationType locationType = Data::LocationType::LOCATION_1;
};

class CampaignSetItemCtrl : public UIBehaviour {
public:
    static constexpr int kColdwarSet = 345, kIntenseWWSet = 402;
    int setId = -1;
    Data::LocationType locationType = Data::LocationType::LOCATION_1;
    std::string CampaignItem = "CampaignItem";
    engine::Ref<engine::GameObject> ColdwarPackItem, IntenseWWPackItem, DataList;
    engine::Ref<engine::HorizontalLayoutGroup> HorizontalLayout;
    engine::Ref<engine::UiImage> BG;
    std::vector<std::shared_ptr<const engine::Sprite>> bgThumbnails;  // by set id
    std::vector<engine::Ref<CampaignItemCtrl>> markers;

    void SetData(const UIBehaviourOptions& data) override;
};

class CountDownTimerCtrl;
class LocalStore;
namespace engine {
class ScrollRect;
}

class MissionTypeTabComponentCtrl : public TabComponentCtrl {
public:
    // The tab index is a mission type; the live missions map takes it.
    void SelectTab(int tabIndex) override;
};

class MissionsWindowCtrl : public ClosableWindowCtrl {
public:
    static MissionsWindowCtrl* instance;
    static constexpr int countsPerPage = MissionPages::countsPerPage;

    std::string CampaignItem = "CampaignItem";
    // One layout of eight marker slots per entry; page p uses layout p mod count.
    std::vector<engine::Ref<engine::GameObject>> Waypoints;
    engine::Ref<engine::UiImage> MapImage;
    // The painted map of each absolute page (its location's map).
    std::vector<std::shared_ptr<const engine::Sprite>> MapBGs;
    engine::Ref<engine::GameObject> MapNamePanel;
    engine::Ref<engine::Text> MapNameText;
    engine::Ref<engine::GameObject> DDayUnlockPanel, SommeUnlockPanel, ComingSoonPanel, PromotionPanel;
    engine::Ref<engine::GameObject> MapLockedPanel;
    engine::Ref<CountDownTimerCtrl> MapLockedTimer;  // counts the lock's seconds down
    engine::Ref<engine::Text> MapUnlockCostResourceItem;
    engine::Ref<engine::GameObject> RewardsPanel;
    engine::Ref<engine::GameObject> DetailsPanel;
    engine::Ref<engine::GameObject> FinishButton, UpgradeTroopsButton;
    engine::Ref<engine::Text> BattleButtonResourceItem;
    // A scrolled list of markers, where a layout has one (the paged map has none).
    engine::Ref<engine::ScrollRect> ScrollView;
    engine::Ref<engine::RectTransform> DataList;

    Data::MissionType selectedMissionType = Data::MissionType::CAMPAIGN;
    bool onLocationsMode = false;
    int currentPage = 0;
    bool lastPageReached = false;
    bool mapLocked = false;
    // The selected mission's number (0: none). Markers are made again for every
    // page, so the selection is kept by number, not by marker.
    int selectedMission = 0;

    void OnDestroy() override;
    void SetOptions(ClosableWindowOptionsPtr options) override;
    void Close() override;
    void Refresh();
    void RenderCampaign(int page);
    // The page on show drawn again (a location was unlocked while the map is open).
    void RenderPage();
    // Moves the scrolled list so the marker sits 384 units in, 0.1 s from now.
    void FocusToItem(CampaignItemCtrl* marker);
    // The player store's calls into the open menus and map.
    static void WireStoreHooks(LocalStore& store);
    void OnClickNextButton();
    void OnClickPreviousButton();
    // False when the mission cannot be chosen yet.
    bool OnClickMissionItem(int mission);
    void LoadMissionDetails();
    void OnClickBattleButton();
    // The plain start: the battle is fought without the ad's shield.
    void OnClickBattle();
    // A rewarded ad, then the start with the shield (the player's units take 1 less a hit).
    void Onclickshield();
    // A rewarded ad for coins (`WatchAdForCoins`).
    void OnClickWatchButton();
    void OnClickUpgradeTroopsButton();
    void OnClickPreregisterNowButton();
    void SelectMissionType(Data::MissionType type);
    // A location entry's tap: the location becomes the selected one; nothing is drawn again.
    void OnClickLocationItem(int locationId);
    // Development only: credits every mission from the next one up to the selected one.
    void OnClickFinishButton();
    // The timed lock of the next map: pay now, or wait for its stopwatch.
    void OnClickUnlockNowButton();
    void OnUnlockMap(int map);
    static int LockSeconds(int map, const Data::ShopItemData** lockItem = nullptr);
    bool mapUnlockTimerPending() const { return bool(_mapUnlockTimer); }
    int lockedMap() const { return _lockedMap; }

    CampaignItemCtrl* selectedItem() const;
    const std::vector<engine::Ref<CampaignItemCtrl>>& campaignItems() const { return _campaignItems; }
    MissionPages Pages() const;
    // The last page index with missions.
    int _GetTotalPageCount() const { return Pages().Count(); }
    // Wins of a location: the highest mission number won there.
    static int Wins(Data::LocationType type);

private:
    void _CheckMapLock(int page);
    void _CancelMapUnlockTimer();
    engine::Routine _FocusToItem(engine::Ref<CampaignItemCtrl> marker, bool hasMarker);
    std::vector<engine::Ref<CampaignItemCtrl>> _campaignItems;
    engine::TimerHandle _mapUnlockTimer{};
    int _lockedMap = 0;  // the map under the timed lock (its page + 1)
};
