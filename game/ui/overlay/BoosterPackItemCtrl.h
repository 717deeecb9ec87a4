#pragma once
// A booster slot of the overlay (and of gift entries): icon, stored count or
// timer, and a cool-down while the booster's effect runs. Also the older
// booster button that only templates place.
#include <functional>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/ui/windows/UIBehaviour.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Text;
class UiImage;
}  // namespace engine
namespace Data {
class BoosterPackItemData;
}
class CountDownTimerCtrl;

struct BoosterPackItemOptions {
    int itemId = 0;
    int count = 0;
    int timer = -1;
};

class BoosterPackItemCtrl : public UIBehaviour {
public:
    // The battle's booster operations: use one (false: none available) and
    // whether a booster's effect runs. Unset until the special actions exist:
    // a tap uses nothing and opens the booster shop when the stock is empty.
    static std::function<bool(int itemId)> dropBoosterPack;
    static std::function<bool(int itemId)> boosterActive;

    engine::Ref<engine::UiImage> Icon, Glow;
    engine::Ref<engine::GameObject> CountPanel;
    engine::Ref<engine::Text> CountText;
    engine::Ref<CountDownTimerCtrl> CountDownTimer;
    engine::Ref<engine::UiImage> ProgressFiller;
    engine::Ref<engine::CanvasGroup> CanvasGroup;
    engine::Ref<engine::GameObject> PlusButton;
    engine::Color boosterAttackColor = engine::Color::White(), boosterProductionColor = engine::Color::White(),
                  boosterShieldColor = engine::Color::White();

    engine::Event<> OnClick;  // every tap on the slot, before it acts

    void Update() override;
    void SetData(const BoosterPackItemOptions& data);
    void Refresh();
    void OnClickThis();
    bool IsBoosterPackActive() const;
    void StartProgressForPrepare();
    void StopProgressForPrepare();
    int GetItemId() const { return _data.itemId; }
    void ShowTutorialIfNeeded();
    bool progressStarted() const { return _progressStarted; }

private:
    BoosterPackItemOptions _data;
    const Data::BoosterPackItemData* _itemData = nullptr;
    bool _progressStarted = false;
    double _progressStartTime = 0;
    float _progressDuration = 0;
};

class BoosterPackItemButtonCtrl : public UIBehaviour {
public:
    engine::Ref<engine::GameObject> Glow, DisableOverlay, LockImage;
    engine::Ref<engine::Text> Text;
    int id = 0;
    bool isLocked = false;

    void Update() override;
    void Init();
    void OnClickThis();
    void SetLocked(bool isTrue);
    void StartUsingBoosterPack() {}
    void StopUsingBoosterPack();

private:
    void _RefreshText();
    const Data::BoosterPackItemData* _boosterPackItemData = nullptr;
    bool _startedUsingBoosterPack = false;
    float _remainingTime = 0;
};
