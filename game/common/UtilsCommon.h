#pragma once
// Small rules and chores that many components share: the per-level value of
// a unit statistic, object creation and
// clearing under a parent, a random yes/no, a wait in real time, date
// comparison, text setting with localisation and the network test. (The JSON getters and text parsers are
// `Utils`, game/data/Utils.h; the lock rules of units and bosses are `UnitRules`, game/storage/UnitRules.h.)
#include <functional>
#include <string>

#include "engine/core/Routine.h"
#include "game/data/DateTime.h"

namespace Data {
class SceneItemData;
}
namespace engine {
class GameObject;
class Random;
class Text;
}  // namespace engine

// The statistic selector of GetLevelItemValue (the unit component's Type).
enum class LevelItemValueType : int { DAMAGE = 0, HEALTH = 1, RANGE = 2, SPEED = 3, DURATION = 4 };

class UtilsCommon {
public:
    // min + (max - min) / count x step: for a unit the count of unit levels and
    // step = level; for a boss the count of boss levels and step = level - 1.
    static float GetLevelItemValue(const Data::SceneItemData& sceneItemData, int level, bool isBossItem,
                                   LevelItemValueType type);

    // A copy of a template under `parent`, active or not; null for an unknown template.
    static engine::GameObject* CreateInstance(const std::string& templateName, engine::GameObject* parent,
                                              bool isActive);
    static void ClearAllChildren(engine::GameObject* parent);

    // A uniform draw from [0, 1] below `probability` (the battle's stream
    // unless another is given).
    static bool MakeRandomDecision(float probability, engine::Random* stream = nullptr);
    // Ends once `delay` seconds of real time have passed, also while paused.
    static engine::Routine WaitForRealTime(float delay);
    // Same year, month, day, hour, minute and second.
    static bool IsDateTimeEquals(DateTime dt1, DateTime dt2);

    // Shows `text` on a label: through its localisation holder when it carries
    // one (LocalizationText), else as written. Nothing for a null label.
    static void ChangeText(engine::Text* textComponent, const std::string& text);
    // Hands `text` to the label's localisation holder, false when it has none;
    // set by LocalizationText, whose code comes with every program that can
    // add a holder.
    static inline bool (*textToHolder)(engine::Text* textComponent, const std::string& text) = nullptr;

    // Whether an interface element lies under the pointer (the first touch,
    // else the mouse): false over none, and false when the topmost one's layer
    // is `filterLayerMask` (a layer number; -1 leaves none out).
    static bool IsPointerOverUIObject(int filterLayerMask = -1);

    // False only when the platform reports that the internet is not reachable.
    static bool IsNetworkConnected();
    // The platform's reachability test (none: reachable).
    static inline std::function<bool()> internetReachable;
};
