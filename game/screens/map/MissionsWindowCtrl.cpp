/*
 * Runs the campaign map: it works out which page to show, fills it with mission markers, tracks
 * the chosen mission and starts the battle. Refresh picks the page from the stored wins and
 * RenderCampaign draws it. The markers then refresh themselves, and the next playable one selects
 * itself through the window's static instance pointer, so that pointer has to be set before the
 * first draw. Wins are stored per location but compared with mission numbers that run on across
 * locations. A timed map lock ends by closing this window and showing a new one.
 */
#include "game/screens/map/MissionsWindowCtrl.h"

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/battle/director/BattleHooks.h"
#include "game/battle/director/SceneController.h"
#include "game/common/UtilsCommon.h"
#include "game/data/BossItemData.h"
#include "game/data/BuildConfig.h"
#include "game/data/Items.h"
#include "game/data/LocationItemData.h"
#include "game/data/MarketItemData.h"
#include "game/data/ShopItemData.h"
#include "game/data/TutorialItemData.h"
#include "game/data/UnitLevelItemData.h"
#include "game/data/Utils.h"
#include "game/screens/battle/BattleWindowParts.h"
#include "game/screens/battle/NewRankWindowCtrl.h"
#include "game/screens/menu/MenuWindows.h"
#include "game/screens/shop/RewardWindows.h"
#include "game/screens/shop/ShopWindows.h"
#include "game/services/AdController.h"
#include "game/services/MediationController.h"
#include "game/sound/SoundController.h"
#include "game/storage/LocalStore.h"
#include "game/ui/widgets/CountDownTimerCtrl.h"
#include "game/ui/windows/UIController.h"
#include "game/ui/windows/WindowController.h"

using namespace engine;

// The window that markers, tabs and store hooks talk to. SetOptions sets it and OnDestroy clears
// it, so callers test it for null.
MissionsWindowCtrl* MissionsWindowCtrl::instance = nullptr;

namespace {

const Data::LocationItemData* Location(Data::LocationType type) {
    return Items::instance ? Items::instance->GetLocationItem(type) : nullptr;
}
// A location without a record, or a missing store, counts as unlocked, so no offer page appears
// for it.
bool LocationLocked(Data::LocationType type) {
    const Data::LocationItemData* l = Location(type);
    return l && LocalStore::instance && !LocalStore::instance->IsLocationUnlocked(l->itemId);
}
Data::LocationType TypeOf(int mission) {
    return Items::instance ? Items::instance->GetLocationTypeFromMission(mission) : Data::LocationType::LOCATION_1;
}
bool Development() { return BuildConfig::env == Data::ENVIRONMENT::DEVELOPMENT; }
}  // namespace

// ---- Marker ----

void CampaignItemCtrl::Setup(int m, Data::LocationType type) {
    mission = m;
    locationType = type;
}

// Draws the marker from the stored wins and may also change the window's selection, so call it
// only once the window's marker list is complete.
void CampaignItemCtrl::Refresh() {
    const int wins = MissionsWindowCtrl::Wins(locationType);
    const Data::LocationItemData* location = Location(locationType);
    const int first = location ? location->startMisison : 1;
    const int last = location ? location->endMission : mission;
    // The next playable mission gets the finished colour too: with 5 wins, missions 1 to 6 have it
    // and 7 does not. A location's first mission has it even without wins.
    if (BG) BG->color = (mission == first || mission <= wins + 1) ? FinishedColor : NormalColor;
    if (FlagNormal) FlagNormal->SetActive(wins < mission);
    if (FlagFinished) FlagFinished->SetActive(wins >= mission);
    if (MissionText) MissionText->text = std::to_string(mission);
    MissionsWindowCtrl* window = MissionsWindowCtrl::instance;
    // With every mission of the location won there is no next one, so the last mission is selected
    // instead.
    const bool next = mission == wins + 1 || (wins == last && mission == last);
    if (next && window) window->OnClickMissionItem(mission);
    // Read after the possible selection above, so a marker that has just selected itself shows its
    // arrow.
    if (IndicatorArrow) IndicatorArrow->SetActive(window && window->selectedMission == mission);
}

void CampaignItemCtrl::OnClick() {
    if (MissionsWindowCtrl::instance) MissionsWindowCtrl::instance->OnClickMissionItem(mission);
}

// ---- Location and boss entries ----

std::string LocationItemCtrl::ShownName(const std::string& name) { return name.size() > 9 ? name.substr(9) : name; }

void LocationItemCtrl::Setup(int locationId) {
    itemId = locationId;
    const Data::LocationItemData* l = Items::instance ? Items::instance->GetLocationItem(locationId) : nullptr;
    if (NameText) NameText->text = l ? ShownName(l->name) : "";
    if (Thumb && l && UIController::instance)
        if (auto sprite = UIController::instance->GetSpriteByName(l->thumb)) Thumb->sprite = sprite;
    // Stays hidden when the record or the store is missing, as well as for a locked location.
    if (NamePanelButtonBG)
        NamePanelButtonBG->SetActive(l && LocalStore::instance && LocalStore::instance->IsLocationUnlocked(locationId));
}

void LocationItemCtrl::OnClick() {
    if (MissionsWindowCtrl* w = MissionsWindowCtrl::instance) w->OnClickLocationItem(itemId);
}

// Fills the entry from the boss record and the stored level. Without a record or a store only the
// id is set and the widgets keep what they showed.
void BossItemCtrl::Setup(int id) {
    bossId = id;
    const Items* items = Items::instance;
    LocalStore* store = LocalStore::instance;
    const Data::BossItemData* boss = items ? items->GetBossItem(id) : nullptr;
    if (!boss || !store) return;
    if (NameText) NameText->text = boss->name;
    if (Thumb && UIController::instance)
        if (auto sprite = UIController::instance->GetSpriteByName(boss->renderData.thumbName)) Thumb->sprite = sprite;
    const int level = store->GetBossLevel(id);
    const int levels = int(items->GetBossLevels().size());
    if (LevelText) LevelText->text = std::to_string(level);
    // A fraction of the level count, for example 3 of 12 levels gives 0.25. An empty level list
    // gives 0 instead of a division by zero.
    levelProgress = levels > 0 ? float(level) / float(levels) : 0.f;
    const Data::UnitLevelItemData* levelItem = items->GetBossLevelItem(level);
    auto show = [](const Ref<GameObject>& o, bool on) {
        if (o) o->SetActive(on);
    };
    // No level item for the stored level means that there is nothing further to fight, so the
    // entry shows as completed and leaves before the rank and reward lookups that need the item.
    show(CompletedPanel, !levelItem);
    show(RewardsPanel, levelItem != nullptr);
    if (!levelItem) {
        show(FightButton, false);
        show(NeedPlayerRankPanel, false);
        return;
    }
    if (RewardsPanel) {
        // Setup can run again on the same entry, and without this the icons would pile up.
        UtilsCommon::ClearAllChildren(RewardsPanel.Get());
        if (auto rewards = items->GetRewardsFromMission(id, Data::MissionType::BOSSES))
            for (const auto& [rid, count] : *rewards) AddResourceIcon(RewardsPanel.Get(), rid, count, false);
    }
    // A level without an unlock entry needs rank 0.
    const int rank = boss->levelUnlocks.Get(levelItem->itemId, 0);
    const bool open = store->currentRank() >= rank;
    show(FightButton, open);
    show(NeedPlayerRankPanel, !open);
    if (NeedPlayerRankInfoText) NeedPlayerRankInfoText->text = std::to_string(rank);
}

void BossItemCtrl::OnClickFightButton() {
    SceneController* sc = SceneController::instance;
    // The fuel is spent first. If the cost is refused, the map stays open and nothing is loaded.
    if (!sc || !Items::instance || !sc->UseCost(SceneController::kFuel, Items::instance->missionCost)) return;
    if (MissionsWindowCtrl::instance) MissionsWindowCtrl::instance->Close();
    // Set before LoadBoss, so that the mission type is already in place when loading begins.
    sc->currentMissionType = Data::MissionType::BOSSES;
    sc->LoadBoss(bossId);
}

// ---- Window ----

int MissionsWindowCtrl::Wins(Data::LocationType type) {
    // The result is compared directly with mission numbers: it is the last mission won in that
    // location, not a count that starts at the location's first mission.
    return LocalStore::instance ? LocalStore::instance->GetWins(int(type)) : 0;
}

// Built anew on each call, so a location unlocked in the meantime is taken into account at once.
// Without Items it is a default record with no missions.
MissionPages MissionsWindowCtrl::Pages() const {
    if (!Items::instance) return {};
    return MissionPages::From(*Items::instance, LocationLocked(Data::LocationType::DDAY),
                              LocationLocked(Data::LocationType::SOMME));
}

void MissionsWindowCtrl::OnDestroy() {
    // A newer window may already have taken the pointer, as when one is closed and another shown,
    // and must not lose it to the old one's destruction.
    if (instance == this) instance = nullptr;
    ClosableWindowCtrl::OnDestroy();
}

void MissionsWindowCtrl::SetOptions(ClosableWindowOptionsPtr o) {
    ClosableWindowCtrl::SetOptions(std::move(o));
    auto own = OptionsAs<MissionsWindowOptions>();
    // Refresh reads Items::instance without a test of its own, so it must not be reached from here
    // without it.
    if (!own || !Items::instance) return;
    onLocationsMode = own->isLocationsMode;
    if (onLocationsMode) selectedMissionType = Data::MissionType::CAMPAIGN;
    // Has to come before Refresh, since the markers select the next mission through this pointer
    // while they are drawn.
    instance = this;
    if (LocalStore::instance) WireStoreHooks(*LocalStore::instance);
    Refresh();
    if (MediationController::instance) MediationController::instance->HideBannerAd();
    if (UpgradeTroopsButton) UpgradeTroopsButton->SetActive(Wins(Data::LocationType::LOCATION_1) > 2);
}

void MissionsWindowCtrl::Close() {
    ClosableWindowCtrl::Close();
    // A timer left running would reopen the missions window after the player had closed it.
    _CancelMapUnlockTimer();
}

void MissionsWindowCtrl::_CancelMapUnlockTimer() {
    // The engine may already be gone during shutdown. The handle is dropped either way, so a
    // repeated call does nothing.
    if (_mapUnlockTimer)
        if (Engine* e = Engine::TryCurrent()) e->scheduler().CancelTimer(_mapUnlockTimer);
    _mapUnlockTimer = {};
}

// Each shop item of list 350 locks the map its id names, once every mission
// before it is won, until its stopwatch passes the offer time. The seconds
// left (0: not locked); `lockItem` receives the item.
int MissionsWindowCtrl::LockSeconds(int map, const Data::ShopItemData** lockItem) {
    // Maps count from 1 here while pages count from 0, so callers pass page + 1. Two callers rely
    // on it: _CheckMapLock for the page on show, and OnClickBattleButton, which needs only the
    // seconds.
    const Items* items = Items::instance;
    LocalStore* store = LocalStore::instance;
    const Data::MarketItemData* list = items ? items->GetMarketItem(350) : nullptr;
    if (!list || !store || map < 1) return 0;
    for (int id : list->GetItems()) {
        const Data::ShopItemData* item = items->GetShopItem(id);
        // An id that does not start with a number parses as 0 and matches no map, because maps
        // below 1 were turned away above.
        if (!item || std::atoi(item->id.c_str()) != map) continue;
        // The wins must match exactly: map 3 can be locked only at 16 wins. At 15 it is not
        // reached yet, and at 17 it has been played.
        if (Wins(Data::LocationType::LOCATION_1) != (map - 1) * countsPerPage || store->IsMapUnlocked(map)) continue;
        const std::string key = "map_locked_time_" + std::to_string(map);
        // Asking for the lock also registers its stopwatch, so this query has a side effect on the
        // store.
        store->markedTimer.Register(key);
        // With an offer time of 3600 and 600 seconds elapsed, 3000 remain. Zero or less counts as
        // not locked.
        const int remaining = int(item->offerTime) - int(store->markedTimer.GetElapsedTime(key));
        if (remaining <= 0) continue;
        if (lockItem) *lockItem = item;
        return remaining;
    }
    return 0;
}

void MissionsWindowCtrl::_CheckMapLock(int page) {
    // The old page's timer goes first, so that at most one unlock timer runs per window whichever
    // page is drawn next.
    _CancelMapUnlockTimer();
    mapLocked = false;
    _lockedMap = 0;
    const int map = page + 1;
    const Data::ShopItemData* item = nullptr;
    const int remaining = LockSeconds(map, &item);
    if (remaining <= 0 || !item) return;
    // The callback may run after this window has been destroyed, so it tests this reference
    // instead of using a bare this.
    Ref<MissionsWindowCtrl> self(this);
    // Bound to this window and to the map that was locked.
    _mapUnlockTimer = Engine::Current().scheduler().AddTimer(
        double(remaining),
        [self, map] {
            if (!self) return;
            // This timer has already fired, so its handle is emptied before OnUnlockMap tries to
            // cancel it.
            self->_mapUnlockTimer = {};
            self->OnUnlockMap(map);
        },
        true, gameObject());
    // OnClickUnlockNowButton depends on this flag and on _lockedMap, so both are set together and
    // cleared together.
    mapLocked = true;
    _lockedMap = map;
    if (MapLockedPanel) MapLockedPanel->SetActive(true);
    if (MapLockedTimer) MapLockedTimer->SetTime(remaining, int(item->offerTime));
    if (MapUnlockCostResourceItem) MapUnlockCostResourceItem->text = std::to_string(item->cost.cost);
}

// Buys the locked map open before its time. It looks the shop item up again by map number, as only
// the number is kept from the lock check.
void MissionsWindowCtrl::OnClickUnlockNowButton() {
    const Items* items = Items::instance;
    SceneController* sc = SceneController::instance;
    const Data::MarketItemData* list = items ? items->GetMarketItem(350) : nullptr;
    if (!list || !sc || !mapLocked) return;
    const int map = _lockedMap;
    for (int id : list->GetItems()) {
        const Data::ShopItemData* item = items->GetShopItem(id);
        if (!item || std::atoi(item->id.c_str()) != map) continue;
        // Payment comes before the unlock. When it is refused, the lock and its timer carry on
        // unchanged.
        if (!sc->UseCost(item->cost.costType, item->cost.cost)) return;
        Log::Info(item->analyticsEventName);
        CallHook(BattleHooks::Get().track, item->analyticsEventName);
        OnUnlockMap(map);
        return;
    }
}

// Common end of the timer and the purchase.
void MissionsWindowCtrl::OnUnlockMap(int map) {
    _CancelMapUnlockTimer();
    mapLocked = false;
    _lockedMap = 0;
    // Stored before the new window is shown, because its LockSeconds call would otherwise find the
    // map still locked.
    if (LocalStore::instance) LocalStore::instance->SetMapUnlocked(map, true);
    Close();
    if (UIController::instance) UIController::instance->ShowMissionsWindow();
}

// Goes to the page of the next mission in the location played last, not to the page in view.
// RenderPage is the one that keeps the page.
void MissionsWindowCtrl::Refresh() {
    const int type = LocalStore::instance ? LocalStore::instance->GetDataInt("last_played_location_type", 0) : 0;
    const auto locationType = static_cast<Data::LocationType>(type);
    const MissionPages pages = Pages();
    // With 16 wins the next mission is 17, and (17 - 1) / 8 gives page 2. Once all missions are
    // won, this can land on a page behind the last missions page.
    currentPage = std::max(0, pages.MissionToPage(Wins(locationType) + 1));
    if (pages.KindOf(currentPage) != MissionPages::Kind::Missions)
        currentPage = std::min(currentPage, pages.LastPage());
    RenderCampaign(currentPage);
    if (SoundController::instance) SoundController::instance->PlayBGMIfNotExists();
    if (FinishButton) FinishButton->SetActive(Development());
    if (BattleButtonResourceItem) BattleButtonResourceItem->text = std::to_string(Items::instance->missionCost);
}

// Rebuilds the whole page: old markers are destroyed, new ones are made, and each panel is
// switched by the page's kind. The page is taken as given, so callers keep it in range.
void MissionsWindowCtrl::RenderCampaign(int page) {
    lastPageReached = false;
    for (auto& item : _campaignItems)
        if (item) Destroy(item->gameObject());
    _campaignItems.clear();
    const MissionPages pages = Pages();
    const MissionPages::Kind kind = pages.KindOf(page);
    // The layouts repeat by shown page: with 9 of them, page 10 uses layout 1. The test for an
    // empty list avoids a modulo by zero.
    const int w = Waypoints.empty() ? 0 : page % int(Waypoints.size());
    for (int i = 0; i < int(Waypoints.size()); ++i)
        if (Waypoints[i]) Waypoints[i]->SetActive(kind == MissionPages::Kind::Missions && i == w);
    if (kind == MissionPages::Kind::Missions && !Waypoints.empty() && Waypoints[w]) {
        const int first = pages.FirstMission(page);
        GameObject* layout = Waypoints[w].Get();
        // Stops at the layout's own child count, as each marker needs a child to hang from.
        for (int s = 0; s < countsPerPage && s < layout->childCount(); ++s) {
            const int m = first + s;
            // The last page may be partly filled: with 20 missions, page 2 holds only 17 to 20.
            if (m > pages.missionsCount) break;
            GameObject* marker = Templates::Instantiate(CampaignItem, layout->GetChild(s));
            auto* item = marker ? marker->GetComponent<CampaignItemCtrl>() : nullptr;
            if (!item) continue;
            item->Setup(m, TypeOf(m));
            if (auto* rt = marker->GetComponent<RectTransform>()) rt->anchoredPosition = {0, 0};
            _campaignItems.push_back(Ref<CampaignItemCtrl>(item));
        }
        // A separate pass, because a marker's Refresh can select a mission, which walks
        // _campaignItems to move the arrow. The list has to be complete by then.
        for (auto& item : _campaignItems)
            if (item) item->Refresh();
    }
    if (kind == MissionPages::Kind::End && !pages.sommeAfterOffer()) lastPageReached = true;
    const bool preregistered = LocalStore::instance && LocalStore::instance->isPreregisterDone;
    // The end page shows the promotion until the preregistration is stored, and the coming-soon
    // panel from then on.
    if (PromotionPanel) PromotionPanel->SetActive(kind == MissionPages::Kind::End && !preregistered);
    if (ComingSoonPanel)
        ComingSoonPanel->SetActive(kind == MissionPages::Kind::ComingSoon ||
                                   (kind == MissionPages::Kind::End && preregistered));
    if (MapImage) {
        // A missions page shows its own location's map; an offer page the map it offers.
        int art = pages.AbsolutePage(page);
        // An offer page has no absolute page, so its picture comes from the location's first
        // mission: 97 gives (97 - 1) / 8 = 12.
        if (kind == MissionPages::Kind::DDayOffer) art = (pages.dDayFirst - 1) / countsPerPage;
        if (kind == MissionPages::Kind::SommeOffer) art = (pages.sommeFirst - 1) / countsPerPage;
        // The end and coming-soon pages use their own page number, which the modulo below wraps
        // into the list of pictures.
        if (art < 0) art = page;
        if (!MapBGs.empty() && MapBGs[art % MapBGs.size()]) MapImage->sprite = MapBGs[art % MapBGs.size()];
        // The mirroring goes by the shown page, not by art, so the same picture can face either
        // way.
        if (MapImage->sprite)
            MapImage->gameObject()->transform().SetLocalScale({MissionPages::Mirrored(page) ? -1.f : 1.f, 1, 1});
    }
    if (MapNamePanel) MapNamePanel->SetActive(kind == MissionPages::Kind::Missions);
    if (MapNameText) MapNameText->text = pages.Name(page);
    if (DDayUnlockPanel) DDayUnlockPanel->SetActive(kind == MissionPages::Kind::DDayOffer);
    if (SommeUnlockPanel) SommeUnlockPanel->SetActive(kind == MissionPages::Kind::SommeOffer);
    // Must precede _CheckMapLock, which shows the panel again when this page's map is locked.
    if (MapLockedPanel) MapLockedPanel->SetActive(false);
    _CheckMapLock(page);
    if (DetailsPanel) DetailsPanel->SetActive(kind == MissionPages::Kind::Missions);
    currentPage = page;
}

// Redraws the page in view after a change in the store. The lock state sets the number of pages,
// so the page is clamped to the new range.
void MissionsWindowCtrl::RenderPage() {
    const MissionPages pages = Pages();
    RenderCampaign(std::clamp(currentPage, 0, pages.LastPage()));
}

// The hooks capture no window. They read the static pointers when called, so they can stay in the
// store after this window is gone and serve the next one.
void MissionsWindowCtrl::WireStoreHooks(LocalStore& store) {
    // A window that is closing still exists for a while, and redrawing it then would create
    // markers for nothing.
    auto open = [](ClosableWindowCtrl* w) { return w && w->IsActive() && !w->isClosing; };
    store.hooks.refreshMenus = [open] {
        if (open(MainMenuWindowCtrl::instance)) MainMenuWindowCtrl::instance->Refresh();
        if (open(instance)) instance->Refresh();
    };
    store.hooks.renderMissionsPage = [open] {
        if (open(instance)) instance->RenderPage();
    };
}

void MissionsWindowCtrl::FocusToItem(CampaignItemCtrl* marker) {
    if (!UIController::instance) return;
    // The routine is started on the UIController, not on this window, so it has to cope with the
    // window being destroyed while it waits.
    UIController::instance->StartRoutine(_FocusToItem(Ref<CampaignItemCtrl>(marker), marker != nullptr));
}

Routine MissionsWindowCtrl::_FocusToItem(Ref<CampaignItemCtrl> marker, bool hasMarker) {
    Ref<MissionsWindowCtrl> self(this);
    co_await WaitForSeconds(0.1f);
    // Everything reached through the window is used only after this test, since the wait gives it
    // time to go away.
    if (!self || !self->DataList) co_return;
    // Leftover scroll speed would carry the list away from the position set below.
    if (self->ScrollView) self->ScrollView->StopMovement();
    // The positions measured next are only right once pending layout changes have been applied.
    Canvas::ForceUpdateCanvases();
    RectTransform* list = self->DataList.Get();
    float x = 0;
    if (hasMarker && marker) {
        // Both along x in the scroll view's own space.
        Transform& view =
            self->ScrollView ? self->ScrollView->gameObject()->transform() : list->gameObject()->transform();
        const float listX = view.InverseTransformPoint(list->gameObject()->transform().position()).x;
        const float markerX = view.InverseTransformPoint(marker->gameObject()->transform().position()).x;
        // With the list at 100 and the marker at 900, x becomes 100 - 900 + 384 = -416. Without a
        // marker, or if it was destroyed during the wait, the list goes to 0.
        x = (listX - markerX) + 384;
    }
    list->anchoredPosition.x = x;
}

void MissionsWindowCtrl::OnClickNextButton() {
    // On the last page next equals currentPage, and nothing is rebuilt.
    const int next = std::min(currentPage + 1, Pages().LastPage());
    if (next != currentPage) RenderCampaign(next);
}

void MissionsWindowCtrl::OnClickPreviousButton() {
    if (currentPage > 0) RenderCampaign(currentPage - 1);
}

// The selection is kept as a number and survives a page change, so this is null while the selected
// mission is on another page.
CampaignItemCtrl* MissionsWindowCtrl::selectedItem() const {
    for (const auto& item : _campaignItems)
        if (item && item->mission == selectedMission) return item.Get();
    return nullptr;
}

// Returns whether the mission is now the selected one. A refused mission leaves the selection and
// the details as they were.
bool MissionsWindowCtrl::OnClickMissionItem(int mission) {
    // The details are not loaded again for a mission that is already selected.
    if (mission == selectedMission) return true;
    const Data::LocationType type = TypeOf(mission);
    const Data::LocationItemData* location = Location(type);
    const int first = location ? location->startMisison : 1;
    // With 5 wins, missions up to 6 can be selected. A location's first mission is open without
    // wins, and a development build skips the rule.
    if (!Development() && mission > Wins(type) + 1 && mission > first) return false;
    selectedMission = mission;
    for (const auto& item : _campaignItems)
        if (item && item->IndicatorArrow) item->IndicatorArrow->SetActive(item->mission == mission);
    LoadMissionDetails();
    return true;
}

void MissionsWindowCtrl::LoadMissionDetails() {
    const Items* items = Items::instance;
    // Leaves before the panel is cleared, so an unknown mission keeps the previous icons.
    if (!items || !items->GetMissionItem(selectedMission) || !RewardsPanel) return;
    UtilsCommon::ClearAllChildren(RewardsPanel.Get());
    auto add = [this](int id, int count) {
        AddResourceIcon(RewardsPanel.Get(), id, count, id != 155 && id != SceneController::kCoins);
    };
    if (auto rewards = items->GetRewardsFromMission(selectedMission, Data::MissionType::CAMPAIGN))
        for (const auto& [id, count] : *rewards) add(id, count);
    // Gifts are listed only while the mission is unwon, whereas rewards are listed for replays
    // too.
    if (Wins(TypeOf(selectedMission)) < selectedMission)
        if (const auto* gifts = items->GetGiftsFromMission(selectedMission))
            for (const auto& [id, count] : *gifts) add(id, count);
}

void MissionsWindowCtrl::OnClickLocationItem(int locationId) {
    if (LocalStore::instance) LocalStore::instance->SetSelectedLocation(locationId);
    onLocationsMode = false;
}

void MissionsWindowCtrl::OnClickBattle() {
    if (LocalStore::instance) LocalStore::instance->SetData("ShieldDamage", 0);
}

void MissionsWindowCtrl::Onclickshield() {
    if (!AdController::instance) return;
    // The callback calls OnClickBattleButton directly, because OnClickBattle would set
    // ShieldDamage back to 0. It looks the window up again, as it may have closed during the ad.
    AdController::instance->ShowRewardAd([] {
        if (LocalStore::instance) LocalStore::instance->SetData("ShieldDamage", 1);
        if (instance) instance->OnClickBattleButton();
    });
}

void MissionsWindowCtrl::OnClickWatchButton() { WatchAdForCoins(); }

// Every check that can refuse the mission with the map still open comes before Close. Missions up
// to 4 are paid for and loaded here, and later ones go on to the deck window without a charge in
// this method.
void MissionsWindowCtrl::OnClickBattleButton() {
    if (isClosing || selectedMission <= 0) return;
    SceneController* sc = SceneController::instance;
    LocalStore* store = LocalStore::instance;
    if (!sc || !store || !Items::instance) return;
    const int mission = selectedMission;
    const Data::LocationType type = TypeOf(mission);
    const Data::LocationItemData* location = Location(type);
    const int wins = Wins(type);
    // The lock of the mission's own map, whichever page shows.
    if (wins < mission && LockSeconds(Pages().MissionToPage(mission) + 1) > 0) return;
    // The same limit as for selecting, but without the development exception.
    if (mission > wins + 1 && (!location || mission > location->startMisison)) return;
    // A new rank or a reward still waiting to be collected has to be dealt with first.
    if (NewRankWindowCtrl::instance || CollectRewardsWindowCtrl::instance) return;
    if (location && !store->IsLocationUnlocked(location->itemId)) {
        if (UIController::instance) UIController::instance->ShowMessageWindow("Location Locked!", 2);
        return;
    }
    const int cost = Items::instance->missionCost;
    // Short of fuel: the cost operation says so and the map stays open.
    if (mission <= 4 && store->fuelCount() < cost) {
        sc->UseCost(SceneController::kFuel, cost);
        return;
    }
    store->SetData("PlayingLevel", mission);
    if (location) store->SetSelectedLocation(location->itemId);
    Close();
    if (mission > 4) {
        if (UIController::instance) UIController::instance->ShowDeckWindow(mission);
        return;
    }
    if (!sc->UseCost(SceneController::kFuel, cost)) return;
    sc->LoadCampaign(mission);
    if (location) store->SetSelectedLocation(location->itemId);
}

void MissionsWindowCtrl::OnClickUpgradeTroopsButton() {
    Close();
    if (UIController::instance) UIController::instance->ShowTroopsWindow("missions_window");
}

// The sibling game's page is not opened from here; the offer is marked as taken.
void MissionsWindowCtrl::OnClickPreregisterNowButton() {
    if (LocalStore::instance) LocalStore::instance->DonePreregister();
    // This returns to the page of the next mission instead of redrawing the page in view.
    Refresh();
}

// The scene controller gets the type as well, since OnClickFinishButton and the battle code's own
// state go by that copy.
void MissionsWindowCtrl::SelectMissionType(Data::MissionType type) {
    selectedMissionType = type;
    if (SceneController::instance) SceneController::instance->currentMissionType = type;
}

// Development shortcut that wins every mission up to the selected one, then reopens the window to
// show the result.
void MissionsWindowCtrl::OnClickFinishButton() {
    SceneController* sc = SceneController::instance;
    LocalStore* store = LocalStore::instance;
    const Items* items = Items::instance;
    if (!Development() || !sc || !store || !items || selectedMission <= 0) return;
    if (sc->currentMissionType != Data::MissionType::CAMPAIGN &&
        sc->currentMissionType != Data::MissionType::LIVE_MAIN_MENU)
        return;
    const Data::LocationType type = TypeOf(selectedMission);
    const int wins = Wins(type);
    if (wins >= selectedMission) return;
    int multiplier = 1;
    // The multiplier stays 1 when the configuration entry or its value is missing.
    if (auto item = items->GetItemByName("GAME_CONFIGS", "GET_REWARD_BY_AD_MULTIPLYER"); item && item->data)
        multiplier = Utils::GetInt(*item->data, {"data", "C", "v"}, 1);
    // Each skipped mission pays out as well: with 3 wins and mission 6 selected, 4, 5 and 6 are
    // credited in turn.
    for (int k = wins + 1; k <= selectedMission; ++k) {
        if (auto rewards = items->GetRewardsFromMission(k, Data::MissionType::CAMPAIGN)) {
            // A copy, so that multiplying the coins does not alter the rewards that were looked
            // up.
            SceneController::Rewards paid = *rewards;
            if (const int* coins = paid.Find(SceneController::kCoins))
                paid.Set(SceneController::kCoins, int(multiplier * *coins));
            sc->AddToEarnedRewards(&paid);
        }
        sc->AddToEarnedGifts(items->GetGiftsFromMission(k));
        store->SetWins(int(type), k);
    }
    for (const auto& tutorial : items->GetAllTutorialItems())
        if (tutorial.targettedMission == selectedMission) store->MarkTutorialAsPlayed(tutorial.itemId);
    // Called once after the loop, when the rewards and gifts of all the missions have been added.
    sc->CheckAndUpdateEarnedRewards();
    Close();
    if (UIController::instance) UIController::instance->ShowMissionsWindow();
}

// ---- Mission-type tabs and campaign sets ----

void MissionTypeTabComponentCtrl::SelectTab(int tabIndex) {
    TabComponentCtrl::SelectTab(tabIndex);
    // The tab index is cast straight to the mission type, so the order of the tabs must follow the
    // values of that enum.
    if (MissionsWindowCtrl::instance)
        MissionsWindowCtrl::instance->SelectMissionType(static_cast<Data::MissionType>(tabIndex));
}

// Shows either a shop pack or ten mission markers, depending on the set id. Options of another
// type reach only the base class.
void CampaignSetItemCtrl::SetData(const UIBehaviourOptions& data) {
    UIBehaviour::SetData(data);
    const auto* own = dynamic_cast<const CampaignSetItemOptions*>(&data);
    if (!own) return;
    setId = data.id;
    locationType = own->locationType;
    // The entry can be given new data, so the markers of the previous set go first, even when the
    // new one is a pack.
    for (auto& m : markers)
        if (m) Destroy(m->gameObject());
    markers.clear();
    const bool pack = setId == kColdwarSet || setId == kIntenseWWSet;
    auto show = [](const Ref<GameObject>& o, bool on) {
        if (o) o->SetActive(on);
    };
    show(ColdwarPackItem, setId == kColdwarSet);
    show(IntenseWWPackItem, setId == kIntenseWWSet);
    show(DataList, !pack);
    if (HorizontalLayout) HorizontalLayout->padding.bottom = pack ? 0 : 30;
    if (pack) {
        if (auto* entry = (setId == kColdwarSet ? ColdwarPackItem : IntenseWWPackItem).Get())
            if (auto* shop = entry->GetComponent<ShopItemCtrl>()) {
                UIBehaviourOptions record;
                record.id = setId == kColdwarSet ? 351 : 404;
                shop->SetData(record);
            }
        if (BG) BG->color = Color::Black();
        return;
    }
    if (BG) {
        BG->color = Color::White();
        // An id outside the list, or an empty slot, keeps the present picture.
        if (setId >= 0 && setId < int(bgThumbnails.size()) && bgThumbnails[setId]) BG->sprite = bgThumbnails[setId];
    }
    GameObject* list = DataList ? DataList.Get() : gameObject();
    // Ten missions a set, counted from set 0: set 2 holds 21 to 30. This is separate from the
    // eight a page on the map.
    for (int m = setId * 10 + 1; m <= setId * 10 + 10; ++m) {
        GameObject* marker = Templates::Instantiate(CampaignItem, list);
        auto* item = marker ? marker->GetComponent<CampaignItemCtrl>() : nullptr;
        if (!item) continue;
        item->Setup(m, locationType);
        markers.push_back(Ref<CampaignItemCtrl>(item));
    }
    for (auto& m : markers)
        if (m) m->Refresh();
}
