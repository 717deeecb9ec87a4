#pragma once
// Swaps a sprite for the enemy side: sprite 0 for the player, 1 for the enemy.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace engine {
class SpriteRenderer;
}

class SpriteChangerCtrl : public engine::Component {
public:
    std::vector<engine::SpritePtr> sprites;
    engine::SpriteRenderer* spriteRenderer = nullptr;

    // An index outside sprites changes nothing.
    void ChangeSprite(int index);
};
