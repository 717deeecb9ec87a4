#pragma once
// The ambient life of a background: flocks of birds on a timer, a rain or leaf
// layer, distant smoke. What it creates lives under the stage's art and is
// destroyed when the battle is unloaded (held by weak handle: a bird that
// reached the far end has already destroyed itself).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scheduler.h"

class DynamicsHelperCtrl : public engine::Component {
public:
    bool enableBirds = false, enableRain = false, enableWind = false, enableDistantSmoke = false;
    std::vector<engine::Ref<engine::GameObject>> smokePoints;
    std::vector<engine::Ref<engine::GameObject>> instances;  // run time
    engine::TimerHandle birdsFlyingTimer{};                  // run time

    void OnMissionLoaded() {}
    void UnloadMission();
    // A flock after 3..14 s (first time) or 30..39 s, then again and again.
    void StartBirdsFlying(bool firstTime);
    engine::GameObject* StartRain();
    engine::GameObject* StartWind();
    // "SmokeItem" at a random smoke point; nothing when there is none.
    engine::GameObject* StartDistantSmoke();
    // A copy of the director's decor template of that name under the stage's art
    // (the helper's own object without a stage); null when there is no such template.
    engine::GameObject* CreateDynamicItem(const std::string& itemName);
    void OnDestroy() override;

private:
    void _BirdsFlying();
    void _CancelBirdsTimer();
};
