#pragma once
// One statistic row of a unit card: the value at the unit's level and two
// bars, the value now and at the next level, against the top level's value.
#include <string>

#include "engine/core/Object.h"
#include "game/common/UtilsCommon.h"
#include "game/ui/windows/UIBehaviour.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

class ConfigurationItemComponentCtrl : public UIBehaviour {
public:
    using Type = LevelItemValueType;
    Type type = Type::DAMAGE;
    int itemLevel = 0;
    float barFullWidth = 0;
    engine::Ref<engine::RectTransform> ProgressBar, ProgressFiller, ProgressFillerNextLevel;
    engine::Ref<engine::Text> ValueText;

    void Awake() override;
    // Fills the row for the unit; DURATION rows are left as they are.
    void SetData(int itemId, Type type);
    // Range reads in tenths as a whole number (1.25 -> "12"), the rest with one decimal.
    static std::string FormatValue(Type type, float value);
};

void RegisterConfigurationItemTemplates();
