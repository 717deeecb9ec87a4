/*
 * Keeps one table of 32 layer names for the whole program and translates between names, indices
 * and bit masks. Lookups and renames go through the same table, so a mask built earlier keeps its
 * bits when a layer is renamed later.
 */
#include "engine/physics/Layers.h"

#include <array>
#include <mutex>

#include "engine/core/Log.h"

namespace engine {
namespace {
std::array<std::string, LayerMask::kCount>& Names() {
    static std::array<std::string, LayerMask::kCount> names = [] {
        std::array<std::string, LayerMask::kCount> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

int LayerMask::NameToLayer(const std::string& name) {
    // Unnamed slots hold empty strings, so without this check "" would match slot 3, the first one
    // left unnamed.
    if (name.empty()) return -1;
    auto& n = Names();
    // Names need not be unique; the lowest index wins.
    for (int i = 0; i < kCount; ++i)
        if (n[size_t(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) return {};
    return Names()[size_t(layer)];
}

bool LayerMask::SetLayerName(int layer, const std::string& name) {
    if (layer < 0 || layer >= kCount) {
        Log::Warning("LayerMask: layer " + std::to_string(layer) + " is outside 0..31");
        return false;
    }
    Names()[size_t(layer)] = name;
    return true;
}

int LayerMask::GetMask(std::initializer_list<std::string> names) {
    int mask = 0;
    for (auto& name : names) {
        // Each known name sets the bit of its index: "Default" and "UI" give 1 | 32 = 33.
        int layer = NameToLayer(name);
        if (layer < 0) Log::Warning("LayerMask: no layer is named \"" + name + "\"");
        else mask |= 1 << layer;
    }
    return mask;
}

}  // namespace engine
