/*
 * Keeps one program-wide list of layer names, where a name's position is its sort index. Define
 * replaces the list, so indices obtained earlier may no longer match.
 */
#include "engine/render/SortingLayers.h"

#include <algorithm>
#include <set>

#include "engine/core/Log.h"

namespace engine {
namespace {
std::vector<std::string>& List() {
    static std::vector<std::string> names{"Default"};
    return names;
}
}  // namespace

void SortingLayers::Define(std::vector<std::string> names) {
    if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
    List() = std::move(names);
}

const std::vector<std::string>& SortingLayers::Names() { return List(); }

int SortingLayers::IndexOf(const std::string& name) {
    const auto& l = List();
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i] == name) return int(i);
    static std::set<std::string> warned;
    // insert reports true only for a new name, which limits the warning. The recursion ends
    // because Define keeps "Default" in the list.
    if (warned.insert(name).second) Log::Warning("unknown sorting layer \"" + name + "\"; drawn as Default");
    return IndexOf("Default");
}

}  // namespace engine
