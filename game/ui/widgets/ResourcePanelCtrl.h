#pragma once
// A live resource counter (coins, cash, fuel, experience, courage, rage): it
// refreshes on the owning store's change event. Taps are development cheats
// in the development environment, else they open the shop once the player has
// won 7 battles on the first front.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class ProgressPanelCtrl;
class CountDownTimerCtrl;

class ResourcePanelCtrl : public engine::Component {
public:
    static constexpr int kCoins = 148, kCourage = 151, kRage = 152, kXP = 155, kFuel = 257, kCash = 272;
    static constexpr int kUnlimitedFuel = 30000;
    static constexpr int kWinsForShop = 7;
    // The fuel counter alive now, or null.
    static ResourcePanelCtrl* fuelResourceInstance;
    // Opens (or refreshes) the shop; set by the shop's screens. Unset, a tap
    // that would open it only logs.
    static std::function<void()> openShop;

    int resourceItemId = 0;
    engine::Ref<engine::Text> CountText;
    engine::Ref<ProgressPanelCtrl> Progress;
    engine::Ref<CountDownTimerCtrl> Timer;
    engine::Ref<engine::GameObject> UnlimitedLabel;
    engine::Ref<engine::Text> CointText;

    void OnEnable() override;
    void OnDestroy() override;
    void Refresh();

    void OnClickCoinResourcePanel();
    void OnClickCashResourcePanel();
    void OnClickFuelResourcePanel();
    void OnClickCourageResourcePanel();
    void OnClickRageResourcePanel();

    bool listening() const { return _token != 0; }

private:
    void _OpenShop();
    bool _started = false;
    int _token = 0;
};
