/*
 * Draws one statistic of a unit as a number and two bars measured against the value at the top
 * level. SetData takes the unit's level from the local store, gets the values for the current,
 * next and top level, and turns them into filler widths. The row also decides its own visibility,
 * hiding when there is no unit record or no positive value.
 */
#include "game/screens/army/ConfigurationItemComponentCtrl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/Items.h"
#include "game/data/SceneItemData.h"
#include "game/storage/LocalStore.h"
#include "game/ui/windows/WindowStyle.h"

using namespace engine;
using S = WindowStyle;

void ConfigurationItemComponentCtrl::Awake() {
    UIBehaviour::Awake();
    // A first reading only; SetData measures the bar again, since the layout may not have run yet.
    if (ProgressBar) barFullWidth = ProgressBar->size().x;
}

// Range is cut down, not rounded: 0.99 reads "9". The others round to one decimal, so 3.14 reads
// "3.1"; snprintf keeps the text within the buffer whatever the value.
std::string ConfigurationItemComponentCtrl::FormatValue(Type t, float value) {
    if (t == Type::RANGE) return std::to_string(int(std::floor(value * 10.f)));
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", double(value));
    return text;
}

void ConfigurationItemComponentCtrl::SetData(int itemId, Type t) {
    type = t;
    // Leaves before any SetActive call, so a hidden DURATION row stays hidden.
    if (t == Type::DURATION) return;
    const Items* items = Items::instance;
    const Data::SceneItemData* unit = items ? items->GetSceneItemById(itemId) : nullptr;
    if (!unit || !LocalStore::instance) {
        gameObject()->SetActive(false);
        return;
    }
    itemLevel = LocalStore::instance->GetItemLevel(itemId);
    // The bar stretches with the row, so its width is read as the row is laid out now.
    if (ProgressBar && ProgressBar->size().x > 0) barFullWidth = ProgressBar->size().x;
    // The number of level records serves as the top level.
    const int top = int(items->GetUnitLevels().size());
    const float v = UtilsCommon::GetLevelItemValue(*unit, itemLevel, false, t);
    const float vMax = UtilsCommon::GetLevelItemValue(*unit, top, false, t);
    const float vNext = UtilsCommon::GetLevelItemValue(*unit, itemLevel + 1, false, t);
    // With a value of 30, a top value of 120 and a bar 160 wide, the share is 0.25 and the filler
    // 40 wide. The clamp keeps a next-level value above the top one inside the bar, and a top
    // value of 0 gives an empty bar instead of a division by zero.
    auto share = [vMax](float x) { return vMax > 0 ? std::clamp(x / vMax, 0.f, 1.f) : 0.f; };
    if (ValueText) ValueText->text = FormatValue(t, v);
    if (ProgressFiller) ProgressFiller->sizeDelta.x = share(v) * barFullWidth;
    if (ProgressFillerNextLevel) ProgressFillerNextLevel->sizeDelta.x = share(vNext) * barFullWidth;
    // Also brings back a row that an earlier item had hidden.
    gameObject()->SetActive(v > 0);
}

namespace {

void BuildConfigurationItem(GameObject& root) {
    auto* rt = root.AddComponent<RectTransform>();
    rt->sizeDelta = {320, 28};
    auto* row = root.AddComponent<ConfigurationItemComponentCtrl>();
    S::Label(S::Node("NameText", &root)->Set({0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {90, 0}), "", 16, S::kKhakiDim,
             TextAnchor::MiddleLeft, true);
    // The bar fills what the caption and the value leave of the row.
    RectTransform* bar = S::Node("ProgressBar", &root)->Set({0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {96, 0}, {-96 - 60, 14});
    // In a row 320 wide the bar gets 320 - 96 - 60 = 164.
    S::Panel(bar, S::kSlateLight, 6, 0.2f);
    // Both fillers are anchored to the left edge with no stretch across, so sizeDelta.x is their
    // actual width. This one is created first so that the brass filler lies over it and both
    // values stay readable.
    RectTransform* next =
        S::Node("ProgressFillerNextLevel", bar->gameObject())->Set({0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    S::Panel(next, S::kKhakiDim, 6, 0);
    RectTransform* fill = S::Node("ProgressFiller", bar->gameObject())->Set({0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    S::Panel(fill, S::kBrass, 6, 0);
    row->ProgressBar = Ref<RectTransform>(bar);
    row->ProgressFiller = Ref<RectTransform>(fill);
    row->ProgressFillerNextLevel = Ref<RectTransform>(next);
    row->barFullWidth = bar->size().x;
    row->ValueText = Ref<Text>(S::Label(S::Node("ValueText", &root)->Set({1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {56, 0}),
                                        "", 16, S::kKhaki, TextAnchor::MiddleRight, true));
}

}  // namespace

void RegisterConfigurationItemTemplates() { Templates::Register("ConfigurationItem", BuildConfigurationItem); }
