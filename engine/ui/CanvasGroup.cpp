/*
 * Folds the canvas groups on an object and its ancestors into one alpha or flag; the three queries
 * differ only in what they accumulate during the shared upward walk.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {
namespace {
template <typename F>
void Walk(const GameObject* obj, F&& visit) {
    for (const GameObject* g = obj; g; g = g->parent()) {
        auto* group = g->GetComponent<CanvasGroup>();
        // A disabled group is skipped whole, so its ignoreParentGroups does not end the walk
        // either.
        if (!group || !group->isActiveAndEnabled()) continue;
        visit(*group);
        if (group->ignoreParentGroups) return;
    }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject* obj) {
    float a = 1;
    Walk(obj, [&](const CanvasGroup& g) { a *= g.alpha; });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject* obj) {
    bool ok = true;
    Walk(obj, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* obj) {
    bool ok = true;
    Walk(obj, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

}  // namespace engine
