#pragma once
// Transform helpers.
#include <string>

namespace engine {
class GameObject;
}

class Extensions {
public:
    // The child that the engine's lookup by name (or relative path) finds
    // directly under aParent, else the first found depth first; null when none.
    static engine::GameObject* FindDeepChild(engine::GameObject* aParent, const std::string& aName);
};
