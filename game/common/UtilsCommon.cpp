/*
 * Gathers independent helpers for unit values, objects, random draws, waits, labels and pointer
 * tests; none calls another. Two rely on hooks set elsewhere, textToHolder and internetReachable,
 * and fall back when the hook is unset. Level values also read the shared Items instance and
 * return the minimum without it.
 */
#include "game/common/UtilsCommon.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/data/Items.h"
#include "game/data/SceneItemData.h"

float UtilsCommon::GetLevelItemValue(const Data::SceneItemData& item, int level, bool isBossItem,
                                     LevelItemValueType type) {
    float min = 0.f, max = 0.f;
    // SPEED is the same at each level, and a type without a case, such as DURATION, yields 0.
    switch (type) {
        case LevelItemValueType::DAMAGE: min = float(item.hitPoints), max = float(item.hitPointsMax); break;
        case LevelItemValueType::HEALTH: min = float(item.healthPoints), max = float(item.healthPointsMax); break;
        case LevelItemValueType::RANGE: min = item.attackRange, max = item.attackRangeMax; break;
        case LevelItemValueType::SPEED: min = max = item.speed; break;
        default: break;
    }
    const Items* items = Items::instance;
    const int count = items ? int(isBossItem ? items->GetBossLevels().size() : items->GetUnitLevels().size()) : 0;
    if (count <= 0) return min;
    // With 100 to 200 over 10 levels, a unit at level 3 gets 130 and a boss 120; at level 10 the
    // unit reaches 200, the boss 190. Levels outside the range are not clamped.
    const int step = isBossItem ? level - 1 : level;
    return min + ((max - min) / float(count)) * float(step);
}

engine::GameObject* UtilsCommon::CreateInstance(const std::string& templateName, engine::GameObject* parent,
                                                bool isActive) {
    return engine::Templates::Instantiate(templateName, parent, isActive);
}

void UtilsCommon::ClearAllChildren(engine::GameObject* parent) {
    if (!parent) return;
    for (int i = 0; i < parent->childCount(); ++i) engine::Destroy(parent->GetChild(i));
}

bool UtilsCommon::MakeRandomDecision(float probability, engine::Random* stream) {
    engine::Random& random = stream ? *stream : engine::Random::Sim();
    // The test is strict, so a probability of 0 never succeeds.
    return random.Value() < probability;
}

engine::Routine UtilsCommon::WaitForRealTime(float delay) {
    // A delay of zero or less ends the routine without waiting a frame.
    const double end = engine::Time::realtimeSinceStartup() + double(delay);
    while (engine::Time::realtimeSinceStartup() < end) {
        engine::NextFrame next;
        co_await std::move(next);
    }
}

bool UtilsCommon::IsDateTimeEquals(DateTime dt1, DateTime dt2) {
    // Whole division drops the fraction: 5.1 s and 5.9 s match, 5.9 s and 6.0 s do not.
    return dt1.ticks() / DateTime::kTicksPerSecond == dt2.ticks() / DateTime::kTicksPerSecond;
}

bool UtilsCommon::IsNetworkConnected() { return internetReachable ? internetReachable() : true; }

void UtilsCommon::ChangeText(engine::Text* textComponent, const std::string& text) {
    if (!textComponent) return;
    // True means the holder has taken the text, so the label is not written directly.
    if (textToHolder && textToHolder(textComponent, text)) return;
    textComponent->SetText(text);
}

bool UtilsCommon::IsPointerOverUIObject(int filterLayerMask) {
    const engine::EventSystem* events = engine::EventSystem::current();
    if (!events) return false;
    const engine::Vector2 p =
        engine::Input::touchCount() > 0 ? engine::Input::GetTouch(0).position : engine::Input::mousePosition();
    return events->IsPointOverGameObject(p, filterLayerMask);
}
