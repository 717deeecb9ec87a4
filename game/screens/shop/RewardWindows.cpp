/*
 * Runs the reward windows: daily rewards, the short display of what was earned, crate opening, and
 * the ads, one of which pays fuel. Records come from Items, the player's state from LocalStore,
 * and rewards are written back to that store. Daily claims and crate contents are committed first
 * and shown afterwards, so the display and its animations can be cut short without changing what
 * was paid. Windows publish themselves in a static instance through which their items reach them.
 * Waits run as routines or timers, so code after a wait has to expect that objects are gone.
 */
#include "game/screens/shop/RewardWindows.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/battle/director/SceneController.h"
#include "game/common/UtilsCommon.h"
#include "game/data/BuildConfig.h"
#include "game/data/CrateItemData.h"
#include "game/data/DailyRewardItemData.h"
#include "game/data/Items.h"
#include "game/data/ResourceItemData.h"
#include "game/data/SceneItemData.h"
#include "game/services/AdController.h"
#include "game/sound/SoundController.h"
#include "game/storage/LocalStore.h"
#include "game/ui/widgets/CollectItemCtrl.h"
#include "game/ui/windows/UIController.h"

using namespace engine;

namespace {

// The half circle of revealed crate pieces, in window canvas units.
constexpr float kPieceRadius = 250;
// kBomber is the id looked for in a reward's linkedRewards; kBomberUnit is the scene item that
// gives its name and thumbnail. They are used in different lookups and cannot be swapped.
constexpr int kCoin = 148, kXp = 155, kFuel = 257, kCash = 272, kBomber = 545, kBomberUnit = 411;

// Null means keep what is there: callers change a picture only when a sprite comes back, so an
// empty name or an absent controller leaves the template's own picture.
std::shared_ptr<const Sprite> SpriteByName(const std::string& name) {
    if (name.empty() || !UIController::instance) return nullptr;
    return UIController::instance->GetSpriteByName(name);
}

void ShowPair(UiImage* icon, Text* text, int itemId, int count) {
    if (icon) {
        if (auto sprite = SpriteByName(RewardCredit::IconOf(itemId))) icon->sprite = sprite;
    }
    UtilsCommon::ChangeText(text, std::to_string(count));
}

// The pair a reward shows: the last reward pair, or the last gift pair when there are gifts.
bool ShownPair(const Data::DailyRewardItemData& record, int& id, int& count) {
    // Gifts hide the rewards here even when both are filled. id and count stay untouched when the
    // chosen map is empty, so callers must test the result before using them.
    const RewardMap& map = !record.gifts.empty() ? record.gifts : record.rewards;
    if (map.empty()) return false;
    auto last = map.begin();
    for (auto it = map.begin(); it != map.end(); ++it) last = it;
    id = last->first;
    count = last->second;
    return true;
}

std::string BomberName() {
    const Data::SceneItemData* unit = Items::instance ? Items::instance->GetSceneItemById(kBomberUnit) : nullptr;
    return unit ? unit->name : std::string();
}

std::string BomberThumb() {
    const Data::SceneItemData* unit = Items::instance ? Items::instance->GetSceneItemById(kBomberUnit) : nullptr;
    return unit ? unit->renderData.thumbName : std::string();
}

void PlaySound(const char* name, float volume) {
    if (SoundController::instance) SoundController::instance->PlaySoundEffect(name, false, volume);
}

}  // namespace

// ---- Credits ----

void RewardCredit::CreditRewards(const RewardMap& rewards, const RewardMap& gifts) {
    LocalStore* store = LocalStore::instance;
    if (!store) return;
    // The store call stands first in the condition, so the credit is made even without a scene
    // controller. Only a true answer from the store raises rankChanged.
    if (store->CreditRewards(rewards, gifts) && SceneController::instance)
        SceneController::instance->rankChanged = true;
}

// Crate pieces take their picture from this fixed table and not from the item configuration. An
// unlisted id gives an empty name, which leaves the picture unchanged.
std::string RewardCredit::CratePieceSprite(int itemId) {
    switch (itemId) {
        case 106: return "booster_production_icon";
        case 107: return "booster_shield_icon";
        case 108: return "booster_attack_icon";
        case kCoin: return "coin_icon";
        case kXp: return "xp_icon";
        case kFuel: return "fuel_icon";
        case kCash: return "cash_icon";
        default: return "";
    }
}

// Tries three sources in order: the sprite name configured for the resource, the ids listed here,
// then the crate table. A configured name therefore overrides the built-in one, for instance for
// kCoin.
std::string RewardCredit::IconOf(int itemId) {
    const Data::ResourceItemData* resource = Items::instance ? Items::instance->GetResourceItem(itemId) : nullptr;
    if (resource && !resource->spriteName.empty()) return resource->spriteName;
    switch (itemId) {
        case 649: return "booster_reinforcement_icon";
        case 650: return "booster_artillery_icon";
        case 651: return "booster_medic_icon";
        case kBomber: return "item_thumb_bomber";
        default: return CratePieceSprite(itemId);
    }
}

// ---- Seven-day row ----

void SevenDaysRewardItemCtrl::SetData(const UIBehaviourOptions& base) {
    const auto* o = dynamic_cast<const SevenDaysRewardItemOptions*>(&base);
    if (!o) return;
    rewardId = o->id;
    index = o->index;
    cycle = o->cycle;
    const Data::DailyRewardItemData* record = Items::instance ? Items::instance->GetDailyRewardItem(rewardId) : nullptr;
    const int rowLength = Items::instance ? int(Items::instance->GetSevenDaysRewards().size()) : 0;
    if (BG) {
        const auto& sprite = index == 0               ? RewardPanelArrowRight
                             : index == rowLength - 1 ? RewardPanelArrowLeft
                                                      : RewardPanelArrowBoth;
        if (sprite) BG->sprite = sprite;
        BG->color = o->status == 0 ? FinishedColor : o->status == 1 ? Color::White() : ActiveColor;
    }
    std::string day;
    if (cycle == 0) {
        // The record's name carries the day's number ("Day 3").
        const std::string& name = record ? record->name : std::string();
        const size_t digits = name.find_first_of("0123456789");
        day = digits == std::string::npos ? name : std::to_string(std::atoi(name.c_str() + digits));
    } else {
        // Later cycles count on without using the names: the first card of cycle 1 is 0 + 7 + 4 =
        // 11 and the first of cycle 2 is 18.
        day = std::to_string(index + 7 * cycle + 4);
    }
    UtilsCommon::ChangeText(DayText.Get(), "DAY " + day);
    int id = 0, count = 0;
    // A collected day shows its tick in place of the reward. The test on record guards the
    // dereference, and ShownPair runs last, so id and count are set whenever shows is true.
    const bool shows = record && o->status != 0 && ShownPair(*record, id, count);
    if (ResourceItem) ResourceItem->SetActive(shows);
    if (shows) {
        RewardMap one;
        one.Add(id, count);
        // The figure has to match what a claim pays, so it goes through the window's own scaling.
        // The map holds exactly one pair, which makes begin() valid after the conversion. Without
        // a window the plain count is shown.
        const int converted = DailyRewardsWindowCtrl::instance
                                  ? DailyRewardsWindowCtrl::instance->GetConvertedReward(one).begin()->second
                                  : count;
        ShowPair(ResourceIcon.Get(), ResourceText.Get(), id, converted);
    }
    const bool linked = record && !record->linkedRewards.empty();
    if (LinkedRewardPanel) LinkedRewardPanel->SetActive(linked);
    if (linked && record->linkedRewards.front() == kBomber) {
        UtilsCommon::ChangeText(LinkedRewardText.Get(), BomberName());
        if (LinkedRewardIcon)
            if (auto sprite = SpriteByName(BomberThumb())) LinkedRewardIcon->sprite = sprite;
    }
    if (TickMark) TickMark->SetActive(o->status == 0);
}

// Shows one timed reward: hides the claim button, rebuilds the list of rewards, then works out the
// wait still left and starts a countdown that brings the button back. Calling it again restarts
// the countdown.
void DailyRewardItemCtrl::SetData(int id) {
    rewardId = id;
    if (ClaimButton) ClaimButton->SetActive(false);
    const Data::DailyRewardItemData* record = Items::instance ? Items::instance->GetDailyRewardItem(id) : nullptr;
    LocalStore* store = LocalStore::instance;
    if (!record || !store) return;
    if (RewardsPanel && UIController::instance) {
        for (int i = RewardsPanel->childCount() - 1; i >= 0; --i) Destroy(RewardsPanel->GetChild(i));
        for (const auto& [itemId, count] : record->rewards) {
            GameObject* entry = Templates::Instantiate(UIController::instance->ResourceItem, RewardsPanel.Get());
            if (entry)
                ShowPair(entry->GetComponentInChildren<UiImage>(true), entry->GetComponentInChildren<Text>(true),
                         itemId, count);
        }
    }
    // The store answers a never-stored stamp with its own start (reward 197's span included).
    const DateTime stamp = store->GetLastCollectedTimeOfReward(id);
    const int elapsed = int(DateTime::UtcNow().SecondsSince(stamp));
    // With a time of 3600 and 1000 seconds gone, 2600 remain. After 4000 seconds the difference is
    // -400 and the clamp turns it into 0, so the reward can be claimed without a further wait.
    remainingSeconds = std::max(0, record->time - elapsed);
    UtilsCommon::ChangeText(Timer.Get(), std::to_string(remainingSeconds));
    if (Timer) Timer->gameObject()->SetActive(true);
    if (_countDown) StopRoutine(_countDown);
    _countDown = StartRoutine(_CountDown(remainingSeconds));
}

engine::Routine DailyRewardItemCtrl::_CountDown(int seconds) {
    co_await UtilsCommon::WaitForRealTime(float(seconds));
    // Cleared as soon as the wait is over, so that a later SetData does not try to stop a routine
    // that has already done its work.
    _countDown = {};
    if (Timer) Timer->gameObject()->SetActive(false);
    if (ClaimButton) ClaimButton->SetActive(true);
}

void DailyRewardItemCtrl::OnClickClaimButton() {
    if (DailyRewardsWindowCtrl::instance) DailyRewardsWindowCtrl::instance->ClaimDailyReward(rewardId);
}

DailyRewardsWindowCtrl* DailyRewardsWindowCtrl::instance = nullptr;

void DailyRewardsWindowCtrl::Awake() { instance = this; }

void DailyRewardsWindowCtrl::OnDestroy() {
    // Only the current holder clears the pointer; a newer window may have taken it over before
    // this one is destroyed.
    if (instance == this) instance = nullptr;
}

void DailyRewardsWindowCtrl::SetOptions(ClosableWindowOptionsPtr o) {
    ClosableWindowCtrl::SetOptions(std::move(o));
    _LoadRewardItems();
}

// Copies the daily state out of the store and rebuilds the row from it. The fields must be filled
// before the loops, because GetStatusOfReward reads them and the cards' amounts are scaled by
// cycle. Runs when options are set and after each claim.
void DailyRewardsWindowCtrl::_LoadRewardItems() {
    LocalStore* store = LocalStore::instance;
    if (!store || !Items::instance) return;
    dailyRewardReadyForCollect = store->GetDailyRewardReadyForCollect();
    collectedDailyRewards = store->GetCollectedDailyRewards();
    tomorrowsReward = store->GetTomorrowsReward();
    cycle = store->GetDailyRewardCycle();
    std::vector<SevenDaysRewardItemOptions> records;
    const std::vector<int> row = Items::instance->GetSevenDaysRewards();
    for (size_t i = 0; i < row.size(); ++i) {
        SevenDaysRewardItemOptions r;
        r.id = row[i];
        r.index = int(i);
        r.cycle = cycle;
        r.status = GetStatusOfReward(row[i]);
        records.push_back(r);
    }
    if (cycle > 0 && !records.empty()) records.pop_back();
    if (GameObject* list = DailyRewardsDataListComponent.Get()) {
        for (int i = list->childCount() - 1; i >= 0; --i) Destroy(list->GetChild(i));
        for (const auto& r : records) {
            GameObject* entry = Templates::Instantiate(DailyRewardItem, list);
            if (!entry) break;
            entry->SetName("Day" + std::to_string(r.index));
            if (auto* item = entry->GetComponent<SevenDaysRewardItemCtrl>()) item->SetData(r);
        }
    }
    // The claim area follows 0.1 seconds later. A reload within that time drops the pending
    // refresh, so it runs once, with the newest state.
    if (_refresh) StopRoutine(_refresh);
    _refresh = StartRoutine(_RefreshAfter(0.1f));
}

engine::Routine DailyRewardsWindowCtrl::_RefreshAfter(float seconds) {
    co_await UtilsCommon::WaitForRealTime(seconds);
    _refresh = {};
    RefreshClaimArea();
}

// Works from the fields loaded by _LoadRewardItems and does not ask the store; -1 means no reward.
// A ready reward takes precedence over tomorrow's. When neither exists, or the record is missing,
// the panel is hidden.
void DailyRewardsWindowCtrl::RefreshClaimArea() {
    if (ClaimButton) {
        ClaimButton->SetInteractable(dailyRewardReadyForCollect != -1);
        // A claim that cannot be made looks faded.
        engine::GameObject* button = ClaimButton->gameObject();
        auto* group = button->GetComponent<engine::CanvasGroup>();
        if (!group) group = button->AddComponent<engine::CanvasGroup>();
        group->alpha = dailyRewardReadyForCollect != -1 ? 1.f : 0.45f;
    }
    const int shown = dailyRewardReadyForCollect != -1 ? dailyRewardReadyForCollect : tomorrowsReward;
    const Data::DailyRewardItemData* record =
        shown != -1 && Items::instance ? Items::instance->GetDailyRewardItem(shown) : nullptr;
    if (TodaysAndTomorrowsRewardPanel) TodaysAndTomorrowsRewardPanel->SetActive(record != nullptr);
    if (!record) return;
    UtilsCommon::ChangeText(TodaysAndTomorrowsRewardPanelText.Get(),
                            dailyRewardReadyForCollect != -1 ? "TODAY'S REWARD" : "TOMORROW'S REWARD");
    int id = 0, count = 0;
    const bool pair = ShownPair(*record, id, count);
    if (TodaysAndTomorrowsRewardPanelResourceItem) TodaysAndTomorrowsRewardPanelResourceItem->SetActive(pair);
    if (pair) {
        RewardMap one;
        one.Add(id, count);
        ShowPair(TodaysAndTomorrowsRewardPanelResourceIcon.Get(), TodaysAndTomorrowsRewardPanelResourceText.Get(), id,
                 GetConvertedReward(one).begin()->second);
    }
    const bool linked = !record->linkedRewards.empty();
    if (TodaysAndTomorrowsRewardPanelLinkedRewardItem) TodaysAndTomorrowsRewardPanelLinkedRewardItem->SetActive(linked);
    if (linked && record->linkedRewards.back() == kBomber) {
        UtilsCommon::ChangeText(TodaysAndTomorrowsRewardPanelLinkedRewardText.Get(), BomberName());
        if (TodaysAndTomorrowsRewardPanelLinkedRewardIcon)
            if (auto sprite = SpriteByName(BomberThumb()))
                TodaysAndTomorrowsRewardPanelLinkedRewardIcon->sprite = sprite;
    }
}

// 0 is collected, 1 ready to claim, 2 neither. The collected list is searched first, so an id
// found there gives 0 even when it is also the ready one.
int DailyRewardsWindowCtrl::GetStatusOfReward(int rewardId) const {
    for (int id : collectedDailyRewards)
        if (id == rewardId) return 0;
    return rewardId == dailyRewardReadyForCollect ? 1 : 2;
}

// Works on a copy and raises only the last pair in the map's own order, by multiplier times value
// for each cycle. If the multiplier were 0.5, a count of 100 in cycle 2 would become 100 + 0.5 *
// 100 * 2 = 200. In cycle 0 the added part is zero. Fractions are cut off.
RewardMap DailyRewardsWindowCtrl::GetConvertedReward(const RewardMap& map) const {
    RewardMap copy = map;
    if (copy.empty()) return copy;
    int lastKey = 0;
    for (const auto& [id, count] : copy) lastKey = id;
    int* last = copy.Find(lastKey);
    const float value = float(*last);
    *last = int(value + BuildConfig::dailyRewardCycleMultiplier * value * float(cycle));
    return copy;
}

void DailyRewardsWindowCtrl::OnClickClaimButton() {
    LocalStore* store = LocalStore::instance;
    if (!store || !Items::instance) return;
    // Asked again: the row on screen may be older than the clock.
    const int ready = store->GetDailyRewardReadyForCollect();
    if (ready == -1) return;
    const Data::DailyRewardItemData* record = Items::instance->GetDailyRewardItem(ready);
    if (!record) return;
    // The cycle is read before the claim is stored, and both maps are converted once, so the
    // amounts credited and the amounts shown are the same. Rewards and gifts are scaled
    // separately: the last pair of each is raised.
    cycle = store->GetDailyRewardCycle();
    const RewardMap rewards = GetConvertedReward(record->rewards);
    const RewardMap gifts = GetConvertedReward(record->gifts);
    // The claim and its credit are one commit: quitting at any point stores
    // both or neither, so a reward is never paid twice nor lost.
    engine::Settings::Transaction claim(store->settings());
    RewardCredit::CreditRewards(rewards, gifts);
    for (int linked : record->linkedRewards)
        if (linked == kBomber) store->UnlockBomber();
    store->SetDailyRewardCollected(ready);
    claim.Commit();
    if (UIController::instance) UIController::instance->ShowCollectRewardsWindow(rewards, gifts, true);
    _LoadRewardItems();
}

// Pays a timed reward at its plain amount, without the cycle scaling and without gifts or linked
// rewards. The time of the claim goes into the same commit as the credit.
void DailyRewardsWindowCtrl::ClaimDailyReward(int rewardId) {
    LocalStore* store = LocalStore::instance;
    const Data::DailyRewardItemData* record = Items::instance ? Items::instance->GetDailyRewardItem(rewardId) : nullptr;
    if (!store || !record) return;
    engine::Settings::Transaction claim(store->settings());
    RewardCredit::CreditRewards(record->rewards, {});
    store->SetRewardCollected(rewardId, DateTime::UtcNow());
    claim.Commit();
    if (UIController::instance) UIController::instance->ShowCollectRewardsWindow(record->rewards, {}, true);
    _LoadRewardItems();
}

// ---- Collect rewards ----

CollectRewardsWindowCtrl* CollectRewardsWindowCtrl::instance = nullptr;

void CollectRewardsWindowCtrl::OnDestroy() {
    _CancelTimer();
    if (instance == this) instance = nullptr;
}

void CollectRewardsWindowCtrl::_CancelTimer() {
    if (collectTimer) Engine::Current().scheduler().CancelTimer(collectTimer);
    collectTimer = {};
}

void CollectRewardsWindowCtrl::SetOptions(ClosableWindowOptionsPtr o) {
    instance = this;
    ClosableWindowCtrl::SetOptions(std::move(o));
    auto own = OptionsAs<CollectRewardsWindowOptions>();
    if (!own) return;
    _rewards = own->earnedRewards;
    _gifts = own->earnedGifts;
    _credited = own->credited;
    // Reset for each new set of options; left true on a reused window, it would make
    // OnEndCollection return before crediting or closing.
    _collected = false;
    if (GameObject* panel = RewardsPanel.Get(); panel && UIController::instance) {
        for (int i = panel->childCount() - 1; i >= 0; --i) Destroy(panel->GetChild(i));
        const auto add = [&](const RewardMap& map) {
            for (const auto& [id, count] : map) {
                GameObject* entry = Templates::Instantiate(UIController::instance->ResourceItem, panel);
                if (entry)
                    ShowPair(entry->GetComponentInChildren<UiImage>(true), entry->GetComponentInChildren<Text>(true),
                             id, count);
            }
        };
        add(_rewards);
        add(_gifts);
    }
    if (SceneController::instance && SceneController::instance->warStarted) {
        OnEndCollection();
        return;
    }
    _CancelTimer();
    Ref<CollectRewardsWindowCtrl> self(this);
    collectTimer = Engine::Current().scheduler().AddTimer(
        0.5,
        [self] {
            if (self) {
                // The timer has fired, so its handle is dropped before OnEndCollection, which
                // would otherwise try to cancel it.
                self->collectTimer = {};
                self->OnEndCollection();
            }
        },
        true, gameObject());
}

// Settles the window once, whether the timer, a started war or StopImmediate gets here first.
// _collected is raised before the credit and Close, so a repeated call finds it set and does not
// pay again.
void CollectRewardsWindowCtrl::OnEndCollection() {
    _CancelTimer();
    if (_collected) return;
    _collected = true;
    // Rewards marked as credited were put in the store before the window opened; paying them here
    // too would double them.
    if (!_credited) RewardCredit::CreditRewards(_rewards, _gifts);
    _rewards = {};
    _gifts = {};
    Close();
    if (SceneController::instance) SceneController::instance->CheckAndUpdateEarnedRewards();
}

void CollectRewardsWindowCtrl::StopImmediate() { OnEndCollection(); }

// ---- Crates ----

void CrateCollectItemCtrl::SetData(int id, int n) {
    itemId = id;
    count = n;
    collected = false;
}

void CrateCollectItemCtrl::Open() {
    if (ItemImage)
        if (auto sprite = SpriteByName(RewardCredit::CratePieceSprite(itemId))) ItemImage->sprite = sprite;
    UtilsCommon::ChangeText(CountText.Get(), "+" + std::to_string(count));
    gameObject()->SetActive(true);
}

// Only plays the piece's departure. Its content went to the store in OnClickCrate, so a piece that
// is not tapped loses nothing.
void CrateCollectItemCtrl::Collect() {
    if (collected) return;
    collected = true;
    if (Glow) Glow->SetActive(false);
    StartRoutine(_SendIcons());
}

engine::Routine CrateCollectItemCtrl::_SendIcons() {
    // One icon for every three items, rounded down: a count of 10 sends 3, while a count of 2
    // sends none and the piece just disappears.
    const int icons = count / 3;
    GameObject* parent = gameObject()->parent();
    for (int i = 0; i < icons; ++i) {
        if (Templates::Has(CollectItem) && parent) {
            // Icons go under the piece's parent, so they stay visible when the piece itself is
            // switched off at the end.
            GameObject* icon = Templates::Instantiate(CollectItem, parent);
            if (auto* rt = icon ? icon->GetComponent<RectTransform>() : nullptr) {
                if (auto* own = gameObject()->GetComponent<RectTransform>())
                    rt->anchoredPosition = own->anchoredPosition;
                icon->transform().SetLocalRotationZ(float(Random::Fx().Range(0, 360)));
            }
            if (auto* flying = icon ? icon->GetComponent<CollectItemCtrl>() : nullptr) flying->SetData(itemId);
            if (icon) {
                // Gone in any case after its flight time.
                Ref<GameObject> flying(icon);
                Engine::Current().scheduler().AddTimer(
                    4,
                    [flying] {
                        if (flying) Destroy(flying.Get());
                    },
                    true, icon);
            }
        }
        ++flyingIconsMade;
        co_await UtilsCommon::WaitForRealTime(0.01f);
    }
    gameObject()->SetActive(false);
}

CrateOpenWindowCtrl* CrateOpenWindowCtrl::instance = nullptr;

void CrateOpenWindowCtrl::Awake() { instance = this; }

void CrateOpenWindowCtrl::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void CrateOpenWindowCtrl::SetOptions(ClosableWindowOptionsPtr o) {
    ClosableWindowCtrl::SetOptions(std::move(o));
    _options = OptionsAs<CrateOpenWindowOptions>();
    if (_options) Init();
}

// Prepares the next crate and takes it off the count right away, so count holds the crates still
// to come after the one on screen. A count of 3 drops to 2, 1 and 0 over three openings, and _Open
// closes the window after the third.
void CrateOpenWindowCtrl::Init() {
    const Data::CrateItemData* crate = Items::instance ? Items::instance->GetCrateItem(_options->crateId) : nullptr;
    if (CrateImage && crate)
        if (auto sprite = SpriteByName(crate->spriteName)) CrateImage->sprite = sprite;
    if (CrateButton) CrateButton->SetInteractable(true);
    if (Glow) Glow->SetActive(true);
    _options->count -= 1;
}

void CrateOpenWindowCtrl::OnClickCrate() {
    // The button's interactable state doubles as the lock: it is dropped here and raised again by
    // Init, so quick taps on the button cannot open one crate twice.
    if (!_options || (CrateButton && !CrateButton->interactable())) return;
    if (CrateButton) CrateButton->SetInteractable(false);
    PlaySound("crate_reward", 1);
    const Data::CrateItemData* crate = Items::instance ? Items::instance->GetCrateItem(_options->crateId) : nullptr;
    contents = {};
    if (crate) contents = crate->GenerateRewards();
    else Log::Error("Crate " + std::to_string(_options->crateId) + " is not in the configuration");
    // The contents are paid for: they go to the store before any animation,
    // in one commit with the crate leaving the pending ones, so closing the
    // window or quitting mid-way keeps them and the crate is not offered again.
    if (LocalStore* store = LocalStore::instance) {
        engine::Settings::Transaction open(store->settings());
        for (const auto& [id, count] : contents) store->CreditCratePiece(id, count);
        store->TakePendingCrate(_options->crateId);
        open.Commit();
    }
    StartRoutine(_Open(contents));
}

// Only shows what OnClickCrate has already stored. contents is taken by value and lives in the
// routine, so across the waits it does not depend on the field of the same name. With four pieces,
// 1 + 1 + 4 * 0.25 = 3 seconds pass before the next crate is prepared or the closing wait begins.
engine::Routine CrateOpenWindowCtrl::_Open(RewardMap contents) {
    if (Glow) Glow->SetActive(false);
    co_await UtilsCommon::WaitForRealTime(1);
    ChangeCrateImageToOpen();
    PlaySound("coin_collection", 0.2f);
    for (auto& piece : pieces)
        if (piece) Destroy(piece->gameObject());
    pieces.clear();
    const float step = AngleStep(int(contents.size()));
    float angle = 0;
    GameObject* parent = PiecesParent ? PiecesParent.Get() : gameObject();
    for (const auto& [id, count] : contents) {
        GameObject* entry = Templates::Instantiate(CrateCollectItem, parent);
        auto* piece = entry ? entry->GetComponent<CrateCollectItemCtrl>() : nullptr;
        if (piece) {
            if (auto* rt = entry->GetComponent<RectTransform>())
                rt->anchoredPosition = GetCrateCollectItemPosition(angle, kPieceRadius);
            piece->SetData(id, count);
            pieces.emplace_back(piece);
        }
        angle += step;
    }
    co_await UtilsCommon::WaitForRealTime(1);
    for (auto& piece : pieces) {
        if (piece) piece->Open();
        co_await UtilsCommon::WaitForRealTime(0.25f);
    }
    if (_options->count > 0) {
        Init();
        co_return;
    }
    co_await UtilsCommon::WaitForRealTime(3);
    Close();
}

// Spreads the pieces over a half circle, both ends included: 4 pairs give a step of 60 degrees, so
// 0, 60, 120 and 180. One pair or none gives 0, which avoids a division by zero.
float CrateOpenWindowCtrl::AngleStep(int pairs) { return pairs > 1 ? 180.f / float(pairs - 1) : 0.f; }

void CrateOpenWindowCtrl::ChangeCrateImageToOpen() {
    if (CrateImage)
        if (auto sprite = SpriteByName("crate_open")) CrateImage->sprite = sprite;
}

// Angle 0 lies to the right of the crate, 90 above it and 180 to the left. With the crate at (0,
// -80) and a radius of 250 these are (250, -80), (0, 170) and (-250, -80).
engine::Vector2 CrateOpenWindowCtrl::GetCrateCollectItemPosition(float angle, float radius) const {
    Vector2 origin{0, 0};
    if (CrateButton)
        if (auto* rt = CrateButton->gameObject()->GetComponent<RectTransform>()) origin = rt->anchoredPosition;
    const float a = angle * 3.14159265f / 180.f;
    return {origin.x + std::cos(a) * radius, origin.y + std::sin(a) * radius};
}

// ---- Ads ----

FuelRewardAdWindowCtrl* FuelRewardAdWindowCtrl::instance = nullptr;

void FuelRewardAdWindowCtrl::Awake() { instance = this; }

void FuelRewardAdWindowCtrl::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void FuelRewardAdWindowCtrl::OnClickWatchButton() {
    if (!AdController::instance) {
        Log::Info("Ads: no ad available");
        return;
    }
    Ref<FuelRewardAdWindowCtrl> self(this);
    AdController::instance->ShowRewardAd([self] {
        // The store is fetched when the callback runs, and the fuel is added even if the window
        // has gone by then; only closing needs self.
        if (LocalStore* store = LocalStore::instance) store->SetFuelCount(store->fuelCount() + kFuelForAd);
        if (self) self->Close();
    });
}

void AdWindowCtrl::SetOptions(ClosableWindowOptionsPtr o) {
    ClosableWindowCtrl::SetOptions(std::move(o));
    _options = OptionsAs<AdWindowOptions>();
    // A callback marks a rewarded ad, which waits for the player; without one the ad closes by
    // itself after a second. A close routine left from earlier options is stopped below, as it
    // would end a rewarded ad early.
    const bool rewarded = _options && _options->callback;
    if (FinishButton) FinishButton->SetActive(rewarded);
    StopCloseRoutine();
    if (!rewarded) CloseAfterRealTime(1);
}

void AdWindowCtrl::OnClickFinishButton() {
    // In this window the callback runs only on this path, and before Close. The local copy keeps
    // the call independent of _options changing meanwhile.
    auto o = _options;
    if (o && o->callback) o->callback();
    Close();
}

void AdWindowCtrl::OnClickCloseButton() {
    // Leaves a rewarded ad without running its callback. For an ad with no callback the tap is
    // ignored and the timed close ends it.
    if (_options && _options->callback) Close();
}
