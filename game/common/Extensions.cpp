/*
 * Searches the tree below a parent for a named object, by recursion.
 */
#include "game/common/Extensions.h"

#include "engine/core/GameObject.h"

engine::GameObject* Extensions::FindDeepChild(engine::GameObject* aParent, const std::string& aName) {
    if (!aParent) return nullptr;
    if (engine::GameObject* found = aParent->Find(aName)) return found;
    // The parent's own lookup has failed by now, so a direct match wins over deeper ones.
    for (int i = 0; i < aParent->childCount(); ++i)
        if (engine::GameObject* found = FindDeepChild(aParent->GetChild(i), aName)) return found;
    return nullptr;
}
