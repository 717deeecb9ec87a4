#pragma once
// Templates (an editor would call them prefabs): named builder functions that
// fill a fresh object tree. Windows, widgets, stages, units and effects are all
// templates written in code.
#include <functional>
#include <string>

namespace engine {

class GameObject;

class Templates {
public:
    using Builder = std::function<void(GameObject& root)>;
    static void Register(const std::string& name, Builder builder);
    static bool Has(const std::string& name);
    // Builds the template under parent (or as a root of the active scene). The
    // tree is built inactive, so Awake runs once it is complete and activated.
    // Null (with an error line) for an unknown name.
    static GameObject* Instantiate(const std::string& name, GameObject* parent = nullptr, bool active = true);
};

}  // namespace engine
