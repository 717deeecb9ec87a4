#pragma once
// A progress bar: a filler whose width shows the progress, an optional
// caption and an optional percentage label. Start-up shows it first; counters,
// timers, morale bars and the boss bar reuse it.
#include <string>

#include "engine/core/Component.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

class ProgressPanelCtrl : public engine::Component {
public:
    engine::Ref<engine::RectTransform> ProgressFiller;
    engine::Ref<engine::Text> Text;
    engine::Ref<engine::Text> PercentageText;
    float fillerFullWidth = 225;

    // Clamped to 0..1; the label shows the whole percent, truncated ("99%" at 0.999).
    void SetProgress(float val);
    void SetText(const std::string& text);
    float progress() const { return _progress; }

private:
    float _progress = 0;
};
