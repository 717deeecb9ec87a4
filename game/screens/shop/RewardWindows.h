#pragma once
// Windows that hand rewards to the player outside battle: the seven-day row,
// the collect-rewards window, the crate window, fuel for a rewarded ad and the
// game's own ad window (the stand-in for a rewarded ad in development).
// Every credit goes straight to the player store, which stores it at once.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Scheduler.h"
#include "game/data/OrderedMap.h"
#include "game/ui/windows/ClosableWindowCtrl.h"
#include "game/ui/windows/WindowOptions.h"

namespace engine {
class Button;
class GameObject;
struct Sprite;
class Text;
class UiImage;
}  // namespace engine

using RewardMap = Data::OrderedMap<int, int>;  // item id -> count

// Credits of the reward windows, shared so a claim can be stored with its credit.
struct RewardCredit {
    // Collect-rewards rules: 148 coins, 155 experience, 257 fuel, 272 cash,
    // 545 the bomber, boosters 106-108 and 649-651 (gifts: the boosters).
    // Others are skipped.
    // Sets the director's rankChanged when the rank rose.
    static void CreditRewards(const RewardMap& rewards, const RewardMap& gifts);
    // The baked icon of a crate piece; empty for other ids.
    static std::string CratePieceSprite(int itemId);
    // The icon an entry shows for any reward id: the resource's own picture,
    // the crate-piece table, or the booster's badge.
    static std::string IconOf(int itemId);
};

// ---- Seven-day row ----

struct SevenDaysRewardItemOptions : UIBehaviourOptions {
    int index = 0;
    int status = 2;  // 0 collected, 1 ready now, 2 not yet
    int cycle = 0;
};

class SevenDaysRewardItemCtrl : public UIBehaviour {
public:
    int rewardId = -1, index = 0, cycle = 0;
    engine::Ref<engine::UiImage> BG;
    engine::Ref<engine::Text> DayText;
    engine::Ref<engine::GameObject> ResourceItem;
    engine::Ref<engine::UiImage> ResourceIcon;
    engine::Ref<engine::Text> ResourceText;
    engine::Ref<engine::GameObject> LinkedRewardPanel;
    engine::Ref<engine::UiImage> LinkedRewardIcon;
    engine::Ref<engine::Text> LinkedRewardText;
    engine::Ref<engine::GameObject> TickMark;
    std::shared_ptr<const engine::Sprite> RewardPanelArrowRight, RewardPanelArrowLeft, RewardPanelArrowBoth;
    engine::Color ActiveColor = engine::Color::White();
    engine::Color FinishedColor = engine::Color::White();

    void SetData(const UIBehaviourOptions& options) override;
};

// A timed reward with its count-down and claim button (no screen shows one).
class DailyRewardItemCtrl : public UIBehaviour {
public:
    engine::Ref<engine::GameObject> RewardsPanel;
    engine::Ref<engine::Text> Timer;
    engine::Ref<engine::GameObject> ClaimButton;
    int rewardId = -1;
    int remainingSeconds = 0;

    void SetData(int rewardId);
    void OnClickClaimButton();

private:
    engine::Routine _CountDown(int seconds);
    engine::RoutineHandle _countDown{};
};

class DailyRewardsWindowCtrl : public ClosableWindowCtrl {
public:
    static DailyRewardsWindowCtrl* instance;

    engine::Ref<engine::GameObject> DailyRewardsDataListComponent;
    engine::Ref<engine::Button> ClaimButton;
    engine::Ref<engine::GameObject> TodaysAndTomorrowsRewardPanel;
    engine::Ref<engine::Text> TodaysAndTomorrowsRewardPanelText;
    engine::Ref<engine::GameObject> TodaysAndTomorrowsRewardPanelResourceItem;
    engine::Ref<engine::UiImage> TodaysAndTomorrowsRewardPanelResourceIcon;
    engine::Ref<engine::Text> TodaysAndTomorrowsRewardPanelResourceText;
    engine::Ref<engine::GameObject> TodaysAndTomorrowsRewardPanelLinkedRewardItem;
    engine::Ref<engine::UiImage> TodaysAndTomorrowsRewardPanelLinkedRewardIcon;
    engine::Ref<engine::Text> TodaysAndTomorrowsRewardPanelLinkedRewardText;
    std::string DailyRewardItem = "SevenDaysRewardItem";

    std::vector<int> collectedDailyRewards;
    int dailyRewardReadyForCollect = -1;
    int tomorrowsReward = -1;
    int cycle = 0;

    void Awake() override;
    void OnDestroy() override;
    void SetOptions(ClosableWindowOptionsPtr options) override;
    void _LoadRewardItems();
    int GetStatusOfReward(int rewardId) const;
    void OnClickClaimButton();
    // The last pair scaled by the cycle: value + multiplier x value x cycle.
    RewardMap GetConvertedReward(const RewardMap& map) const;
    void ClaimDailyReward(int rewardId);
    // The claim area as the row stands now (run 0.1 s after each load).
    void RefreshClaimArea();

private:
    engine::Routine _RefreshAfter(float seconds);
    engine::RoutineHandle _refresh{};
};

// ---- Collect rewards ----

class CollectRewardsWindowCtrl : public ClosableWindowCtrl {
public:
    static CollectRewardsWindowCtrl* instance;

    engine::Ref<engine::GameObject> RewardsPanel;
    RewardMap _rewards, _gifts;
    engine::TimerHandle collectTimer{};

    void OnDestroy() override;
    void SetOptions(ClosableWindowOptionsPtr options) override;
    void OnEndCollection();
    void StopImmediate();
    bool collected() const { return _collected; }

private:
    void _CancelTimer();
    bool _credited = false;
    bool _collected = false;
};

// ---- Crates ----

class CrateCollectItemCtrl : public UIBehaviour {
public:
    int itemId = 0, count = 0;
    bool collected = false;
    engine::Ref<engine::UiImage> ItemImage;
    engine::Ref<engine::Text> CountText;
    engine::Ref<engine::GameObject> Glow;
    std::string CollectItem = "CrateFlyingIcon";
    int flyingIconsMade = 0;

    void SetData(int itemId, int count);
    void Open();
    // The piece's contents are in the store already (credited when the crate
    // opened); collecting sends its flying icons.
    void Collect();

private:
    engine::Routine _SendIcons();
};

class CrateOpenWindowCtrl : public ClosableWindowCtrl {
public:
    static CrateOpenWindowCtrl* instance;

    engine::Ref<engine::Button> CrateButton;
    engine::Ref<engine::UiImage> CrateImage;
    engine::Ref<engine::GameObject> Glow;
    engine::Ref<engine::GameObject> PiecesParent;
    std::string CrateCollectItem = "CrateCollectItem";
    std::shared_ptr<CrateOpenWindowOptions> _options;
    std::vector<engine::Ref<CrateCollectItemCtrl>> pieces;
    RewardMap contents;  // the last crate's draw

    void Awake() override;
    void OnDestroy() override;
    void SetOptions(ClosableWindowOptionsPtr options) override;
    void Init();
    void OnClickCrate();
    void ChangeCrateImageToOpen();
    engine::Vector2 GetCrateCollectItemPosition(float angle, float radius) const;
    // 180 / (pairs - 1) degrees between entries; 0 for a single pair.
    static float AngleStep(int pairs);

private:
    engine::Routine _Open(RewardMap contents);
};

// ---- Ads ----

class FuelRewardAdWindowCtrl : public ClosableWindowCtrl {
public:
    static FuelRewardAdWindowCtrl* instance;
    static constexpr int kFuelForAd = 6;
    void Awake() override;
    void OnDestroy() override;
    void OnClickWatchButton();
};

class AdWindowCtrl : public ClosableWindowCtrl {
public:
    engine::Ref<engine::GameObject> FinishButton;
    std::shared_ptr<AdWindowOptions> _options;
    void SetOptions(ClosableWindowOptionsPtr options) override;
    void OnClickFinishButton();
    void OnClickCloseButton();
};

// Registers the reward windows' templates and points the development ad seam
// and the director's collect-rewards hook at them.
void RegisterRewardWindowTemplates();
