/*
 * Gives battle units their view of the battle and carries their events back to it, so that units
 * need not know the director, the stage or the interface. Awake registers the object as the world
 * that units talk to, and most calls then look up the director or its stage afresh and forward to
 * them. When one of these is missing, queries give a neutral answer and events are dropped.
 * Refresh copies lanes, trenches and end points out of the stage into plain values, and needs a
 * loaded stage. The enemy cover query depends on the trenches copied there.
 */
#include "game/battle/director/SceneItemBattleWorld.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/battle/director/BattleHooks.h"
#include "game/battle/director/SceneController.h"
#include "game/battle/stage/CameraController.h"
#include "game/battle/stage/StageItemBaseCtrl.h"
#include "game/battle/stage/WaypointsHelperCtrl.h"
#include "game/battle/units/SceneItemBaseCtrl.h"
#include "game/data/MissionItemData.h"
#include "game/data/SceneItemData.h"
#include "game/sound/SoundController.h"
#include "game/storage/LocalStore.h"

namespace {
SceneController* Director() { return SceneController::instance; }
}  // namespace

void SceneItemBattleWorld::Awake() { SceneItemWorld::instance = this; }

void SceneItemBattleWorld::OnDestroy() {
    // Clears the registration only if it is still this object's. A newer world may have registered
    // before this one is destroyed, and it must stay in place.
    if (SceneItemWorld::instance == this) SceneItemWorld::instance = nullptr;
}

StageItemBaseCtrl* SceneItemBattleWorld::_Stage() const { return Director() ? Director()->stage() : nullptr; }

// Rebuilds the copied geometry when the stage changes, and returns early otherwise, so it is cheap
// to call often.
void SceneItemBattleWorld::Refresh() {
    StageItemBaseCtrl* s = _Stage();
    WaypointsHelperCtrl* wp = s ? s->WaypointsHelper.Get() : nullptr;
    if (!wp) return;
    int count = 0;
    for (const auto& p : wp->Pathways) count += int(p.Points.size());
    // The stage id and the total number of lane points stand for the whole layout. Points that
    // merely move do not trigger a rebuild.
    if (s->id() == _laneStage && count == _laneCount) return;
    _laneStage = s->id();
    _laneCount = count;
    // The stage must supply at least three pathways, since the loop indexes them directly.
    lanes.assign(3, {});
    for (int i = 0; i < 3; ++i) {
        const auto& p = wp->Pathways[size_t(i)];
        // A missing point becomes the origin instead of being skipped, so positions here keep the
        // same indexes as the stage's points. The cover indexes below rely on that.
        for (const auto& pt : p.Points)
            lanes[size_t(i)].points.push_back(pt ? pt->transform().position() : engine::Vector3{});
        for (const auto& c : p.Covers) {
            for (int k = 0; k < int(p.Points.size()); ++k)
                if (p.Points[size_t(k)] == c) {
                    // A cover is stored as the index of its point within the lane. With points A,
                    // B, C, D and covers B and D, the list is 1, 3. A cover that is not among the
                    // points is left out.
                    lanes[size_t(i)].covers.push_back(k);
                    break;
                }
        }
    }
    // The stage keeps spare trench slots beyond the lanes' trenches (for the
    // custom battle editor); the units' guard lines use the ones in play,
    // which follow lane 0.
    trenches.clear();
    // With 8 trench slots and 5 covers on lane 0, only the first 5 slots are used.
    const size_t inPlay = std::min(wp->Trenches.size(), wp->Pathways[0].Covers.size());
    // Only the x position matters for a guard line. A missing slot still takes its place, as 0, so
    // trench numbers do not shift.
    for (size_t k = 0; k < inPlay; ++k)
        trenches.push_back(wp->Trenches[k] ? wp->Trenches[k]->transform().position().x : 0.f);
    // A stage without a start, end or ground marker leaves the previous value standing.
    if (wp->StartPoint) startPoint = wp->StartPoint->transform().position();
    if (wp->EndPoint) endPoint = wp->EndPoint->transform().position();
    if (s->GroundLevel) groundLevelY = s->GroundLevel->transform().position().y;
    if (Director()) {
        // Emptied first, so that entry i always belongs to pathway parent i, with 0 for a missing
        // one.
        Director()->pathwayParentY.clear();
        for (const auto& pp : wp->PathwayParents)
            Director()->pathwayParentY.push_back(pp ? pp->transform().position().y : 0.f);
    }
}

bool SceneItemBattleWorld::WarStarted() const { return Director() && Director()->warStarted; }
bool SceneItemBattleWorld::WarEnded() const { return Director() && Director()->warEnded; }
// Without a director both sides get the same morale, so neither has an advantage.
float SceneItemBattleWorld::MoraleUser() const { return Director() ? float(Director()->moraleUser()) : 30.f; }
float SceneItemBattleWorld::MoraleEnemy() const { return Director() ? float(Director()->moraleEnemy()) : 30.f; }
Data::MissionType SceneItemBattleWorld::BattleType() const {
    return Director() ? Director()->currentMissionType : Data::MissionType::CAMPAIGN;
}
int SceneItemBattleWorld::CurrentMission() const { return Director() ? Director()->currentMission : 0; }
bool SceneItemBattleWorld::IsPaused() const { return Director() && Director()->isPaused; }
bool SceneItemBattleWorld::IsTutorialPlaying() const { return BattleHooks::Get().TutorialPlaying(); }
bool SceneItemBattleWorld::Attack2XActive() const { return Director() && Director()->isAttack2XBoosterPackActive; }
bool SceneItemBattleWorld::ShieldActive() const { return Director() && Director()->isShieldBoosterPackActive; }
// For the player, -1 means that no trench is held. The enemy's counterpart lies at the other end,
// one past the last trench.
int SceneItemBattleWorld::OccuppiedCover() const { return _Stage() ? _Stage()->occuppiedCover : -1; }
int SceneItemBattleWorld::OccuppiedCoverEnemy() const {
    // The stage value is limited to the trenches in play, as the stage may count spare slots too.
    // With 5 in play, a stage value of 8 becomes 5, which means none. Before Refresh has filled
    // the list, the limit is 0.
    const int none = int(trenches.size());
    return _Stage() ? std::min(_Stage()->occuppiedCoverEnemy, none) : none;
}

void SceneItemBattleWorld::OnUserUnitReachedCover(SceneItemBaseCtrl& u) {
    if (auto* s = _Stage()) s->OnUserUnitReachedCover(u);
}
void SceneItemBattleWorld::OnEnemyUnitReachedCover(SceneItemBaseCtrl& u) {
    if (auto* s = _Stage()) s->OnEnemyUnitReachedCover(u);
}
void SceneItemBattleWorld::OnUnitLeftCover(SceneItemBaseCtrl& u) {
    if (auto* s = _Stage()) {
        if (u.isEnemy) s->OnEnemyUnitLeftCover(u);
        else s->OnUserUnitLeftCover(u);
    }
}
bool SceneItemBattleWorld::IsTrenchOpen(int lane, int trench) const {
    // A negative trench, such as the -1 from OccuppiedCover, counts as closed and is not passed to
    // the stage.
    return _Stage() && trench >= 0 && _Stage()->IsTrenchOpen(lane, trench);
}
void SceneItemBattleWorld::OnUnitKilled(SceneItemBaseCtrl& u) {
    SceneController* d = Director();
    if (!d) return;
    // The director handles every death, strikes and clouds included. The filters below concern
    // only the loss count and the multiplayer lists.
    d->OnUnitKilled(u);
    // A strike or cloud that ends is no death of the player's.
    if (u.itemData && u.itemData->healthPoints == 0) return;
    if (!u.isEnemy) ++d->deathCount;
    if (!d->isOnMultiplayerMode) return;
    // The peer hears of the enemies killed here; both lists go into its snapshots.
    if (!u.isEnemy) {
        // The player's own losses are listed but not sent as an event here; only enemy kills go on
        // to the room action below.
        d->diedUnits.push_back(u.instanceId);
        return;
    }
    d->killedUnits.push_back(u.instanceId);
    // The kill is listed even when there is no multiplayer helper to send it, so it is still on
    // record.
    if (StageItemBaseCtrl* s = _Stage(); s && s->MultiplayerHelper)
        s->MultiplayerHelper->EmitRoomActionForUnitEvents(u.instanceId, "unitKilled", nullptr);
}
void SceneItemBattleWorld::OnUnitFlanked(SceneItemBaseCtrl& u) {
    if (Director()) Director()->OnUnitFlanked(u);
}
void SceneItemBattleWorld::OnShot(const SceneItemBaseCtrl& u) {
    if (Director()) Director()->TallyShot(u);
}
void SceneItemBattleWorld::OnHit(const SceneItemBaseCtrl& target, const SceneItemBaseCtrl* attacker, int damage,
                                 bool killed) {
    if (Director()) Director()->TallyHit(target, attacker, damage, killed);
}
void SceneItemBattleWorld::OnDamageBoosted(float extra) {
    // The flag picks the booster: false books extra damage to the attack booster, true in the next
    // method books blocked damage to the shield.
    if (Director()) Director()->TallyBoosterDamage(false, extra);
}
void SceneItemBattleWorld::OnDamageShielded(float blocked) {
    if (Director()) Director()->TallyBoosterDamage(true, blocked);
}
void SceneItemBattleWorld::Defeated() {
    if (Director()) Director()->Defeated();
}
void SceneItemBattleWorld::Victory() {
    if (Director()) Director()->Victory();
}
void SceneItemBattleWorld::OnGasAttackStarted(bool isEnemy) {
    if (Director()) Director()->OnGasAttackStarted(isEnemy);
}
void SceneItemBattleWorld::OnGasAttackEnded(bool isEnemy) {
    if (Director()) Director()->OnGasAttackEnded(isEnemy);
}
void SceneItemBattleWorld::DropTimeBomb(engine::Vector3 position, SceneItemBaseCtrl& spy) {
    // The bomb takes the spy's level; its health and damage stay those of its own set-up.
    if (SceneItemBaseCtrl* bomb = Director() ? Director()->DropTimeBomb(position) : nullptr)
        bomb->itemLevel = spy.itemLevel;
}
void SceneItemBattleWorld::DropMask(bool forEnemy) {
    if (!Director()) return;
    // The sides take different paths: the enemy's mask goes straight into use, while the player's
    // goes through DropMask.
    if (forEnemy) Director()->UseMask(true);
    else Director()->DropMask();
}
void SceneItemBattleWorld::ShakeCamera(float amount, float duration) {
    if (CameraController::instance) CameraController::instance->ShakeCamera(amount, duration, 0);
}
void SceneItemBattleWorld::CreateMoneyBonusItem(engine::Vector3 position, SceneItemBaseCtrl&,
                                                std::function<void()> collected) {
    // Without a director no box is made, and the collected callback never runs.
    if (Director()) Director()->CreateMoneyBonusItem(position, std::move(collected));
}
int SceneItemBattleWorld::DifficultyValue() const { return difficultyValue; }

int SceneItemBattleWorld::GetSetting(const char* key) const {
    // A missing store reads the same as a key that was never set: 0.
    return LocalStore::instance ? LocalStore::instance->GetDataInt(key, 0) : 0;
}
bool SceneItemBattleWorld::IsCostAvailable(int costType, int cost) const {
    // Without a director nothing is affordable, and UseCost likewise refuses, so no unit action
    // goes through unpaid.
    return Director() && Director()->IsCostAvailable(costType, cost);
}
bool SceneItemBattleWorld::UseCost(int costType, int cost) { return Director() && Director()->UseCost(costType, cost); }
void SceneItemBattleWorld::IncrementUsedItems(int itemId) {
    if (Director()) Director()->IncrementUsedItems(itemId);
}
void SceneItemBattleWorld::RefreshItemButtons() { CallOverlay(BattleHooks::Get().overlayRefreshItemButtons); }
void SceneItemBattleWorld::StartUnitButtonCooldown(int itemId) {
    CallOverlay(BattleHooks::Get().overlayStartUnitButtonCooldown, itemId);
}
void SceneItemBattleWorld::ShowTargetItem(bool show, engine::Vector3 point, bool valid) {
    CallOverlay(BattleHooks::Get().overlayShowTargetItem, show, point, valid);
}
// The chosen bunch is not passed on; the overlay learns only that a selection took place.
void SceneItemBattleWorld::OnSelectUnitBunch(int) { CallOverlay(BattleHooks::Get().overlayOnSelectUnitBunch); }
void SceneItemBattleWorld::TutorialOnDroppedBunchUnits() { CallHook(BattleHooks::Get().tutorialOnDroppedBunchUnits); }
void SceneItemBattleWorld::ShakeTruck() {
    if (auto* s = _Stage()) s->ShakeTruck();
}
std::pair<float, float> SceneItemBattleWorld::EnemyTrenchWaitTime() const {
    // Without mission data both bounds are 0, so the range holds no waiting time.
    const auto* s = _Stage();
    if (!s || !s->missionData) return {0.f, 0.f};
    return {s->missionData->waitTimeMin, s->missionData->waitTimeMax};
}
bool SceneItemBattleWorld::EnemyTrenchOverGarrison(int trench) const {
    const auto* s = _Stage();
    // Strictly more than the stationary count: with 4 stationary places, 4 enemies are not over
    // garrison and 5 are.
    return s && s->GetUnitsCountEnemy(trench) > s->GetStationaryUnitsCount(trench);
}
void SceneItemBattleWorld::ShowMessageLog(const std::string& text, engine::Color color, bool topPriority) {
    CallHook(BattleHooks::Get().showMessageLog, text, color, topPriority);
}
void SceneItemBattleWorld::StageOpenTrench(int lane, int trench) {
    if (auto* s = _Stage()) s->OpenTrench(lane, trench);
}
void SceneItemBattleWorld::StageOpenTrenchEnemy(int trench) {
    if (auto* s = _Stage()) s->OpenTrenchEnemy(trench);
}
void SceneItemBattleWorld::SetCameraDragAndDrop(bool on) {
    // The flag stays as set until the next call, so a drag that turns it on must also turn it off.
    if (CameraController::instance) CameraController::instance->dragAndDropSceneItem = on;
}
void SceneItemBattleWorld::PlaySound(const std::string& clip, float volume, bool randomVariant) {
    // An empty clip name means no sound, so callers can pass an unset name without checking it.
    if (!SoundController::instance || clip.empty()) return;
    if (randomVariant) SoundController::instance->PlayRandomSoundEffect(clip, false, volume);
    else SoundController::instance->PlaySoundEffect(clip, false, volume);
}
