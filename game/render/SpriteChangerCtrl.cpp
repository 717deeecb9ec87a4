/*
 * Shows the sprite at a given index, or leaves things alone without a renderer.
 */
#include "game/render/SpriteChangerCtrl.h"

#include "engine/render/SpriteRenderer.h"

void SpriteChangerCtrl::ChangeSprite(int index) {
    if (!spriteRenderer || index < 0 || size_t(index) >= sprites.size()) return;
    spriteRenderer->sprite = sprites[size_t(index)];
}
