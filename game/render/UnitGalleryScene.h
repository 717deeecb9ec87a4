#pragma once
// A sheet of every unit kind the content draws, in every state its renderer
// shows (idle, walking, attacking, the two falls, the gas mask, blinking,
// fading), each through its sprite-sheet renderer: scripts/unit_gallery.sh
// runs `trenchwork --headless --scene UnitGalleryScene` and keeps a frame.
namespace UnitGalleryScene {
void Register();
}
