#include "game/screens/map/MissionsWindowCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/core/Transform.h"
#include "game/battle/director/SceneController.h"
#include "game/data/BuildConfig.h"
#include "game/data/Items.h"
#include "game/data/LocationItemData.h"
#include "game/screens/battle/BattleWindowParts.h"
#include "game/screens/battle/NewRankWindowCtrl.h"
#include "game/sound/SoundController.h"
#include "game/storage/LocalStore.h"
#include "game/ui/windows/UIController.h"
#include "game/ui/windows/WindowController.h"

using namespace engine;

MissionsWindowCtrl* MissionsWindowCtrl::instance = nullptr;

namespace {

const Data::LocationItemData* Location(Data::LocationType type) {
    return Items::instance ? Items::instance->GetLocationItem(type) : nullptr;
}
bool LocationLocked(Data::LocationType type) {
    const Data::LocationItemData* l = Location(type);
    return l && LocalStore::instance && !LocalStore::instance->IsLocationUnlocked(l->itemId);
}
Data::LocationType TypeOf(int mission) {
    return Items::instance ? Items::instance->GetLocationTypeFromMission(mission) : Data::LocationType::LOCATION_1;
}
bool Development() { return BuildConfig::env == Data::ENVIRONMENT::DEVELOPMENT; }
void Clear(GameObject* parent) {
    if (!parent) return;
    for (int i = parent->childCount() - 1; i >= 0; --i) Destroy(parent->GetChild(i));
}

}  // namespace

// ---- Marker ----

void CampaignItemCtrl::Setup(int m, Data::LocationType type) {
    mission = m;
    locationType = type;
}

void CampaignItemCtrl::Refresh() {
    const int wins = MissionsWindowCtrl::Wins(locationType);
    const Data::LocationItemData* location = Location(locationType);
    const int first = location ? location->startMisison : 1;
    const int last = location ? location->endMission : mission;
    if (BG) BG->color = (mission == first || mission <= wins + 1) ? FinishedColor : NormalColor;
    if (FlagNormal) FlagNormal->SetActive(wins < mission);
    if (FlagFinished) FlagFinished->SetActive(wins >= mission);
    if (MissionText) MissionText->text = std::to_string(mission);
    MissionsWindowCtrl* window = MissionsWindowCtrl::instance;
    const bool next = mission == wins + 1 || (wins == last && mission == last);
    if (next && window) window->OnClickMissionItem(mission);
    if (IndicatorArrow) IndicatorArrow->SetActive(window && window->selectedMission == mission);
}

void CampaignItemCtrl::OnClick() {
    if (MissionsWindowCtrl::instance) MissionsWindowCtrl::instance->OnClickMissionItem(mission);
}

// ---- Window ----

int MissionsWindowCtrl::Wins(Data::LocationType type) {
    return LocalStore::instance ? LocalStore::instance->GetWins(int(type)) : 0;
}

MissionPages MissionsWindowCtrl::Pages() const {
    if (!Items::instance) return {};
    return MissionPages::From(*Items::instance, LocationLocked(Data::LocationType::DDAY),
                              LocationLocked(Data::LocationType::SOMME));
}

void MissionsWindowCtrl::OnDestroy() {
    if (instance == this) instance = nullptr;
    ClosableWindowCtrl::OnDestroy();
}

void MissionsWindowCtrl::SetOptions(ClosableWindowOptionsPtr o) {
    ClosableWindowCtrl::SetOptions(std::move(o));
    auto own = OptionsAs<MissionsWindowOptions>();
    if (!own || !Items::instance) return;
    onLocationsMode = own->isLocationsMode;
    if (onLocationsMode) selectedMissionType = Data::MissionType::CAMPAIGN;
    instance = this;
    Refresh();
    if (UpgradeTroopsButton) UpgradeTroopsButton->SetActive(Wins(Data::LocationType::LOCATION_1) > 2);
}

void MissionsWindowCtrl::Close() {
    ClosableWindowCtrl::Close();
}

void MissionsWindowCtrl::Refresh() {
    const int type = LocalStore::instance ? LocalStore::instance->GetDataInt("last_played_location_type", 0) : 0;
    const auto locationType = static_cast<Data::LocationType>(type);
    const MissionPages pages = Pages();
    currentPage = std::max(0, pages.MissionToPage(Wins(locationType) + 1));
    if (pages.KindOf(currentPage) != MissionPages::Kind::Missions) currentPage = std::min(currentPage, pages.LastPage());
    RenderCampaign(currentPage);
    if (SoundController::instance) SoundController::instance->PlayBGMIfNotExists();
    if (FinishButton) FinishButton->SetActive(Development());
    if (BattleButtonResourceItem) BattleButtonResourceItem->text = std::to_string(Items::instance->missionCost);
}

void MissionsWindowCtrl::RenderCampaign(int page) {
    lastPageReached = false;
    for (auto& item : _campaignItems)
        if (item) Destroy(item->gameObject());
    _campaignItems.clear();
    const MissionPages pages = Pages();
    const MissionPages::Kind kind = pages.KindOf(page);
    const int w = Waypoints.empty() ? 0 : page % int(Waypoints.size());
    for (int i = 0; i < int(Waypoints.size()); ++i)
        if (Waypoints[i]) Waypoints[i]->SetActive(kind == MissionPages::Kind::Missions && i == w);
    if (kind == MissionPages::Kind::Missions && !Waypoints.empty() && Waypoints[w]) {
        const int first = pages.FirstMission(page);
        GameObject* layout = Waypoints[w].Get();
        for (int s = 0; s < countsPerPage && s < layout->childCount(); ++s) {
            const int m = first + s;
            if (m > pages.missionsCount) break;
            GameObject* marker = Templates::Instantiate(CampaignItem, layout->GetChild(s));
            auto* item = marker ? marker->GetComponent<CampaignItemCtrl>() : nullptr;
            if (!item) continue;
            item->Setup(m, TypeOf(m));
            if (auto* rt = marker->GetComponent<RectTransform>()) rt->anchoredPosition = {0, 0};
            _campaignItems.push_back(Ref<CampaignItemCtrl>(item));
        }
        for (auto& item : _campaignItems)
            if (item) item->Refresh();
    }
    if (kind == MissionPages::Kind::End && !pages.sommeAfterOffer()) lastPageReached = true;
    const bool preregistered = LocalStore::instance && LocalStore::instance->isPreregisterDone;
    if (PromotionPanel) PromotionPanel->SetActive(kind == MissionPages::Kind::End && !preregistered);
    if (ComingSoonPanel)
        ComingSoonPanel->SetActive(kind == MissionPages::Kind::ComingSoon ||
                                   (kind == MissionPages::Kind::End && preregistered));
    if (MapImage) {
        if (!MapBGs.empty()) MapImage->color = MapBGs[page % MapBGs.size()];
        if (MapImage->sprite)
            MapImage->gameObject()->transform().SetLocalScale({MissionPages::Mirrored(page) ? -1.f : 1.f, 1, 1});
    }
    if (MapNamePanel) MapNamePanel->SetActive(kind == MissionPages::Kind::Missions);
    if (MapNameText) MapNameText->text = pages.Name(page);
    if (DDayUnlockPanel) DDayUnlockPanel->SetActive(kind == MissionPages::Kind::DDayOffer);
    if (SommeUnlockPanel) SommeUnlockPanel->SetActive(kind == MissionPages::Kind::SommeOffer);
    if (MapLockedPanel) MapLockedPanel->SetActive(false);
    if (DetailsPanel) DetailsPanel->SetActive(kind == MissionPages::Kind::Missions);
    currentPage = page;
}

void MissionsWindowCtrl::OnClickNextButton() {
    const int next = std::min(currentPage + 1, Pages().LastPage());
    if (next != currentPage) RenderCampaign(next);
}

void MissionsWindowCtrl::OnClickPreviousButton() {
    if (currentPage > 0) RenderCampaign(currentPage - 1);
}

CampaignItemCtrl* MissionsWindowCtrl::selectedItem() const {
    for (const auto& item : _campaignItems)
        if (item && item->mission == selectedMission) return item.Get();
    return nullptr;
}

bool MissionsWindowCtrl::OnClickMissionItem(int mission) {
    if (mission == selectedMission) return true;
    const Data::LocationType type = TypeOf(mission);
    const Data::LocationItemData* location = Location(type);
    const int first = location ? location->startMisison : 1;
    if (!Development() && mission > Wins(type) + 1 && mission > first) return false;
    selectedMission = mission;
    for (const auto& item : _campaignItems)
        if (item && item->IndicatorArrow) item->IndicatorArrow->SetActive(item->mission == mission);
    LoadMissionDetails();
    return true;
}

void MissionsWindowCtrl::LoadMissionDetails() {
    const Items* items = Items::instance;
    if (!items || !items->GetMissionItem(selectedMission) || !RewardsPanel) return;
    Clear(RewardsPanel.Get());
    auto add = [this](int id, int count) {
        AddResourceIcon(RewardsPanel.Get(), id, count, id != 155 && id != SceneController::kCoins);
    };
    if (auto rewards = items->GetRewardsFromMission(selectedMission, Data::MissionType::CAMPAIGN))
        for (const auto& [id, count] : *rewards) add(id, count);
    if (Wins(TypeOf(selectedMission)) < selectedMission)
        if (const auto* gifts = items->GetGiftsFromMission(selectedMission))
            for (const auto& [id, count] : *gifts) add(id, count);
}

void MissionsWindowCtrl::OnClickBattleButton() {
    if (isClosing || selectedMission <= 0) return;
    SceneController* sc = SceneController::instance;
    LocalStore* store = LocalStore::instance;
    if (!sc || !store || !Items::instance) return;
    const int mission = selectedMission;
    const Data::LocationType type = TypeOf(mission);
    const Data::LocationItemData* location = Location(type);
    const int wins = Wins(type);
    if (wins < mission && mapLocked) return;
    if (mission > wins + 1 && (!location || mission > location->startMisison)) return;
    if (NewRankWindowCtrl::instance) return;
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
    Refresh();
}

void MissionsWindowCtrl::SelectMissionType(Data::MissionType type) {
    selectedMissionType = type;
    if (SceneController::instance) SceneController::instance->currentMissionType = type;
}
