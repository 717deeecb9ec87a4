#pragma once
// Alpha, interactivity and raycast blocking for a whole subtree. Groups
// combine down the tree (alpha multiplies, the flags AND together) unless a
// group ignores its parents.
#include "engine/core/Component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined values for an object, from the groups on it and above it.
    static float EffectiveAlpha(const GameObject* obj);
    static bool AllowsInteraction(const GameObject* obj);
    static bool AllowsRaycasts(const GameObject* obj);
};

}  // namespace engine
