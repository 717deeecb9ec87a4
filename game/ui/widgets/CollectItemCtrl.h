#pragma once
// The flying collect icon, the reward entry and the gift entry.
//
// The flying collect icon: after a short random wait it flies, faster and
// faster, to the counter of what was collected (coins and fuel to their
// panels, anything else to the back button) and goes on arrival.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class Text;
class UiImage;
}  // namespace engine

class CollectItemCtrl : public engine::Component {
public:
    // Flight speed in canvas units per second, 100 pixels of the reference
    // canvas a unit.
    static constexpr float kPixelsPerUnit = 100;
    engine::Ref<engine::UiImage> Image;
    int itemId = 0;
    engine::Ref<engine::GameObject> target;
    float speed = 5;

    void SetData(int itemId);
    void Update() override;
    static const char* SpriteNameFor(int itemId);

private:
    engine::Routine _PickTarget();
};

// An earned reward with its multiplier panel (no screen of this game fills it).

struct RewardItemOptions {
    int itemId = 0, count = 0, rewardMultiplyer = 0;
    bool rewardUsed = false;
};

class RewardItemCtrl : public engine::Component {
public:
    engine::Ref<engine::UiImage> Image, Icon;
    engine::Ref<engine::Text> CountText, MultiplyerText;
    engine::Ref<engine::GameObject> MultiplyerPanel;
    engine::Color coinColor = engine::Color::White(), moneyColor = engine::Color::White(),
                  ragePointsColor = engine::Color::White(), xpColor = engine::Color::White();
    std::function<void()> OnClickCallback;

    void SetData(const RewardItemOptions& data);
    void OnClickThis();
};

// A gift entry: a booster slot for the three battle boosters, nothing else.
struct GiftItemOptions {
    int itemId = 0, count = 0;
};

class GiftItemCtrl : public engine::Component {
public:
    static constexpr const char* kBoosterPackItemTemplate = "BoosterPackItem";
    void SetData(const GiftItemOptions& data);
};
