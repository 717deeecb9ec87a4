/*
 * Plays a sheet animation by moving a raw image's texture rectangle; the time since waking gives
 * the frame number, and the rectangle is rewritten only when that number changes.
 */
#include "game/render/UISpriteAnimationCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RawImage.h"

void UISpriteAnimationCtrl::Awake() {
    if (!image) image = gameObject()->GetComponent<engine::RawImage>();
    playStartTime = engine::Time::time();
}

void UISpriteAnimationCtrl::SetFrame(int frame) {
    if (frame == currentFrame || !image || tilesX < 1 || tilesY < 1) return;
    const float cw = 1.f / float(tilesX), ch = 1.f / float(tilesY);
    // Frames run row by row from the top while v counts from the bottom: in a 4 x 2 sheet frame 5
    // gives u 0.25 and v 0.
    const float u = float(frame % tilesX) / float(tilesX), v = float(tilesY - 1 - frame / tilesX) / float(tilesY);
    image->uvRect = {u, v, cw, ch};
    currentFrame = frame;
}

void UISpriteAnimationCtrl::Update() {
    if (framesCount <= 1 || !image || !image->texture) return;
    SetFrame(int((engine::Time::time() - playStartTime) * double(fps)) % framesCount);
}
