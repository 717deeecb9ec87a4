#pragma once
// Replaces parts of a figure by plain sprites: each direct child named like
// one of the sprites gets a "Sprite" child showing it, and its own mesh
// renderer is switched off; RefreshOrder gives every sprite below one order.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

class ArmatureOptimizer : public engine::Component {
public:
    std::vector<engine::SpritePtr> sprites;
    int orderInLayer = 0;

    void Optimize();
    void RefreshOrder();
};
