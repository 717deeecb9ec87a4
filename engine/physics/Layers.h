#pragma once
// Named physics layers (0..31) and masks of them. The engine names the usual
// built-in layers; the game names its own at start-up (e.g. "RaycastCollider").
#include <initializer_list>
#include <string>

namespace engine {

class LayerMask {
public:
    static constexpr int kCount = 32;
    static constexpr int kEverything = ~0;

    // -1 for a name no layer has.
    static int NameToLayer(const std::string& name);
    // "" for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    // Gives a layer a name (an empty name clears it); false for a layer outside 0..31.
    static bool SetLayerName(int layer, const std::string& name);
    // Mask of the named layers; unknown names are left out with a warning.
    static int GetMask(std::initializer_list<std::string> names);
    static bool Contains(int mask, int layer) { return layer >= 0 && layer < kCount && ((mask >> layer) & 1); }
};

}  // namespace engine
