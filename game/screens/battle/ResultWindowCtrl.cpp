/*
 * Shows how a battle ended and carries out what the player picks next. SetOptions rebuilds the
 * whole window for victory or defeat, including the reward icons and the size of the coin offer,
 * from the scene's current mission and the item data. OK and Retry hand their work to the loading
 * curtain, with _curtainPending blocking further choices until it runs. The two ad buttons act
 * only from the ad's reward callback. Both kinds of retry meet in _Restart, which takes the fuel
 * before it touches the battle.
 */
#include "game/screens/battle/ResultWindowCtrl.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/battle/director/SceneController.h"
#include "game/data/BossItemData.h"
#include "game/data/Items.h"
#include "game/data/Utils.h"
#include "game/screens/battle/BattleWindowParts.h"
#include "game/screens/battle/PauseWindowCtrl.h"
#include "game/services/AdController.h"
#include "game/services/MediationController.h"
#include "game/sound/SoundController.h"
#include "game/storage/LocalStore.h"
#include "game/ui/windows/LoadingWindowCtrl.h"
#include "game/ui/windows/UIController.h"

using namespace engine;

ResultWindowCtrl* ResultWindowCtrl::instance = nullptr;

namespace {
void Show(const Ref<GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}
// Coins and item 155 are the two ids whose icons are requested without the glow.
bool Glows(int itemId) { return itemId != 155 && itemId != SceneController::kCoins; }
int MissionCost() { return Items::instance ? Items::instance->missionCost : 0; }
// How many times the coins of a victory a watched ad brings (1 when the configuration has none).
int RewardByAdMultiplier() {
    const Items* items = Items::instance;
    if (!items) return 1;
    auto item = items->GetItemByName("GAME_CONFIGS", "GET_REWARD_BY_AD_MULTIPLYER");
    // The value sits at the nested path data, C, v of the item's data, and 1 is used when it
    // cannot be read. A multiplier of 1 means no extra coins.
    return item && item->data ? Utils::GetInt(*item->data, {"data", "C", "v"}, 1) : 1;
}
}  // namespace

void ResultWindowCtrl::Awake() {
    ClosableWindowCtrl::Awake();
    instance = this;
}

void ResultWindowCtrl::OnDestroy() {
    // A window that has replaced this one as the instance keeps its place.
    if (instance == this) instance = nullptr;
    ClosableWindowCtrl::OnDestroy();
}

void ResultWindowCtrl::SetOptions(ClosableWindowOptionsPtr o) {
    ClosableWindowCtrl::SetOptions(std::move(o));
    // Options of another type leave _options null, and the method stops before changing any of the
    // window's panels.
    _options = OptionsAs<ResultWindowOptions>();
    if (!_options) return;
    instance = this;
    _curtainPending = false;
    _isVictory = _options->victory;
    Show(VictoryText, _isVictory);
    Show(OKButton, _isVictory);
    Show(DefeatText, !_isVictory);
    Show(ImprovementReward, !_isVictory);
    Show(RetryButton, !_isVictory);
    Show(UpgradeButton, !_isVictory);
    // Hidden until the coin count is known. The end of this method shows it again if there is
    // something to offer.
    Show(GetRewardByAdPanel, false);

    const SceneController* sc = SceneController::instance;
    const Items* items = Items::instance;
    // Without a scene controller the window treats the battle as campaign mission 0.
    const int mission = sc ? sc->currentMission : 0;
    const Data::MissionType type = sc ? sc->currentMissionType : Data::MissionType::CAMPAIGN;
    if (type == Data::MissionType::BOSSES) {
        const Data::BossItemData* boss = items ? items->GetBossItem(mission) : nullptr;
        if (MissionLabel) MissionLabel->text = "BOSS";
        if (MissionText) MissionText->text = boss ? boss->name : "";
    } else if (type == Data::MissionType::CAMPAIGN) {
        if (MissionLabel) MissionLabel->text = "MISSION";
        if (MissionText) MissionText->text = std::to_string(mission);
    }

    std::optional<Data::OrderedMap<int, int>> rewards;
    if (items) rewards = items->GetRewardsFromMission(mission, type);
    const bool showRewards = _isVictory && rewards && !rewards->empty();
    Show(RewardLabel, showRewards);
    if (RewardsPanel) {
        // The window may be filled more than once, so the previous battle's icons are removed
        // first. Counting down keeps the remaining indexes valid if a child leaves the list at
        // once.
        for (int i = RewardsPanel->childCount() - 1; i >= 0; --i) Destroy(RewardsPanel->GetChild(i));
    }
    // These refer to the icons just destroyed, so they are reset before new ones are added. A
    // battle without coins then reports a null icon and a count of 0.
    _coinResourceItem = {};
    _coinCountText = {};
    _coinCount = 0;
    // Rewards and gifts share this helper. It remembers the coin icon's text and count, because
    // the ad offer is computed from that count and later rewrites that text.
    auto add = [this](int itemId, int count) {
        if (!RewardsPanel) return;
        Text* countText = nullptr;
        GameObject* icon = AddResourceIcon(RewardsPanel.Get(), itemId, count, Glows(itemId), &countText);
        if (itemId == SceneController::kCoins) {
            _coinResourceItem = Ref<GameObject>(icon);
            _coinCountText = Ref<Text>(countText);
            _coinCount = count;
        }
    };
    if (showRewards)
        for (const auto& [itemId, count] : *rewards) add(itemId, count);
    if (_isVictory && items) {
        const Data::OrderedMap<int, int>* gifts = items->GetGiftsFromMission(mission);
        if (gifts && !gifts->empty()) {
            for (const auto& [itemId, count] : *gifts) add(itemId, count);
            // The battle music is stopped only when the victory brings gifts.
            if (SoundController::instance) SoundController::instance->StopGamePlayBGM();
        }
    }

    // The upgrade hint appears after a defeat when at least one unit in the deck is among those
    // that can be upgraded now.
    bool hint = false;
    if (!_isVictory && items && LocalStore::instance) {
        const std::vector<int> upgradable = items->GetUpgradeAvailableUnits();
        for (int id : LocalStore::instance->GetDeck())
            if (std::find(upgradable.begin(), upgradable.end(), id) != upgradable.end()) hint = true;
    }
    Show(HintPanel, hint);
    // The get-coins offer: on a victory that pays coins, a watched ad brings
    // them again as many times more as the configuration says.
    rewardByAdCount = _isVictory && _coinCount > 0 ? _coinCount * std::max(0, RewardByAdMultiplier() - 1) : 0;
    // The offer holds only the extra coins, since the victory's own are counted already. With 100
    // coins and a multiplier of 3 it is 100 * (3 - 1) = 200; a multiplier of 1 or less gives 0 and
    // keeps the panel hidden.
    Show(GetRewardByAdPanel, rewardByAdCount > 0);
    if (GetRewardByAdResourceItem) GetRewardByAdResourceItem->text = "+" + std::to_string(rewardByAdCount);
    if (RetryButtonResourceItem) RetryButtonResourceItem->text = std::to_string(MissionCost());
    for (const auto& item : VictoryItems) Show(item, _isVictory);
    for (const auto& item : DefeatItems) Show(item, !_isVictory);
    if (MediationController::instance) MediationController::instance->RecreateBannerAd();
}

void ResultWindowCtrl::Close() {
    // isClosing is read before the base class runs, so a repeated Close on a window already
    // closing does not hide the banner again.
    if (!isClosing && MediationController::instance) MediationController::instance->HideBannerAd();
    ClosableWindowCtrl::Close();
}

void ResultWindowCtrl::OnClickOKButton() {
    if (_curtainPending || !UIController::instance) return;
    // The outcome is copied into the callback, so the choice of screen does not depend on the
    // window still existing.
    const bool victory = _isVictory;
    Ref<ResultWindowCtrl> self(this);
    _curtainPending = UIController::instance->ShowLoadingWindow([self, victory] {
        SceneController* sc = SceneController::instance;
        // The mission number is read before the unload and kept, because both the screen choice
        // and the step into the second mission depend on it.
        const int mission = sc ? sc->currentMission : 0;
        UIController* ui = UIController::instance;
        if (mission > 1 && ui) {
            if (victory) ui->ShowMissionsWindow();
            else ui->ShowMainMenuWindow();
        }
        // The finished mission is unloaded before the second one may be loaded below; the reverse
        // order would unload the new battle.
        if (sc) sc->UnloadMission();
        if (AdController::instance) AdController::instance->ShowNonRewardAdRemote();
        // The first victory leads straight into the second mission.
        if (sc && mission == 1) sc->LoadCampaign(2);
        if (self) self->Close();
    }) != nullptr;
}

void ResultWindowCtrl::OnClickRetryButton() {
    if (_curtainPending || !UIController::instance) return;
    Ref<ResultWindowCtrl> self(this);
    _curtainPending = UIController::instance->ShowLoadingWindow([self] {
        if (self) self->_Restart(true);
    }) != nullptr;
}

// Payment comes first, so a refusal leaves the finished battle untouched and releases the buttons.
// Once it is paid, the pause is lifted before the restart and the window closes last. The flag
// tells whether an interstitial is shown on the way.
void ResultWindowCtrl::_Restart(bool interstitial) {
    SceneController* sc = SceneController::instance;
    if (!sc || !sc->UseCost(SceneController::kFuel, MissionCost())) {
        _curtainPending = false;  // the refusal is shown; the window stays
        return;
    }
    if (interstitial && AdController::instance) AdController::instance->ShowNonRewardAd();
    sc->Pause(false);
    RestartRunningBattle();
    Close();
}

// This way out uses no curtain: the troops window opens first, then the battle is unloaded beneath
// it.
void ResultWindowCtrl::OnClickUpgradeButton() {
    if (_curtainPending) return;
    if (UIController::instance) UIController::instance->ShowTroopsWindow("main_menu");
    if (SceneController::instance) SceneController::instance->UnloadMission();
    Close();
}

// The bonus retry is paid by a rewarded ad watched to its end: +1 to the
// player's damage until the next victory, then the retry for fuel. An ad
// whose reward comes after this window has gone still raises the damage, but
// starts no second battle.
void ResultWindowCtrl::OnClickWatchButton() {
    if (_curtainPending || !AdController::instance) return;
    Ref<ResultWindowCtrl> self(this);
    AdController::instance->ShowRewardAd([self] {
        // The bonus is stored before the window is checked, and it accumulates: a stored 2 becomes
        // 3, and a missing value becomes 1.
        if (LocalStore* store = LocalStore::instance)
            store->SetData("RewardDamage", store->GetDataInt("RewardDamage", 0) + 1);
        // False skips the interstitial, as the player has just watched a rewarded ad. The pending
        // flag is tested again because OK or Retry may have been tapped while the ad was running.
        if (self && !self->isClosing && !self->_curtainPending) self->_Restart(false);
    });
}

void ResultWindowCtrl::OnClickGetButton() {
    // Only the click is checked here. The amount is tested again when the reward arrives, as it
    // may have been granted in the meantime.
    if (rewardByAdCount <= 0 || _curtainPending || !AdController::instance) return;
    Ref<ResultWindowCtrl> self(this);
    AdController::instance->ShowRewardAd([self] {
        if (self && !self->isClosing) self->_GrantRewardByAd();
    });
}

// The coins go to the scene's earned rewards, and the icon shows the new total: 100 won plus 200
// offered reads 300.
void ResultWindowCtrl::_GrantRewardByAd() {
    if (rewardByAdCount <= 0) return;
    SceneController::Rewards coins;
    coins.Set(SceneController::kCoins, rewardByAdCount);
    if (SceneController::instance) SceneController::instance->AddToEarnedRewards(&coins);
    _coinCount += rewardByAdCount;
    if (_coinCountText) _coinCountText->text = std::to_string(_coinCount);
    // Zeroing the offer makes the grant happen once. A second reward callback stops at the check
    // at the top.
    rewardByAdCount = 0;
    if (GetRewardByAdPanel) GetRewardByAdPanel->SetActive(false);
}
