// Unit pools and deployment of the battle director: the pools, putting units
// of either side on the field, the ground tap and drag-and-drop, trench and
// cover orders, the squad grenade and the unit queries.
#include <algorithm>
#include <functional>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleField.h"
#include "engine/render/ParticleSystem.h"
#include "game/battle/decor/StageItemBgPrefabCtrl.h"
#include "game/battle/director/BattleHooks.h"
#include "game/battle/director/SceneController.h"
#include "game/battle/director/SceneItemBattleWorld.h"
#include "game/battle/stage/StageItemBaseCtrl.h"
#include "game/battle/units/ParticleItemCtrl.h"
#include "game/battle/units/ProjectileCtrl.h"
#include "game/battle/units/SceneItemAttackHelperCtrl.h"
#include "game/battle/units/SceneItemBaseCtrl.h"
#include "game/battle/units/SceneItemPresentation.h"
#include "game/battle/units/SceneItemTemplates.h"
#include "game/battle/units/SceneItemWalkHelperCtrl.h"
#include "game/battle/units/SceneItemWorld.h"
#include "game/common/UtilsCommon.h"
#include "game/data/BuildConfig.h"
#include "game/data/Items.h"
#include "game/data/ProjectileItemData.h"
#include "game/data/SceneItemData.h"
#include "game/storage/LocalStore.h"

using engine::GameObject;
using engine::Vector3;
using namespace SceneItemIds;

namespace {

// Null until a world exists; InitUnitPools adds one to the director's object if none is there. The
// instance is looked up again on each call, so a world that was swapped or destroyed is not kept
// here in a stale pointer.
SceneItemWorld* World() { return SceneItemWorld::instance; }
// True implies that World() is not null. Methods that return early when this is false go on to use
// World() without a further check.
bool WarStarted() { return World() && World()->WarStarted(); }
// Gives null both when the catalogue is not up and when it has no such id, so callers have one
// test for the two cases. The record stays the catalogue's; nothing here frees or changes it.
const Data::SceneItemData* Record(int itemId) {
    return Items::instance ? Items::instance->GetSceneItemById(itemId) : nullptr;
}
float Now() { return float(engine::Time::time()); }

// A lane runs from its first point, where the user side enters, to its last, where the enemy
// enters. A missing world or a lane without points gives the zero vector instead of reading
// outside the lane.
Vector3 LaneStart(int lane) {
    SceneItemWorld* w = World();
    return w && w->PointCount(lane) > 0 ? w->Point(lane, 0) : Vector3{};
}
Vector3 LaneEnd(int lane) {
    SceneItemWorld* w = World();
    return w && w->PointCount(lane) > 0 ? w->Point(lane, w->PointCount(lane) - 1) : Vector3{};
}

// The pool is not usable yet: its container has to be set and Init called by whoever stores it.
GameObjectPooler MakePool(const std::string& name, int amount) {
    GameObjectPooler p;
    p.itemToPool = name;
    p.amountToPool = amount;
    return p;
}

// The result points into the vector, so it must not be kept across a push_back, which may move the
// pools. _GetRenderer searches again after adding one for this reason.
GameObjectPooler* FindPool(std::vector<GameObjectPooler>& pools, const std::string& name) {
    for (auto& p : pools)
        if (p.itemToPool == name) return &p;
    return nullptr;
}
// Null stands for an unknown name as well as for a pool that had nothing to give.
GameObject* GetFrom(std::vector<GameObjectPooler>& pools, const std::string& name) {
    GameObjectPooler* p = FindPool(pools, name);
    return p ? p->GetPooledItem() : nullptr;
}
// The object finds its way home by its name alone, so a pooled object must keep the name of its
// template while it is out. One whose name matches no pool is left as it is.
void ReturnTo(std::vector<GameObjectPooler>& pools, GameObject* object) {
    if (!object) return;
    for (auto& p : pools)
        if (p.itemToPool == object->name()) p.ReturnPooledItem(object);
}

// A unit that the front-unit and bunch counts skip.
bool SkippedForFront(const SceneItemBaseCtrl& u, bool skipSupplyTruck) {
    // The test for a missing record comes before the tests that read it. Units placed by
    // drag-and-drop, such as those dropped ahead of the line, must not move the front.
    if (!u.gameObject()->activeInHierarchy() || !u.itemData || u.itemData->dragAndDrop) return true;
    if (skipSupplyTruck && u.itemData->itemId == SUPPLY_TRUCK) return true;
    // Infantry still waiting to unload does not count yet, while a vehicle in the same state does.
    return u.waitingToUnload && !u.itemData->isVehicle;
}

// Visits the whole pool, idle units included, so each callback has to test for itself whether a
// unit is live or active. A return inside the callback only skips that unit; searches that want to
// stop at the first match write their own loop instead.
template <typename F>
void ForEach(const SceneItemPooler& pool, F&& f) {
    for (int i = 0; i < pool.Count(); ++i)
        if (SceneItemBaseCtrl* u = pool.At(i)) f(*u);
}

// Why a scripted deployment of `rec` placed no unit: the resource it costs, or
// the unit pool.
std::string DeployRefusal(const SceneController& director, const Data::SceneItemData& rec) {
    // Courage and rage are balances of the director, the other three belong to the stored profile.
    // Without a store those three read as 0.
    const LocalStore* store = LocalStore::instance;
    const char* name = nullptr;
    int balance = 0;
    switch (rec.cost.costType) {
        case SceneController::kCourage: name = "courage", balance = director.currentCouragePoints(); break;
        case SceneController::kRage: name = "rage", balance = director.currentRagePoints(); break;
        case SceneController::kCoins: name = "coins", balance = store ? store->coinCount() : 0; break;
        case SceneController::kFuel: name = "fuel", balance = store ? store->fuelCount() : 0; break;
        case SceneController::kCash: name = "cash", balance = store ? store->cashCount() : 0; break;
        default: break;
    }
    // With a cost of 50 coins and 30 in store this gives "not enough coins (it costs 50, there is
    // 30)". A balance that covers the cost falls through to the pool message, and a cost type the
    // switch does not know leaves the name null.
    if (name && balance < rec.cost.cost)
        return std::string("not enough ") + name + " (it costs " + std::to_string(rec.cost.cost) + ", there is " +
               std::to_string(balance) + ")";
    if (!name) return "its cost type " + std::to_string(rec.cost.costType) + " cannot be paid in a battle";
    return "no free unit in the pool";
}

// The forward-most x of a side's live soldiers (records with health), on any
// lane; false when the side has none. `except` is left out.
bool SideFront(const SceneController& d, bool enemy, const SceneItemBaseCtrl* except, float& x) {
    // While this is false, x holds nothing meaningful and the first unit found overwrites it. If
    // none is found x keeps the caller's value, so the return value has to be looked at before x
    // is used.
    bool any = false;
    ForEach(enemy ? d.enemyUnitsPooler : d.userUnitsPooler, [&](SceneItemBaseCtrl& u) {
        if (&u == except || !u.IsLive() || !u.itemData || u.itemData->healthPoints <= 0) return;
        const float ux = u.GetPositionX();
        // The user side advances towards larger x and the enemy towards smaller, so the front is
        // the maximum for one and the minimum for the other.
        if (!any || (enemy ? ux < x : ux > x)) x = ux;
        any = true;
    });
    return any;
}

// A gas cloud sets out just ahead of its own side's front, so that it drifts
// away from its soldiers rather than through them; a bomber flies in over the
// opponent's front line and starts its run there (its run begins 2 behind it),
// never over its own soldiers. Other kinds stay where they were placed.
void PlaceOverFront(const SceneController& d, SceneItemBaseCtrl& u) {
    SceneItemWorld* w = World();
    if (!w || !u.itemData || (u.itemData->itemId != GAS && u.itemData->itemId != BOMBER)) return;
    // The sign of the side's advance along x; it lets one formula serve both sides below.
    const float toward = u.isEnemy ? -1.f : 1.f;
    const Vector3 at = u.GetPosition();
    float own = 0;
    // The unit itself is already in its pool and active by now, so it is left out; otherwise it
    // could be taken for its own front.
    const bool hasOwn = SideFront(d, u.isEnemy, &u, own);
    float x = at.x;
    if (u.itemData->itemId == GAS) {
        // A user cloud released at -8 with the foremost soldier at 3 goes to 4. With no soldiers
        // on the field it stays at its release point.
        if (hasOwn) x = own + toward * 1.f;
    } else {
        float theirs = 0;
        // With no opposing soldier alive, the trench the opponent holds stands in for the front
        // line, and failing a valid trench index, the opponent's end of the field.
        if (!SideFront(d, !u.isEnemy, nullptr, theirs)) {
            const int trench = u.isEnemy ? w->OccuppiedCover() : w->OccuppiedCoverEnemy();
            const int n = int(w->trenches.size());
            theirs =
                trench >= 0 && trench < n ? w->trenches[size_t(trench)] : (u.isEnemy ? w->startPoint.x : w->endPoint.x);
        }
        float runStart = theirs;
        // Keeps the run at least 1.5 ahead of the bomber's own front when the two lines are close
        // or have crossed. For a user bomber with the enemy front at 6 and its own at 5.5, the run
        // starts at max(6, 7) = 7 and the plane is put at 9.
        if (hasOwn) runStart = u.isEnemy ? std::min(runStart, own - 1.5f) : std::max(runStart, own + 1.5f);
        x = runStart + toward * 2.f;
    }
    // Never behind where it was released, nor past the field's far end.
    const float lo = std::min(w->startPoint.x, w->endPoint.x), hi = std::max(w->startPoint.x, w->endPoint.x);
    // The end points are sorted first because std::clamp needs its lower bound not to exceed the
    // upper one, whichever way the field is laid out.
    x = u.isEnemy ? std::min(x, at.x) : std::max(x, at.x);
    u.SetPosition(Vector3(std::clamp(x, lo, hi), at.y, at.z));
}

}  // namespace

// ---- Pools ------------------------------------------------------------------

void SceneController::InitUnitPools() {
    // The templates are registered before any pool is initialised, because the unit pools below
    // are named after one of them.
    SceneItemTemplates::Register();
    // The units see the battle through the director's world (a test may have put its own in place).
    if (!SceneItemWorld::instance && !gameObject()->GetComponent<SceneItemBattleWorld>())
        gameObject()->AddComponent<SceneItemBattleWorld>();
    // The container is chosen in order: one set beforehand, then the user pool's own, then a new
    // object under the director. Both unit pools share it unless they bring their own.
    if (!SceneItemContainer) SceneItemContainer = userUnitsPooler.container;
    if (!SceneItemContainer) SceneItemContainer = GameObject::Create("SceneItemContainer", gameObject());
    if (!ArmaturePrefabsPoolContainer)
        ArmaturePrefabsPoolContainer = GameObject::Create("ArmaturePrefabsPoolContainer", gameObject());
    // Only blank settings get a default, so values set beforehand survive: an amount of 0 becomes
    // 20, an amount of 8 stays 8. Init comes last, as it works from these settings.
    for (SceneItemPooler* p : {&userUnitsPooler, &enemyUnitsPooler}) {
        if (p->itemToPool.empty()) p->itemToPool = SceneItemTemplates::kUnit;
        if (p->amountToPool < 1) p->amountToPool = 20;
        if (!p->container) p->container = SceneItemContainer;
        p->Init();
    }
    // The effect fields are built once and reused; a later call finds the list filled and
    // ResetParticlesPooler just clears them.
    if (particleFields.empty()) {
        GameObject* effects = GameObject::Create("Effects", gameObject());
        for (const auto& name : SceneItemTemplates::EffectNames()) {
            GameObject* kind = GameObject::Create(name, effects);
            particleFields.emplace_back(name, SceneItemTemplates::AddEffectField(*kind, name));
        }
    }
    if (projectilesPooler.empty())  // projectiles are destroyed after landing: a fresh one each time
        for (const auto& name : SceneItemTemplates::ProjectileNames()) projectilesPooler.push_back(MakePool(name, 0));
    // The containers have to be in place before ResetSceneItemPrefabsPooler runs Init on the
    // prefab pools.
    for (auto* list : {&projectilesPooler, &sceneItemPrefabsPoolers, &sceneItemSpritesPoolers,
                       &sceneItemPixelSpritesPoolers, &sceneItemUIPooler})
        for (auto& p : *list) p.container = ArmaturePrefabsPoolContainer;
    ResetSceneItemPrefabsPooler();
    ResetParticlesPooler();
}

// Clears what belongs to one battle. The timers go along with the units because a grenade's timer
// acts on units from these pools, and the throw times go so that no squad inherits a wait.
void SceneController::ResetUnitPools() {
    userUnitsPooler.Reset();
    enemyUnitsPooler.Reset();
    CancelDeploymentTimers();
    droppedGranades.clear();
    lastDroppedUnit.Reset();
}

void SceneController::ResetSceneItemPrefabsPooler() {
    for (auto& p : sceneItemPrefabsPoolers) p.Init();
}
void SceneController::ResetSceneItemUIPooler() {
    for (auto& p : sceneItemUIPooler) p.Init();
}
void SceneController::ResetParticlesPooler() {
    // A field is held by a reference that may have gone empty, hence the test before Clear.
    for (auto& [name, field] : particleFields)
        if (field) field->Clear();
}

namespace {
// Whether the drawing code has (now) a renderer template of that name.
bool HasRenderer(std::function<bool(const std::string&)> SceneItemPresentation::Hooks::*ask, const std::string& name) {
    // The member pointer selects which of the drawing code's hooks is asked. A hook that was never
    // set counts as "no such template", so without drawing code no renderer pool is made.
    const auto& f = SceneItemPresentation::hooks().*ask;
    return f && f(name);
}
}  // namespace

// An empty name or an unknown template gives null, which callers have to accept. Whether the
// template is known matters only for the first request; once the pool exists the flag is not read.
GameObject* SceneController::_GetRenderer(std::vector<GameObjectPooler>& pools, const std::string& name, bool known) {
    if (name.empty()) return nullptr;
    // A renderer pool is made the first time a unit asks for its template.
    if (!FindPool(pools, name)) {
        if (!known) return nullptr;
        GameObjectPooler p = MakePool(name, 4);
        p.container = ArmaturePrefabsPoolContainer;
        pools.push_back(p);
        // Init runs on the copy inside the vector, not on the local one, so that the objects it
        // makes belong to the pool that is kept.
        pools.back().Init();
    }
    return GetFrom(pools, name);
}
GameObject* SceneController::GetSceneItemPrefabByName(const std::string& n) {
    // The hook is asked on each call, before the search for a pool, since its answer is an
    // argument of _GetRenderer.
    return _GetRenderer(sceneItemPrefabsPoolers, n,
                        HasRenderer(&SceneItemPresentation::Hooks::ensurePrefabTemplate, n));
}
void SceneController::ReturnSceneItemPrefab(GameObject* o) { ReturnTo(sceneItemPrefabsPoolers, o); }
GameObject* SceneController::GetSceneItemSpriteByName(const std::string& n) {
    return _GetRenderer(sceneItemSpritesPoolers, n,
                        HasRenderer(&SceneItemPresentation::Hooks::ensureSpriteTemplate, n));
}
void SceneController::ReturnSceneItemSprite(GameObject* o) { ReturnTo(sceneItemSpritesPoolers, o); }
GameObject* SceneController::GetSceneItemPixelSpriteByName(const std::string& n) {
    return _GetRenderer(sceneItemPixelSpritesPoolers, n,
                        HasRenderer(&SceneItemPresentation::Hooks::hasPixelSpriteTemplate, n));
}
void SceneController::ReturnSceneItemPixelSprite(GameObject* o) { ReturnTo(sceneItemPixelSpritesPoolers, o); }
GameObject* SceneController::GetSceneItemUIByName(const std::string& n) { return GetFrom(sceneItemUIPooler, n); }
void SceneController::ReturnSceneItemUI(GameObject* o) { ReturnTo(sceneItemUIPooler, o); }

// Matches by exact name and gives null for an unknown one. The field stays owned by its game
// object under "Effects".
engine::ParticleField* SceneController::GetParticleFieldByName(const std::string& name) {
    for (auto& [n, field] : particleFields)
        if (n == name) return field.Get();
    return nullptr;
}

ProjectileCtrl* SceneController::GetProjectileByName(const std::string& name) {
    GameObject* go = GetFrom(projectilesPooler, name);
    return go ? go->GetComponent<ProjectileCtrl>() : nullptr;
}
void SceneController::ReturnProjectile(GameObject* o) { ReturnTo(projectilesPooler, o); }

ParticleItemCtrl SceneController::ShowParticle(const std::string& prefabName, Vector3 position, float angle,
                                               float time) {
    // Headless runs draw nothing: effects would only cost time.
    if (!engine::Engine::Current().renderEnabled()) return {};
    engine::ParticleField* field = GetParticleFieldByName(prefabName);
    if (!field) return {};
    (void)angle;  // the effects emit along their own direction, whatever the angle
    // A time of -1 asks for the field's own duration; other values are passed on as given.
    if (time == -1) time = field->duration;
    return {field, field->Play(position.xy(), time)};
}

ProjectileCtrl* SceneController::DropProjectile(int projectileId, SceneItemBaseCtrl* parent, Vector3 target) {
    const Data::ProjectileItemData* rec = Items::instance ? Items::instance->GetProjectileItem(projectileId) : nullptr;
    if (!rec) return nullptr;
    ProjectileCtrl* p = GetProjectileByName(rec->prefabName);
    if (!p) return nullptr;
    // The projectile is moved to its shooter before SetData hands it the target, so it is already
    // at its starting point when its data arrives. Without a parent it stays where the pool left
    // it.
    if (parent) p->transform().SetPosition(parent->GetPosition());
    p->SetData(*rec, parent, target);
    return p;
}

// ---- Deployment --------------------------------------------------------------

std::string SceneController::GetUnusedInstanceId() { return std::to_string(_instanceIdCounter++); }

// The common last step of the deployments: it takes a unit from the side's pool, wakes it and
// gives it its data. It neither charges a cost nor starts the walk, masks the unit or begins a
// cool-down; each caller does what its own case needs. Null means that the pool had no unit to
// give.
SceneItemBaseCtrl* SceneController::AddSceneItem(int itemId, const std::string& instanceId, bool isEnemy,
                                                 Vector3 position, int pathwayIndex, bool tally) {
    // The world is refreshed before anything is placed, so that the ground level read below is
    // current.
    if (World()) World()->Refresh();
    SceneItemBaseCtrl* unit = (isEnemy ? enemyUnitsPooler : userUnitsPooler).GetPooledItem();
    if (!unit) return nullptr;
    // A mortar drop lies on the ground whatever height it was released at; x and z are kept.
    if (itemId == MORTAR_DROP && World()) position.y = World()->groundLevelY;
    unit->gameObject()->SetActive(true);
    unit->SetData(itemId, instanceId, isEnemy, position, pathwayIndex);
    if (tally) TallyKindDeployed(itemId, isEnemy);
    if (!isEnemy && World()) World()->ShakeTruck();
    return unit;
}

// Deploys a whole squad for one payment. The order of the checks matters: an idle battle or an
// unknown id is turned down before UseCost, which is the step that takes the payment. The main
// menu's live scene gets a single unit on lane 0.
bool SceneController::DropBunchUnit(int itemId, const std::string& instanceId, bool noCost, int pathwayIndex) {
    if (!WarStarted()) return false;
    const Data::SceneItemData* rec = Record(itemId);
    if (!rec) return false;
    SceneItemWorld* w = World();
    // UseCost both tests the balance and pays, so it is called once per squad and not inside the
    // loop.
    if (!noCost && !w->UseCost(rec->cost.costType, rec->cost.cost)) return false;
    const bool menu = w->IsLiveMainMenu();
    // All members share this number; the selection, cover orders and grenade find the squad by it.
    const int bunch = _instanceIdCounter++;
    const int count = menu ? 1 : std::max(1, rec->bunchCount);
    const int lane = menu ? 0 : pathwayIndex;
    auto& rnd = engine::Random::Sim();
    for (int i = 0; i < count; ++i) {
        int id = itemId;
        int ghost = -1;
        // The last member of an officer squad is swapped for the ghost, which is told to stand for
        // an officer. A count of 3 gives two officers and then one ghost.
        if (itemId == OFFICER && i == count - 1) {
            id = OFFICER_GHOST;
            ghost = OFFICER;
        }
        // Only the first member carries the caller's id, so looking that id up later leads to one
        // unit and not to the whole squad.
        SceneItemBaseCtrl* u = AddSceneItem(id, i == 0 ? instanceId : std::string(), false, LaneStart(lane), lane);
        // An exhausted pool ends the squad at the units already placed.
        if (!u) break;
        u->bunchId = bunch;
        u->SetGhostAttacker(ghost);
        if (u->WalkHelper) {
            // Members all start at the same lane point; a random offset for each keeps them from
            // moving as one. The start position is settled, here and in PlaceOverFront, before the
            // walk begins.
            u->WalkHelper->SetInterpolationPosition(rnd.Range(0.005f, 0.04f));
            PlaceOverFront(*this, *u);
            u->WalkHelper->StartWalk();
        }
        u->ActivateMask(isMaskActivatedUser);
        if (!menu && u->itemData && u->itemData->healthPoints > 0)
            CallOverlay(BattleHooks::Get().overlayCreateSceneItemTapRegion, *u);
        lastDroppedUnit = u;
        // Counted once per member and under the id that was ordered, so the ghost adds to the
        // officers' use.
        w->IncrementUsedItems(itemId);
        UpdateSniperPresence();
    }
    if (!menu && !rec->dropSound.empty()) w->PlaySound(rec->dropSound, 1, true);
    TallyDeploy(false);
    return true;
}

// The button's way in: it drops any pending drag first, then pays and deploys through the overload
// above. A mask is an action of the world and places no unit, so it leaves before the deployment.
void SceneController::DropBunchUnit(int itemId, int pathwayIndex) {
    engine::Log::Debug("DropBunchUnit");
    lastPathwayIndex = pathwayIndex;
    ReadyDragAndDropUnit(-1);
    if (itemId == MASK) {
        if (World()) World()->DropMask(false);
        return;
    }
    // Only a real deployment starts the button's cool-down and tells the listeners.
    if (!DropBunchUnit(itemId, std::string(), false, pathwayIndex)) return;
    // World() needs no check here: the deployment succeeded, which it does only while a war is
    // running.
    World()->StartUnitButtonCooldown(itemId);
    World()->RefreshItemButtons();
    OnDropUnit.Invoke();
}

SceneItemBaseCtrl* SceneController::DropUnit(int itemId) {
    ReadyDragAndDropUnit(-1);
    if (itemId == MASK) {
        if (World()) World()->DropMask(false);
        return nullptr;
    }
    SceneItemBaseCtrl* u = DropUnit(itemId, std::string());
    if (!u) return nullptr;  // refused: no cool-down, nothing remembered
    lastDroppedUnit = u;
    World()->StartUnitButtonCooldown(itemId);
    return u;
}

// Puts a single unit on the field at the start point, path 0. In multiplayer the room is told of
// the unit, once it has been placed and masked.
SceneItemBaseCtrl* SceneController::DropUnit(int itemId, const std::string& instanceId) {
    if (!WarStarted()) return nullptr;
    SceneItemWorld* w = World();
    // The limit is tested before UseCost, so a refusal for this reason costs nothing. With a limit
    // of 2, the third order is refused while both earlier units live.
    if (IsMaxCountReached(itemId)) {
        w->ShowMessageLog("Reached maximum!", engine::Color{1, 235.f / 255, 4.f / 255, 1}, false);
        return nullptr;
    }
    const Data::SceneItemData* rec = Record(itemId);
    if (!rec || !w->UseCost(rec->cost.costType, rec->cost.cost)) return nullptr;
    SceneItemBaseCtrl* u = AddSceneItem(itemId, instanceId, false, w->startPoint, 0);
    if (!u) return nullptr;
    PlaceOverFront(*this, *u);
    if (u->WalkHelper) u->WalkHelper->StartWalk();
    u->ActivateMask(isMaskActivatedUser);
    if (!rec->dropSound.empty()) w->PlaySound(rec->dropSound, 1, true);
    w->IncrementUsedItems(itemId);
    UpdateSniperPresence();
    if (isOnMultiplayerMode && stage() && stage()->MultiplayerHelper)
        stage()->MultiplayerHelper->EmitRoomActionForDropUnit(*u);
    TallyDeploy(false);
    return u;
}

// Only the x of the point is used; y and z come from the start of the lane, so a tap slightly
// above or below the lane still lands on it.
SceneItemBaseCtrl* SceneController::DropAirUnit(int itemId, Vector3 point, int pathwayIndex) {
    SceneItemWorld* w = World();
    const Data::SceneItemData* rec = Record(itemId);
    if (!w || !rec || !w->UseCost(rec->cost.costType, rec->cost.cost)) return nullptr;
    const Vector3 start = LaneStart(pathwayIndex);
    SceneItemBaseCtrl* u = nullptr;
    if (itemId == SPY_GIRL) {
        // The spy walks from the start to the point she was sent to, as when dragged there.
        u = AddSceneItem(itemId, std::string(), false, w->startPoint, 0);
        // The target has to be in the world before StartWalk, which sets the spy on her way.
        w->spygirlTargetPosition = Vector3(point.x, start.y, start.z);
        if (u && u->WalkHelper) u->WalkHelper->StartWalk();
    } else {
        u = AddSceneItem(itemId, std::string(), false, Vector3(point.x, start.y, start.z), 0);
    }
    if (!u) return nullptr;
    lastDroppedUnit = u;
    w->StartUnitButtonCooldown(itemId);
    if (!rec->dropSound.empty()) w->PlaySound(rec->dropSound, 1, true);
    w->IncrementUsedItems(itemId);
    TallyDeploy(false);
    return u;
}

// The enemy's counterpart of the squad deployment: no cost is charged, and the units start at the
// far end of the lane. The bunch number is also kept in lastEnemyBunchId for code that needs the
// newest wave.
void SceneController::DropBunchEnemy(int itemId, const std::string& instanceId, int pathwayIndex) {
    if (!WarStarted()) return;
    const Data::SceneItemData* rec = Record(itemId);
    if (!rec) return;
    SceneItemWorld* w = World();
    const bool menu = w->IsLiveMainMenu();
    const int bunch = _instanceIdCounter++;
    lastEnemyBunchId = bunch;
    const int count = menu ? 1 : std::max(1, rec->bunchCount);
    const int lane = menu ? 0 : pathwayIndex;
    auto& rnd = engine::Random::Sim();
    for (int i = 0; i < count; ++i) {
        SceneItemBaseCtrl* u = AddSceneItem(itemId, i == 0 ? instanceId : std::string(), true, LaneEnd(lane), lane);
        if (!u) break;
        u->bunchId = bunch;
        if (u->WalkHelper) {
            u->WalkHelper->SetInterpolationPosition(rnd.Range(0.005f, 0.04f));
            PlaceOverFront(*this, *u);
            u->WalkHelper->StartWalk();
        }
        u->ActivateMask(isMaskActivatedEnemy);
    }
    TallyDeploy(true);
    OnDropEnemy.Invoke();
}

// Places one enemy exactly where asked, on path 0. Unlike DropBunchEnemy it gives out no bunch
// number and does not raise OnDropEnemy.
SceneItemBaseCtrl* SceneController::DropEnemy(int unitId, Vector3 position) {
    if (!WarStarted()) return nullptr;
    SceneItemBaseCtrl* u = AddSceneItem(unitId, std::string(), true, position, 0);
    if (!u) return nullptr;
    if (u->WalkHelper) u->WalkHelper->StartWalk();
    u->ActivateMask(isMaskActivatedEnemy);
    return u;
}

SceneItemBaseCtrl* SceneController::DropEnemy(int unitId) {
    return World() ? DropEnemy(unitId, World()->endPoint) : nullptr;
}

// The unit is always taken from the enemy pool and its side is set afterwards, so a walk over the
// pools meets it among the enemy's units; isEnemy tells whose it is.
SceneItemBaseCtrl* SceneController::AddAttackBuilding(int itemId, bool isEnemy, Vector3 position) {
    SceneItemBaseCtrl* u = AddSceneItem(itemId, std::string(), true, position, 0);
    if (u) u->isEnemy = isEnemy;
    return u;
}

// ---- Tap and drag --------------------------------------------------------------

int SceneController::LaneForTap(float y) const {
    int lane = 0;
    for (int i = 0; i < int(pathwayParentY.size()); ++i) {
        const float py = pathwayParentY[size_t(i)];
        // A lane's band reaches 1.09 below its parent and 0.6 above, both ends excluded: a parent
        // at y = 2 takes taps between 0.91 and 2.6. Where bands overlap the higher index wins, and
        // a tap outside them all goes to lane 0.
        if (py - 1.09f < y && y < py + 0.6f) lane = i;
    }
    return lane;
}

void SceneController::OnTapGround(const CameraController::CameraEvent& evt) {
    OnTapGround(evt.point, UtilsCommon::IsPointerOverUIObject(-1));
}

void SceneController::OnUpdateScenePan() {
    if (GameObject* bg = _activatedStageItemBG.Get())
        if (auto* layers = bg->GetComponent<StageItemBgPrefabCtrl>()) layers->UpdateParallaxEffect();
}

void SceneController::OnTapGround(Vector3 point, bool pointerOverUi) {
    // A tap on the interface is ignored unless a unit is being dragged, since a drag may well
    // begin on its button.
    if ((pointerOverUi && _readyDropUnit == -1) || blockGroundTap || !WarStarted()) return;
    // A special mode gets the tap first, and if it uses it, neither a deployment nor a change of
    // selection follows.
    if (OnTapGroundInSpecialMode(point)) return;
    if (selectedUnitId != -1) {
        const int lane = LaneForTap(point.y);
        const Data::SceneItemData* rec = Record(selectedUnitId);
        if (rec && rec->dragAndDrop) DropAirUnit(selectedUnitId, point, lane);
        else DropBunchUnit(selectedUnitId, lane);
        if (World()->CurrentMission() == 1 && World()->IsTutorialPlaying()) World()->TutorialOnDroppedBunchUnits();
        CallHook(BattleHooks::Get().tutorialStopClickRegionHints);
        selectedUnitId = -1;  // the unit button is deselected
    }
    // Reached after a deployment as well as after a tap on empty ground, so both clear the
    // selected squad.
    SelectUnitBunch(-1);
}

// Arms or, with -1, ends a drag. The cost is merely checked here; OnStopDragAndDrop pays it. A
// unit that is unknown or too dear changes nothing, so whatever was armed before stays armed. The
// camera is told the resulting state in each case.
void SceneController::ReadyDragAndDropUnit(int itemId) {
    if (itemId == -1) {
        _readyDropUnit = -1;
        _specialItemData = nullptr;
    } else if (const Data::SceneItemData* rec = Record(itemId);
               rec && World() && World()->IsCostAvailable(rec->cost.costType, rec->cost.cost)) {
        _readyDropUnit = itemId;
        _specialItemData = rec;
    }
    if (World()) World()->SetCameraDragAndDrop(_readyDropUnit != -1);
}

void SceneController::OnUpdateDragAndDrop(Vector3 point) {
    SceneItemWorld* w = World();
    if (!w) return;
    // The marker is held 0.5 above the pointer. As the height test uses the raised point, the
    // pointer itself may be from 1.5 below ground level to 0.5 above it.
    point.y += 0.5f;
    bool valid = std::abs(point.y - w->groundLevelY) <= 1.f;
    const Data::SceneItemData* rec = _specialItemData;
    if (valid && rec && rec->dragRangeFromFrontUnit) {
        if (point.x > w->endPoint.x - 0.2f) {
            valid = false;
        } else {
            const SceneItemBaseCtrl* front = GetFrontUnitUser();
            // Without a front unit the reach is measured from the start point. With a front unit
            // at 4 and a radius of 3 a drop is allowed up to x = 7, and during a tutorial up to
            // 8.5.
            float f = w->startPoint.x, radius = rec->radius;
            if (front) {
                f = front->GetPositionX();
                if (w->IsTutorialPlaying()) radius *= 1.5f;
            }
            valid = point.x <= f + radius;
        }
    }
    // These two must stay 1.5 short of the far end, a wider margin than the 0.2 that applies to
    // units with a limited reach.
    if (valid && rec && (rec->itemId == SPY_GIRL || rec->itemId == MORTAR_DROP) && point.x > w->endPoint.x - 1.5f)
        valid = false;
    // This build setting overrides all the tests above, so it has to come after them.
    if (BuildConfig::newWorldOrder) valid = true;
    // OnStopDragAndDrop relies on this flag and does not test the point again, so the last update
    // before the release decides.
    _allowedDragAndDropPosition = valid;
    w->ShowTargetItem(true, point, valid);
}

// Finishes a drag: hides the marker, then pays and places the unit if the last position was
// allowed. Whether or not a unit was placed, the drag is disarmed at the end.
void SceneController::OnStopDragAndDrop(Vector3 point) {
    SceneItemWorld* w = World();
    if (!w) return;
    w->ShowTargetItem(false, point, false);
    const Data::SceneItemData* rec = _readyDropUnit != -1 ? Record(_readyDropUnit) : nullptr;
    // UseCost stands last in the condition, so releasing over a forbidden spot takes no payment.
    if (_allowedDragAndDropPosition && rec && w->UseCost(rec->cost.costType, rec->cost.cost)) {
        SceneItemBaseCtrl* u = nullptr;
        if (rec->itemId == SPY_GIRL) {
            u = AddSceneItem(rec->itemId, std::string(), false, w->startPoint, 0);
            // The spy enters at the start point and walks to where she was released; other units
            // appear at the release point itself.
            w->spygirlTargetPosition = point;
        } else {
            u = AddSceneItem(rec->itemId, std::string(), false, point, 0);
        }
        if (u) {
            lastDroppedUnit = u;
            u->ActivateMask(isMaskActivatedUser);
            if (u->WalkHelper && rec->itemId == SPY_GIRL) u->WalkHelper->StartWalk();
            w->StartUnitButtonCooldown(rec->itemId);
            if (w->CurrentMission() == 2 && w->DragGranadeStepIsPlaying()) w->TutorialOnAfterDragAndDrop();
            if (!rec->dropSound.empty()) w->PlaySound(rec->dropSound, 1, true);
            w->IncrementUsedItems(rec->itemId);
            TallyDeploy(false);
        }
    }
    ReadyDragAndDropUnit(-1);
}

// A bunch id of -1 means that no squad is selected, and it is passed on to the world so that it
// can drop its marking.
void SceneController::SelectUnitBunch(int bunchId) {
    selectedBunchId = bunchId;
    if (World()) World()->OnSelectUnitBunch(bunchId);
}

// ---- Trench and cover orders --------------------------------------------------

namespace {
// Cover orders pass over units that cannot walk and those whose record has them attack from cover.
bool Movable(const SceneItemBaseCtrl& u) { return u.itemData && u.itemData->isWalkable && !u.itemData->inCoverAttack; }
void Whistle() {
    if (SceneItemWorld::instance) SceneItemWorld::instance->PlaySound("whistle", 0.3f, false);
}
}  // namespace

// Sends out the whole garrison of one trench on one path, without the Movable filter of the squad
// orders. The stage is told last, after the units have their orders.
void SceneController::OpenTrench(int pathIndex, int trenchIndex) {
    if (!WarStarted()) return;
    ForEach(userUnitsPooler, [&](SceneItemBaseCtrl& u) {
        if (u.IsLive() && u.isInCover && u.pathwayIndex == pathIndex && u.currentCoverIndex == trenchIndex)
            u.OpenCover();
    });
    Whistle();
    World()->StageOpenTrench(pathIndex, trenchIndex);
}

// Narrower than OpenTrench: only the movable members of one squad leave, and the stage is not
// told, as others may stay behind in the trench.
void SceneController::OpenTrenchUserForBunch(int pathwayIndex, int trenchIndex, int bunchId) {
    if (!WarStarted()) return;
    ForEach(userUnitsPooler, [&](SceneItemBaseCtrl& u) {
        if (u.IsLive() && Movable(u) && u.bunchId == bunchId && u.isInCover && u.pathwayIndex == pathwayIndex &&
            u.currentCoverIndex == trenchIndex)
            u.OpenCover();
    });
    Whistle();
}

// Goes by squad alone, in whatever trench its members are. The -1 guard keeps an order given with
// no squad selected from reaching any unit.
void SceneController::OpenCoverForBunchUser(int bunchId) {
    if (!WarStarted() || bunchId == -1) return;
    ForEach(userUnitsPooler, [&](SceneItemBaseCtrl& u) {
        if (u.IsLive() && Movable(u) && u.bunchId == bunchId) u.OpenCover();
    });
    Whistle();
}

// Takes no path index: the enemies in this trench leave it on all paths at once.
void SceneController::OpenTrenchEnemy(int trenchIndex) {
    if (!WarStarted()) return;
    ForEach(enemyUnitsPooler, [&](SceneItemBaseCtrl& u) {
        if (u.IsLive() && Movable(u) && u.isInCover && u.currentCoverIndex == trenchIndex) u.OpenCover();
    });
    World()->StageOpenTrenchEnemy(trenchIndex);
}

void SceneController::OpenTrenchEnemyForBunch(int pathwayIndex, int trenchIndex, int bunchId) {
    if (!WarStarted()) return;
    ForEach(enemyUnitsPooler, [&](SceneItemBaseCtrl& u) {
        if (u.IsLive() && Movable(u) && u.bunchId == bunchId && u.isInCover && u.pathwayIndex == pathwayIndex &&
            u.currentCoverIndex == trenchIndex)
            u.OpenCover();
    });
    Whistle();
}

void SceneController::OpenCoverForBunchEnemy(int bunchId) {
    if (!WarStarted() || bunchId == -1) return;
    ForEach(enemyUnitsPooler, [&](SceneItemBaseCtrl& u) {
        if (u.IsLive() && Movable(u) && u.bunchId == bunchId) u.OpenCover();
    });
    Whistle();
}

// ---- Queries -------------------------------------------------------------------

int SceneController::GetUserUnitCount(int unitId) const {
    int n = 0;
    ForEach(userUnitsPooler,
            [&](SceneItemBaseCtrl& u) { n += u.IsLive() && u.itemData && u.itemData->itemId == unitId; });
    return n;
}

int SceneController::GetEnemyUnitCount(int unitId) const {
    int n = 0;
    ForEach(enemyUnitsPooler,
            [&](SceneItemBaseCtrl& u) { n += u.IsLive() && u.itemData && u.itemData->itemId == unitId; });
    return n;
}

// 999 stands for "no practical limit", both when the catalogue is missing and when it has no entry
// for the unit.
int SceneController::GetUnitMaxCount(int unitId) const {
    if (!Items::instance) return 999;
    const int* max = Items::instance->maxCounts.Find(unitId);
    return max ? *max : 999;
}

bool SceneController::IsMaxCountReached(int unitId) const {
    // This build setting lifts the limit for the user's side; the enemy's check below does not
    // consult it.
    if (BuildConfig::newWorldOrder) return false;
    return GetUserUnitCount(unitId) >= GetUnitMaxCount(unitId);
}

bool SceneController::IsMaxCountReachedEnemy(int unitId) const {
    return GetEnemyUnitCount(unitId) >= GetUnitMaxCount(unitId);
}

// The flags are a snapshot of the pools, so they have to be refreshed when snipers may have come
// or gone. The user deployments do so after placing each unit.
void SceneController::UpdateSniperPresence() {
    userSniperPresence = GetUserUnitCount(SNIPER) > 0;
    enemySniperPresence = GetEnemyUnitCount(SNIPER) > 0;
}

// The pointers belong to the pool and a unit may be reused after it falls, so use the list at once
// and do not store it.
std::vector<SceneItemBaseCtrl*> SceneController::GetUserUnits(int unitId) const {
    std::vector<SceneItemBaseCtrl*> out;
    ForEach(userUnitsPooler, [&](SceneItemBaseCtrl& u) {
        if (u.IsLive() && u.itemData && u.itemData->itemId == unitId) out.push_back(&u);
    });
    return out;
}

// Answers with the first live member found, user units first. A squad can hold more than one kind:
// once its officers have fallen, an officer squad answers with its ghost.
int SceneController::GetItemIdFromBunchId(int bunchId) const {
    for (const SceneItemPooler* pool : {&userUnitsPooler, &enemyUnitsPooler})
        for (int i = 0; i < pool->Count(); ++i)
            if (SceneItemBaseCtrl* u = pool->At(i); u && u->IsLive() && u->bunchId == bunchId && u->itemData)
                return u->itemData->itemId;
    return -1;
}

SceneItemBaseCtrl* SceneController::GetSceneItemEnemyByInstanceId(const std::string& id) const {
    for (int i = 0; i < enemyUnitsPooler.Count(); ++i)
        if (SceneItemBaseCtrl* u = enemyUnitsPooler.At(i); u && u->IsLive() && u->instanceId == id) return u;
    return nullptr;
}

SceneItemBaseCtrl* SceneController::GetSceneItemUserByInstanceId(const std::string& id) const {
    for (int i = 0; i < userUnitsPooler.Count(); ++i)
        if (SceneItemBaseCtrl* u = userUnitsPooler.At(i); u && u->IsLive() && u->instanceId == id) return u;
    return nullptr;
}

// The unit with the largest x over all lanes. The supply truck is passed over, so it does not
// extend the reach of a drag. Of two units at the same x, the first in the pool is kept.
SceneItemBaseCtrl* SceneController::GetFrontUnitUser() const {
    SceneItemBaseCtrl* best = nullptr;
    ForEach(userUnitsPooler, [&](SceneItemBaseCtrl& u) {
        if (SkippedForFront(u, true)) return;
        if (!best || u.GetPositionX() > best->GetPositionX()) best = &u;
    });
    return best;
}

// The enemy moves towards smaller x, so its front is the minimum; here the supply truck does
// count.
SceneItemBaseCtrl* SceneController::GetFrontUnitEnemy() const {
    SceneItemBaseCtrl* best = nullptr;
    ForEach(enemyUnitsPooler, [&](SceneItemBaseCtrl& u) {
        if (SkippedForFront(u, false)) return;
        if (!best || u.GetPositionX() < best->GetPositionX()) best = &u;
    });
    return best;
}

float SceneController::GetFrontUnitPosition(bool forEnemy, int pathwayIndex) const {
    // These starting values are also the answer for a lane with no counted unit: the lane's end
    // for the enemy and 0 for the user.
    float x = forEnemy ? LaneEnd(pathwayIndex).x : 0.f;
    ForEach(forEnemy ? enemyUnitsPooler : userUnitsPooler, [&](SceneItemBaseCtrl& u) {
        if (!u.IsLive() || u.pathwayIndex != pathwayIndex || !u.itemData) return;
        // Just the foot soldiers mark this front; dropped items, vehicles and units without health
        // are passed over.
        if (u.itemData->dragAndDrop || u.itemData->isVehicle || u.itemData->healthPoints <= 0) return;
        x = forEnemy ? std::min(x, u.GetPositionX()) : std::max(x, u.GetPositionX());
    });
    return x;
}

int SceneController::GetUnitsCount(int pathIndex, int trenchIndex) const {
    int n = 0;
    ForEach(userUnitsPooler, [&](SceneItemBaseCtrl& u) {
        n += !SkippedForFront(u, true) && u.isInCover && u.pathwayIndex == pathIndex &&
             u.currentCoverIndex == trenchIndex;
    });
    return n;
}

int SceneController::GetBunchUnitsCountUser(int bunchId) const {
    int n = 0;
    ForEach(userUnitsPooler, [&](SceneItemBaseCtrl& u) { n += !SkippedForFront(u, true) && u.bunchId == bunchId; });
    return n;
}

int SceneController::GetBunchUnitsCountEnemy(int bunchId) const {
    int n = 0;
    ForEach(enemyUnitsPooler, [&](SceneItemBaseCtrl& u) { n += !SkippedForFront(u, true) && u.bunchId == bunchId; });
    return n;
}

// Counts any live member, including soldiers still waiting to unload, which the two counts above
// leave out.
int SceneController::GetRemainingBunchUnitCount(int bunchId) const {
    int n = 0;
    ForEach(userUnitsPooler, [&](SceneItemBaseCtrl& u) { n += u.IsLive() && u.bunchId == bunchId; });
    return n;
}

// One attacking member is enough. Once it is found the remaining units are passed over without
// being tested.
bool SceneController::IsBunchIsInAttack(int bunchId) const {
    bool any = false;
    ForEach(userUnitsPooler, [&](SceneItemBaseCtrl& u) {
        any = any || (u.IsLive() && u.bunchId == bunchId && u.AttackHelper && u.AttackHelper->isAttacking);
    });
    return any;
}

float SceneController::GetGranadeWaitTimeForBunch(int bunchId) const {
    auto it = droppedGranades.find(bunchId);
    if (it == droppedGranades.end()) return 0;
    const float wait = Items::instance ? float(Items::instance->granadeWaitTime) : 20.f;
    // Time left until the squad's next grenade: after a throw at 100 with a wait of 20 it is 15 at
    // time 105 and -5 at 125. Zero or less means ready, as does a squad that has not thrown yet.
    return it->second + wait - Now();
}

void SceneController::DropGranadeFromBunch(int bunchId) {
    const float wait = Items::instance ? float(Items::instance->granadeWaitTime) : 20.f;
    auto it = droppedGranades.find(bunchId);
    // A squad still waiting is turned away before any unit is looked at. The map is keyed by
    // squad, so one squad's throw does not hold up another's.
    if (it != droppedGranades.end() && Now() - it->second < wait) return;
    // Searches from the end of the pool and lets the first fitting member throw; the return below
    // keeps it to one grenade per call.
    for (int i = userUnitsPooler.Count() - 1; i >= 0; --i) {
        SceneItemBaseCtrl* u = userUnitsPooler.At(i);
        if (!u || !u->IsLive() || u->bunchId != bunchId || !u->itemData || u->itemData->healthPoints == 0) continue;
        SceneItemBaseCtrl* grenadier = AddSceneItem(GRENADIER, std::string(), false, u->GetPosition(), u->pathwayIndex);
        droppedGranades[bunchId] = Now();
        // After 2 s the thrower stops and the grenadier leaves, if both are still the units they were.
        engine::Ref<SceneItemBaseCtrl> thrower(u), thrown(grenadier);
        // A pooled unit can be handed out again within the two seconds, and the reference would
        // still be valid then. Comparing the use serial tells the old unit from its successor.
        const int throwerUse = u->useSerial(), thrownUse = grenadier ? grenadier->useSerial() : 0;
        // The lambda captures copies, because the locals are gone when it runs. The handle is kept
        // so that CancelDeploymentTimers can stop it when the pools are reset.
        _deploymentTimers.push_back(engine::Engine::Current().scheduler().AddTimer(2.0, [=] {
            if (SceneItemBaseCtrl* t = thrower.Get(); t && t->useSerial() == throwerUse && t->AttackHelper)
                t->AttackHelper->canAttack = false;
            if (SceneItemBaseCtrl* g = thrown.Get(); g && g->useSerial() == thrownUse && g->gameObject()->activeSelf())
                g->Unload();
        }));
        return;
    }
}

void SceneController::CancelDeploymentTimers() {
    // There may be no current engine, for instance during shutdown; then there is no scheduler to
    // ask and only the handles are dropped.
    if (auto* e = engine::Engine::TryCurrent())
        for (auto h : _deploymentTimers) e->scheduler().CancelTimer(h);
    _deploymentTimers.clear();
}

void SceneController::RegisterDeployScriptAction() {
    using Json = engine::Application::Json;
    // The lambda looks up the director each time it runs, so it can be registered before one
    // exists. It returns false, with the error text, for a line that cannot be carried out; a
    // battle not running or a refused deployment is only logged and returns true.
    engine::Application::RegisterScriptAction("deploy", [](const Json& line, std::string& error) {
        std::int64_t unitValue = 0, laneValue = 0;
        // Both values are checked against their range before being narrowed to int. The lane may
        // be 0, 1 or 2.
        if (!engine::Application::ScriptInteger(line, "unit", 0, std::numeric_limits<int>::max(), unitValue, error) ||
            !engine::Application::ScriptInteger(line, "lane", 0, 2, laneValue, error))
            return false;
        const int unit = int(unitValue), lane = int(laneValue);
        const Data::SceneItemData* rec = Record(unit);
        if (!rec) {
            error = "there is no unit " + std::to_string(unit);
            return false;
        }
        SceneController* director = SceneController::instance;
        if (!director || !director->initialised()) {
            error = "the battle director is not running yet";
            return false;
        }
        if (!WarStarted()) {
            engine::Log::Warning("deploy " + std::to_string(unit) + ": no battle is running");
            return true;
        }
        // The shortcut plays no lesson: one that is playing ends, unmarked, and the battle is fought.
        if (BattleHooks::Get().TutorialPlaying()) {
            engine::Log::Info("deploy " + std::to_string(unit) + ": the lesson that was playing is skipped");
            CallHook(BattleHooks::Get().tutorialSkip, std::string("a script's deploy"));
        }
        const int before = director->_instanceIdCounter;
        // Takes the same routes as a tap, so costs and cool-downs apply to a script as well.
        // Without a numeric "x" a dropped unit lands 2 past the start of its lane.
        if (rec->dragAndDrop) {
            const float x =
                line.contains("x") && line["x"].is_number() ? line["x"].get<float>() : LaneStart(lane).x + 2;
            director->DropAirUnit(unit, Vector3(x, LaneStart(lane).y, 0), lane);
        } else {
            director->DropBunchUnit(unit, lane);
        }
        if (director->_instanceIdCounter == before)
            engine::Log::Warning("deploy " + std::to_string(unit) + ": refused: " + DeployRefusal(*director, *rec));
        return true;
    });
}
