/*
 * Keeps one resource counter in step with the game's state. The first enable that finds the scene
 * director and the UI controller draws the counter and subscribes Refresh to the event matching
 * the resource id; from then on each change redraws the text, the bar and, for fuel, the timer.
 * The subscription lasts until the component is destroyed, not merely disabled. Taps either change
 * the amount directly in the development environment or go on to the shop.
 */
#include "game/ui/widgets/ResourcePanelCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/battle/director/SceneController.h"
#include "game/data/BuildConfig.h"
#include "game/data/Items.h"
#include "game/data/PlayerLevelItemData.h"
#include "game/data/ResourceItemData.h"
#include "game/storage/LocalStore.h"
#include "game/ui/widgets/CountDownTimerCtrl.h"
#include "game/ui/widgets/ProgressPanelCtrl.h"
#include "game/ui/windows/UIController.h"

using namespace engine;

ResourcePanelCtrl* ResourcePanelCtrl::fuelResourceInstance = nullptr;
std::function<void()> ResourcePanelCtrl::openShop;

namespace {
const Data::ResourceItemData* Resource(int id) {
    return Items::instance ? Items::instance->GetResourceItem(id) : nullptr;
}
bool Development() { return BuildConfig::env == Data::ENVIRONMENT::DEVELOPMENT; }

// The change event that refreshes a counter of this resource, or null.
Event<>* ChangeEvent(int id) {
    LocalStore* store = LocalStore::instance;
    SceneController* director = SceneController::instance;
    // Used both to subscribe and to unsubscribe, so resourceItemId has to be set before the first
    // enable and left alone afterwards; otherwise the token would be offered to a different event.
    switch (id) {
        case ResourcePanelCtrl::kCash: return store ? &store->OnChangeCashCountEvent : nullptr;
        case ResourcePanelCtrl::kCoins: return store ? &store->OnChangeCoinCountEvent : nullptr;
        case ResourcePanelCtrl::kFuel: return store ? &store->OnChangeFuelCountEvent : nullptr;
        case ResourcePanelCtrl::kXP: return store ? &store->OnChangeXPCountEvent : nullptr;
        case ResourcePanelCtrl::kCourage: return director ? &director->OnChangeCouragePointsCountEvent : nullptr;
        case ResourcePanelCtrl::kRage: return director ? &director->OnChangeRagePointsEvent : nullptr;
        default: return nullptr;
    }
}
}  // namespace

void ResourcePanelCtrl::OnEnable() {
    if (_started) return;
    // Leaving before _started is set lets a later enable try again once both controllers exist.
    if (!SceneController::instance || !UIController::instance) return;
    _started = true;
    Refresh();
    // A resource without a change event, or whose owner is absent, is drawn once and keeps token
    // 0, which means not subscribed.
    if (Event<>* changed = ChangeEvent(resourceItemId)) _token = changed->Add([this] { Refresh(); });
    if (resourceItemId == kFuel) fuelResourceInstance = this;
}

void ResourcePanelCtrl::OnDestroy() {
    if (_token) {
        // If the event's owner is already gone there is nothing to remove from, and only the token
        // is cleared.
        if (Event<>* changed = ChangeEvent(resourceItemId)) changed->Remove(_token);
        _token = 0;
    }
    // Another fuel counter may have taken the place since: leave it.
    if (fuelResourceInstance == this) fuelResourceInstance = nullptr;
}

void ResourcePanelCtrl::Refresh() {
    LocalStore* store = LocalStore::instance;
    SceneController* director = SceneController::instance;
    auto setCount = [this](const std::string& s) {
        if (CountText) CountText->SetText(s);
    };
    // Stays 0 for coins, cash and unknown ids, and whenever the store or director needed is
    // missing; the bar is then set empty.
    float v = 0;
    switch (resourceItemId) {
        case kCoins:
            if (store) setCount(std::to_string(store->coinCount()));
            break;
        case kCash:
            if (store) setCount(std::to_string(store->cashCount()));
            break;
        case kCourage:
        case kRage: {
            if (!director) break;
            const int count =
                resourceItemId == kCourage ? director->currentCouragePoints() : director->currentRagePoints();
            setCount(std::to_string(count));
            const Data::ResourceItemData* r = Resource(resourceItemId);
            // Without a record or a positive maximum the bar stays empty, which also avoids
            // dividing by zero.
            v = r && r->max > 0 ? float(count) / float(r->max) : 0;
            break;
        }
        case kXP: {
            if (!store || !Items::instance) break;
            const int xp = store->xp();
            const int rank = Items::instance->GetPlayerRankFromXP(xp);
            const Data::PlayerLevelItemData* current = Items::instance->GetPlayerLevelItem(rank);
            const Data::PlayerLevelItemData* next = Items::instance->GetPlayerLevelItem(rank + 1);
            // The text shows total experience, but the bar covers only the current rank's span.
            // With ranks starting at 100 and 300, 150 experience reads "150/300" and fills the bar
            // to 50/200, or 0.25. The strict comparison also keeps the divisor above zero.
            if (next && current && next->requiredXP > current->requiredXP) {
                setCount(std::to_string(xp) + "/" + std::to_string(next->requiredXP));
                v = float(xp - current->requiredXP) / float(next->requiredXP - current->requiredXP);
            } else {
                // The highest rank: no next rank to count towards, the bar stays full.
                setCount(std::to_string(xp));
                v = 1;
            }
            break;
        }
        case kFuel: {
            if (!store) break;
            const int fuel = store->fuelCount();
            const Data::ResourceItemData* r = Resource(kFuel);
            const int max = r ? r->max : 0;
            setCount(std::to_string(fuel) + "/" + std::to_string(max));
            // From kUnlimitedFuel upwards the label replaces the number. The ratio below may then
            // exceed 1, and SetProgress clamps it.
            if (CountText) CountText->gameObject()->SetActive(fuel < kUnlimitedFuel);
            if (UnlimitedLabel) UnlimitedLabel->SetActive(fuel >= kUnlimitedFuel);
            v = max > 0 ? float(fuel) / float(max) : 0;
            if (Timer) {
                const bool refilling = director && director->fuelRefilling;
                Timer->gameObject()->SetActive(refilling);
                const int p = r ? int(r->productionTime) : 0;
                if (refilling && p > 0) {
                    const int t = store->GetFuelProductionTime();
                    // Time left to the next full multiple of the production time. With p = 600 and
                    // t = 1500 it is 600 * 3 - 1500 = 300. On an exact multiple, t = 1200, it
                    // gives a whole 600 rather than 0. The check for p > 0 guards the division.
                    Timer->SetTime(p * (t / p + 1) - t);
                }
            }
            break;
        }
        default: break;
    }
    if (Progress) Progress->SetProgress(v);
}

void ResourcePanelCtrl::_OpenShop() {
    LocalStore* store = LocalStore::instance;
    // Below the required number of wins on the first location, or without a store, the tap is
    // ignored silently.
    if (!store || store->GetWins(int(Data::LocationType::LOCATION_1)) < kWinsForShop) return;
    if (openShop) openShop();
    else Log::Info("The shop is not available yet");
}

void ResourcePanelCtrl::OnClickCoinResourcePanel() {
    if (!Development()) return _OpenShop();
    // In development a tap adds to the current amount through the store's setter and never reaches
    // the shop.
    if (LocalStore* s = LocalStore::instance) s->SetCoinCount(s->coinCount() + 50);
}

void ResourcePanelCtrl::OnClickCashResourcePanel() {
    if (!Development()) return _OpenShop();
    if (LocalStore* s = LocalStore::instance) s->SetCashCount(s->cashCount() + 50);
}

void ResourcePanelCtrl::OnClickFuelResourcePanel() {
    if (!Development()) return _OpenShop();
    if (LocalStore* s = LocalStore::instance) s->SetFuelCount(s->fuelCount() + 2);
}

void ResourcePanelCtrl::OnClickCourageResourcePanel() {
    // Courage and rage have no route to the shop, so outside development a tap on them does
    // nothing.
    if (!Development()) return;
    if (SceneController* d = SceneController::instance) d->SetCurrentCouragePoints(d->currentCouragePoints() + 10);
}

void ResourcePanelCtrl::OnClickRageResourcePanel() {
    if (!Development()) return;
    if (SceneController* d = SceneController::instance) d->SetCurrentRagePoints(d->currentRagePoints() + 10);
}
