/*
 * Clamps a progress value and derives the filler's width and the percentage label from it; a
 * filler, label or caption that is not bound is skipped.
 */
#include "game/ui/widgets/ProgressPanelCtrl.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

void ProgressPanelCtrl::SetProgress(float val) {
    val = std::clamp(val, 0.f, 1.f);
    _progress = val;
    // With the default full width of 225, a progress of 0.4 makes the filler 90 wide.
    if (engine::RectTransform* filler = ProgressFiller.Get())
        filler->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, val * fillerFullWidth);
    if (engine::Text* label = PercentageText.Get()) label->SetText(std::to_string(int(val * 100)) + "%");
}

void ProgressPanelCtrl::SetText(const std::string& text) {
    if (engine::Text* caption = Text.Get()) caption->SetText(text);
}
