/*
 * Keeps a process-wide table of named builders and makes object trees from them. Instantiate
 * creates the root, switches it off, lets the builder fill it and activates it last if asked.
 */
#include "engine/core/Templates.h"

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
std::map<std::string, Templates::Builder>& Registry() {
    static std::map<std::string, Templates::Builder> registry;
    return registry;
}
}  // namespace

void Templates::Register(const std::string& name, Builder builder) { Registry()[name] = std::move(builder); }

bool Templates::Has(const std::string& name) { return Registry().count(name) != 0; }

GameObject* Templates::Instantiate(const std::string& name, GameObject* parent, bool active) {
    auto it = Registry().find(name);
    if (it == Registry().end()) {
        Log::Error("Instantiate: no template named \"" + name + "\"");
        return nullptr;
    }
    GameObject* root = GameObject::Create(name, parent);
    root->SetActive(false);
    // A copy keeps the running function alive if the builder registers its own name again.
    Builder builder = it->second;
    builder(*root);
    if (active) root->SetActive(true);
    return root;
}

}  // namespace engine
