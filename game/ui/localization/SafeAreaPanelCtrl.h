#pragma once
// A panel kept inside the device's safe area: the toolkit's safe-area fitter
// under the game's name, with the refresh the platform notification calls.
#include "engine/core/Math.h"
#include "engine/ui/SafeAreaFitter.h"

class SafeAreaPanelCtrl : public engine::SafeAreaFitter {
public:
    // Anchors = the safe area's fractions of the screen (screen pixels).
    void RefreshPanel(engine::Rect safeArea) { Apply(safeArea); }
};
