#pragma once
// Pointer, touch, key and focus input. The app shell hands every SDL event to
// HandleEvent; the engine calls BeginFrame once per frame at FrameStage::Input,
// which ages last frame's state and applies the queued events. Headless runs
// and tests inject the same events with InjectPointer, InjectFinger and
// InjectKey.
//
// Screen positions are pixels with the origin at the window's bottom-left
// corner and y growing upwards, as the camera and the interface expect; SDL's
// top-left positions are turned around as they arrive (FromTopLeft).
//
// The mouse is one touch (finger id 0) while its left button is held; SDL touch
// events are further touches (finger ids from 1). Each event that would undo a
// change already made this frame (a release of a press from this very frame)
// waits for the next frame, so a press and release in one poll still read as a
// frame with the touch Began and a later frame with it Ended.
#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"

union SDL_Event;

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;  // moved since last frame
    TouchPhase phase = TouchPhase::Began;
};

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

class Input {
public:
    // SDL keycodes (SDL_Keycode values); the ones the game names.
    static constexpr std::int32_t kEscape = 27;  // SDLK_ESCAPE, also the back key

    static void HandleEvent(const SDL_Event& event);
    static void BeginFrame();
    // Forgets all state and queued events (tests, scene tear-down). Listeners stay.
    static void Reset();

    // Window size in pixels, for turning SDL's normalised finger positions into pixels.
    static void SetScreenSize(int width, int height);
    // A top-left, y-down pixel position (SDL, a screenshot) as a screen position.
    static Vector2 FromTopLeft(Vector2 p);

    // Touches of this frame: held ones, plus those that ended or were cancelled this frame.
    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    static Vector2 mousePosition();
    static bool GetMouseButtonDown(MouseButton button);  // pressed this frame
    static bool GetMouseButton(MouseButton button);      // held
    static bool GetMouseButtonUp(MouseButton button);    // released this frame

    static bool GetKeyDown(std::int32_t keycode);
    static bool GetKey(std::int32_t keycode);
    static bool GetKeyUp(std::int32_t keycode);
    // Escape on a desktop, the back button on a phone.
    static bool GetBackKeyDown() { return GetKeyDown(kEscape); }

    // Whether the application window has the input focus.
    static bool hasFocus();
    // Fired from BeginFrame when the focus changes: true on gain, false on loss.
    // Losing focus cancels every touch and releases held buttons and keys.
    static Event<bool>& onApplicationFocus();

    // Injection for headless runs and tests; positions in screen pixels.
    static void InjectPointer(float x, float y, bool down);  // the mouse (left button)
    static void InjectFinger(std::int64_t finger, float x, float y, bool down);
    static void InjectKey(std::int32_t keycode, bool down);
    static void InjectFocus(bool focused);
};

}  // namespace engine
