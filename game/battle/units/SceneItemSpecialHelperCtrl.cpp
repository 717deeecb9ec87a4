/*
 * Runs two timed jobs for a unit: a generator that puts out one money bonus per period, and a bomb
 * that blasts three times and then unloads its unit. SetParent starts the clock, and Update
 * compares the time since then with the record's specialItemTime, so time spent before the war
 * starts counts too. A flag per job keeps it from firing again while it is pending.
 */
#include "game/battle/units/SceneItemSpecialHelperCtrl.h"

#include "engine/core/Time.h"
#include "game/battle/units/SceneItemAttackHelperCtrl.h"
#include "game/battle/units/SceneItemBaseCtrl.h"
#include "game/battle/units/SceneItemPresentation.h"
#include "game/battle/units/SceneItemWorld.h"
#include "game/data/SceneItemData.h"

using engine::Vector3;
using namespace SceneItemIds;

namespace {
float Now() { return float(engine::Time::time()); }
}  // namespace

void SceneItemSpecialHelperCtrl::SetParent(SceneItemBaseCtrl* parent) {
    _parent = parent;
    startTime = Now();
    bonusMoneyIsReady = false;
    timeBombExploded = false;
}

void SceneItemSpecialHelperCtrl::Unload() {
    bonusMoneyIsReady = false;
    _parent = nullptr;
}

// The next period counts from the collection: with a specialItemTime of 10, a bonus made at 10 and
// collected at 14 is followed by one at 24.
void SceneItemSpecialHelperCtrl::OnBonusCollected() {
    bonusMoneyIsReady = false;
    startTime = Now();
}

engine::Routine SceneItemSpecialHelperCtrl::_TimeBombRoutine(int serial) {
    // Kept locally because Unload clears _parent while the routine waits. A changed serial after a
    // wait means the unit is in another use and must not be moved or unloaded.
    SceneItemBaseCtrl* u = _parent;
    auto blast = [&] {
        if (u->AttackHelper) u->AttackHelper->ExplosionAtPosition(u->GetPosition());
    };
    blast();
    co_await engine::WaitForSeconds(0.1);
    if (u->useSerial() != serial) co_return;
    u->SetPosition(u->GetPosition() + Vector3(-1, 0, 0));
    blast();
    co_await engine::WaitForSeconds(0.1);
    if (u->useSerial() != serial) co_return;
    // Counted from the shifted position: a bomb at x = 5 blasts at 5, 4 and 6.
    u->SetPosition(u->GetPosition() + Vector3(2, 0, 0));
    blast();
    u->Unload();
}

void SceneItemSpecialHelperCtrl::Update() {
    SceneItemBaseCtrl* u = _parent;
    SceneItemWorld* w = SceneItemWorld::instance;
    if (!u || !u->itemData || !w || w->IsPaused() || !w->WarStarted() || u->isDestroyed) return;
    const auto& r = *u->itemData;
    const float now = Now();
    if (r.itemId == GENERATOR) {
        if (now - startTime >= r.specialItemTime && !bonusMoneyIsReady) {
            bonusMoneyIsReady = true;
            engine::Ref<SceneItemSpecialHelperCtrl> self(this);
            const int serial = u->useSerial();
            w->CreateMoneyBonusItem(u->GetPosition() + Vector3(0.5f, 0, 0), *u, [self, serial] {
                // Only the generator that made the bonus starts again.
                SceneItemSpecialHelperCtrl* s = self.Get();
                if (s && s->_parent && s->_parent->useSerial() == serial) s->OnBonusCollected();
            });
        }
        if (u->RenderHelper) {
            const Data::State want = bonusMoneyIsReady ? Data::State::IDLE : Data::State::WALK;
            // Runs every frame, so the state is set only when it differs.
            if (u->RenderHelper->GetState() != want) u->RenderHelper->SetState(want);
        }
    } else if (r.itemId == TIME_BOMB) {
        if (now - startTime >= r.specialItemTime && !timeBombExploded) {
            timeBombExploded = true;
            StartRoutine(_TimeBombRoutine(u->useSerial()));
        }
    }
}
