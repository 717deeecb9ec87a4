#pragma once
// Keeps its rectangle inside the device's safe area (the screen less notches
// and rounded corners): its anchors become the safe area's fractions of the
// screen (its offsets stay as they are). It follows the safe-area change notification of the interface system,
// which the platform layer feeds.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class SafeAreaFitter : public Component {
public:
    // Sets the anchors from a safe area in screen pixels.
    void Apply(Rect safeArea);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int token_ = 0;
};

}  // namespace engine
