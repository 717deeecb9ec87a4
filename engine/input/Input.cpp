/*
 * Turns SDL events and injected ones into mouse, touch, key and focus state that changes once per
 * frame. Both sources append to one queue; BeginFrame ages last frame's state, applies queued
 * events in order until one has to wait, then builds the touch list that the getters return. A
 * waiting event also holds back those behind it, which keeps the order across devices. Everything
 * lives in one shared state without a lock, so calls must come from a single thread.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <deque>
#include <unordered_set>

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The header writes the code as a plain number and needs no SDL include; the build stops here if
// the two ever differ.
static_assert(Input::kEscape == SDLK_ESCAPE);

constexpr std::int64_t kMouseFinger = INT64_MIN;  // the mouse's own touch
constexpr std::size_t kMaxQueued = 8192;

enum class Kind { MouseMove, MouseButton, FingerDown, FingerMove, FingerUp, Key, Focus };

// One shape for all kinds of event. For Focus, down means the focus was gained. Positions are
// already in bottom-left screen pixels.
struct Pending {
    Kind kind;
    bool down = false;
    bool synthetic = false;  // a mouse event SDL made up from a touch
    int button = 0;
    std::int32_t key = 0;
    std::int64_t finger = 0;
    Vector2 position;
};

struct TouchState {
    // The id events are matched by; touch.fingerId is the small number the game sees.
    std::int64_t finger;
    Touch touch;
    // Position at the end of last frame, from which deltaPosition is measured.
    Vector2 previous;
    bool changed = false;  // began, ended or was cancelled this frame
};

struct State {
    std::deque<Pending> queue;
    bool queueFullLogged = false;

    int screenWidth = 1280, screenHeight = 720;

    Vector2 mouse;
    // Indexed by MouseButton value. held lasts across frames; the other three are cleared by each
    // BeginFrame.
    std::array<bool, 3> held{}, down{}, up{}, buttonChanged{};

    std::unordered_set<std::int32_t> keysHeld, keysDown, keysUp, keysChanged;

    std::vector<TouchState> touches;
    std::vector<Touch> view;  // touches as the game reads them

    bool focus = true;
    bool focusChanged = false;
    Event<bool> onFocus;
};

State& S() {
    static State state;
    return state;
}

// When the queue is full the new event is dropped and the older ones stay. The warning is logged
// once, then not again until Reset.
void Push(const Pending& p) {
    State& s = S();
    if (s.queue.size() >= kMaxQueued) {
        if (!s.queueFullLogged) Log::Warning("input: event queue full, dropping events");
        s.queueFullLogged = true;
        return;
    }
    s.queue.push_back(p);
}

// The pointer goes into the touches vector, so don't use it after BeginTouch has added an entry or
// BeginFrame has removed some. A finished touch is still found until the next BeginFrame.
TouchState* FindTouch(std::int64_t finger) {
    for (auto& t : S().touches)
        if (t.finger == finger) return &t;
    return nullptr;
}

bool IsOver(const TouchState& t) { return t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled; }

// Picks the lowest id from 1 that no touch uses: with 1 and 3 taken it gives 2. Touches that
// finished this frame still block theirs, so an id never stands for two touches in one frame.
int FreeFingerId() {
    for (int id = 1;; ++id) {
        bool used = false;
        for (auto& t : S().touches) used = used || t.touch.fingerId == id;
        if (!used) return id;
    }
}

void BeginTouch(std::int64_t finger, int fingerId, Vector2 at) {
    TouchState t;
    t.finger = finger;
    t.touch.fingerId = fingerId;
    t.touch.position = at;
    t.touch.phase = TouchPhase::Began;
    t.previous = at;
    t.changed = true;
    S().touches.push_back(t);
}

// The touch stays in the list so that the game can read its last phase for one frame; the next
// BeginFrame removes it.
void EndTouch(TouchState& t, Vector2 at, TouchPhase phase) {
    t.touch.position = at;
    t.touch.phase = phase;
    t.changed = true;
}

void SetButton(int button, bool pressed) {
    State& s = S();
    // Repeating the current state makes no down or up edge.
    if (s.held[button] == pressed) return;
    s.held[button] = pressed;
    (pressed ? s.down : s.up)[button] = true;
    s.buttonChanged[button] = true;
}

void SetKey(std::int32_t key, bool pressed) {
    State& s = S();
    if (s.keysHeld.count(key) == (pressed ? 1u : 0u)) return;
    if (pressed) {
        s.keysHeld.insert(key);
        s.keysDown.insert(key);
    } else {
        s.keysHeld.erase(key);
        s.keysUp.insert(key);
    }
    s.keysChanged.insert(key);
}

// Ends everything at once instead of waiting a frame. A key or button pressed earlier in this same
// frame therefore reports both down and up.
void LoseFocus() {
    State& s = S();
    for (auto& t : s.touches)
        if (!IsOver(t)) EndTouch(t, t.touch.position, TouchPhase::Canceled);
    for (int b = 0; b < 3; ++b) SetButton(b, false);
    // Copied first, because SetKey erases from keysHeld and would break a loop over the set
    // itself.
    std::vector<std::int32_t> held(s.keysHeld.begin(), s.keysHeld.end());
    for (auto k : held) SetKey(k, false);
}

// Applies one event; false when it has to wait for the next frame.
bool Apply(const Pending& p, std::vector<bool>& focusEvents) {
    // Every path that returns false does so before changing any state, because the same event is
    // applied again next frame.
    State& s = S();
    switch (p.kind) {
        case Kind::MouseMove:
            s.mouse = p.position;
            // A move SDL made up from a finger updates only the mouse position; that finger has
            // its own touch already.
            if (!p.synthetic)
                if (TouchState* t = FindTouch(kMouseFinger); t && !IsOver(*t)) t->touch.position = p.position;
            return true;
        case Kind::MouseButton: {
            // Waits if this button has already changed this frame and the event would flip it
            // back. For down and up in one poll, held is true and p.down false, so the up stays
            // queued.
            if (s.buttonChanged[p.button] && s.held[p.button] != p.down) return false;
            // Only the real left button drives the mouse touch; for other buttons and made-up
            // events t stays null.
            TouchState* t = p.synthetic || p.button != 0 ? nullptr : FindTouch(kMouseFinger);
            if (t && t->changed && p.down) return false;  // last frame's touch has not gone yet
            s.mouse = p.position;
            SetButton(p.button, p.down);
            if (!p.synthetic && p.button == 0) {
                if (p.down && !t) BeginTouch(kMouseFinger, 0, p.position);
                else if (!p.down && t && !IsOver(*t)) EndTouch(*t, p.position, TouchPhase::Ended);
            }
            return true;
        }
        case Kind::FingerDown: {
            TouchState* t = FindTouch(p.finger);
            // The finger's earlier touch changed this frame, so a new one can't start until that
            // has been shown and aged. A second down for a finger held since an earlier frame is
            // ignored.
            if (t && t->changed) return false;
            if (!t) BeginTouch(p.finger, FreeFingerId(), p.position);
            return true;
        }
        case Kind::FingerMove:
            if (TouchState* t = FindTouch(p.finger); t && !IsOver(*t)) t->touch.position = p.position;
            return true;
        case Kind::FingerUp: {
            TouchState* t = FindTouch(p.finger);
            if (t && t->changed && !IsOver(*t)) return false;  // began this frame
            if (t && !IsOver(*t)) EndTouch(*t, p.position, TouchPhase::Ended);
            return true;
        }
        case Kind::Key:
            if (s.keysChanged.count(p.key) && (s.keysHeld.count(p.key) != 0) != p.down) return false;
            SetKey(p.key, p.down);
            return true;
        case Kind::Focus:
            // Tested before the wait below, so a repeated report of the same focus is dropped and
            // doesn't block the queue.
            if (p.down == s.focus) return true;
            if (s.focusChanged) return false;
            s.focus = p.down;
            s.focusChanged = true;
            if (!p.down) LoseFocus();
            // Only recorded here; BeginFrame calls the listeners once the frame's state is
            // complete.
            focusEvents.push_back(p.down);
            return true;
    }
    return true;
}

// The result indexes the three-element button arrays, so HandleEvent has to reject -1 before
// queueing.
int MapButton(std::uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

}  // namespace

void Input::HandleEvent(const SDL_Event& e) {
    State& s = S();
    Pending p{};
    switch (e.type) {
        case SDL_MOUSEMOTION:
            p.kind = Kind::MouseMove;
            p.synthetic = e.motion.which == SDL_TOUCH_MOUSEID;
            p.position = FromTopLeft({float(e.motion.x), float(e.motion.y)});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            p.kind = Kind::MouseButton;
            p.button = MapButton(e.button.button);
            if (p.button < 0) return;
            p.down = e.type == SDL_MOUSEBUTTONDOWN;
            p.synthetic = e.button.which == SDL_TOUCH_MOUSEID;
            p.position = FromTopLeft({float(e.button.x), float(e.button.y)});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            p.kind = e.type == SDL_FINGERDOWN ? Kind::FingerDown
                     : e.type == SDL_FINGERUP ? Kind::FingerUp
                                              : Kind::FingerMove;
            p.finger = std::int64_t(e.tfinger.fingerId);
            // SDL gives finger positions as fractions of the window. In 1280 by 720, (0.5, 0.25)
            // is (640, 180) from the top-left and becomes (640, 540). The conversion uses the size
            // at arrival, so a later resize doesn't move queued events.
            p.position = FromTopLeft({e.tfinger.x * float(s.screenWidth), e.tfinger.y * float(s.screenHeight)});
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // After LoseFocus has released a key, a repeat would otherwise count as a new press.
            if (e.key.repeat) return;
            p.kind = Kind::Key;
            p.down = e.type == SDL_KEYDOWN;
            // The back key is stored as Escape, so GetBackKeyDown has one code to check.
            p.key = e.key.keysym.sym == SDLK_AC_BACK ? kEscape : std::int32_t(e.key.keysym.sym);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event != SDL_WINDOWEVENT_FOCUS_GAINED && e.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return;
            p.kind = Kind::Focus;
            p.down = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            p.kind = Kind::Focus;
            p.down = e.type == SDL_APP_DIDENTERFOREGROUND;
            break;
        default: return;
    }
    Push(p);
}

void Input::BeginFrame() {
    State& s = S();
    // Age last frame: finished touches go, the rest stand still until they move.
    std::erase_if(s.touches, [](const TouchState& t) { return IsOver(t); });
    for (auto& t : s.touches) {
        // Has to be saved before the queue runs, since applied moves overwrite the position.
        t.previous = t.touch.position;
        t.touch.phase = TouchPhase::Stationary;
        t.changed = false;
    }
    s.down = s.up = s.buttonChanged = {};
    s.keysDown.clear();
    s.keysUp.clear();
    s.keysChanged.clear();
    s.focusChanged = false;

    std::vector<bool> focusEvents;
    while (!s.queue.empty()) {
        // The waiting event stays at the front and is tried first next frame. Skipping past it
        // would let later events overtake it.
        if (!Apply(s.queue.front(), focusEvents)) break;
        s.queue.pop_front();
    }

    s.view.clear();
    for (auto& t : s.touches) {
        // Worked out after all events, so moves within a frame add up: from x 100, moves to 110
        // and then 130 give 30. A touch that began this frame reports zero.
        if (t.touch.phase != TouchPhase::Began) t.touch.deltaPosition = t.touch.position - t.previous;
        else t.touch.deltaPosition = {};
        // Only a Stationary touch turns into Moved; an ended or cancelled one keeps its phase even
        // if its position changed.
        if (t.touch.phase == TouchPhase::Stationary && !(t.touch.deltaPosition == Vector2{}))
            t.touch.phase = TouchPhase::Moved;
        s.view.push_back(t.touch);
    }
    // Listeners run last, so they read this frame's finished state, with touches already cancelled
    // on a loss.
    for (bool gained : focusEvents) s.onFocus.Invoke(gained);
}

// Held buttons, keys and touches are dropped without up edges, Canceled phases or focus callbacks.
// The screen size is kept.
void Input::Reset() {
    State& s = S();
    s.queue.clear();
    s.queueFullLogged = false;
    s.mouse = {};
    s.held = s.down = s.up = s.buttonChanged = {};
    s.keysHeld.clear();
    s.keysDown.clear();
    s.keysUp.clear();
    s.keysChanged.clear();
    s.touches.clear();
    s.view.clear();
    s.focus = true;
    s.focusChanged = false;
}

// Flips y about the current screen height: at 720, a y of 20 from the top becomes 700 from the
// bottom.
Vector2 Input::FromTopLeft(Vector2 p) { return {p.x, float(S().screenHeight) - p.y}; }

void Input::SetScreenSize(int width, int height) {
    // Both sizes stay at least one pixel, even when a window reports zero.
    S().screenWidth = std::max(1, width);
    S().screenHeight = std::max(1, height);
}

int Input::touchCount() { return int(S().view.size()); }

// An index out of range gives a default Touch, whose phase is Began, so check touchCount first.
Touch Input::GetTouch(int index) {
    const auto& v = S().view;
    if (index < 0 || index >= int(v.size())) return {};
    return v[size_t(index)];
}

// The list is rebuilt by each BeginFrame; copy it to keep it for longer.
const std::vector<Touch>& Input::touches() { return S().view; }

Vector2 Input::mousePosition() { return S().mouse; }

bool Input::GetMouseButtonDown(MouseButton b) { return S().down[size_t(b)]; }
bool Input::GetMouseButton(MouseButton b) { return S().held[size_t(b)]; }
bool Input::GetMouseButtonUp(MouseButton b) { return S().up[size_t(b)]; }

bool Input::GetKeyDown(std::int32_t k) { return S().keysDown.count(k) != 0; }
bool Input::GetKey(std::int32_t k) { return S().keysHeld.count(k) != 0; }
bool Input::GetKeyUp(std::int32_t k) { return S().keysUp.count(k) != 0; }

bool Input::hasFocus() { return S().focus; }
Event<bool>& Input::onApplicationFocus() { return S().onFocus; }

void Input::InjectPointer(float x, float y, bool down) {
    // Starts from the held state and follows the queued left-button events, since held alone is
    // out of date between frames.
    State& s = S();
    // Where the pointer will be once the queue has run.
    bool pressed = s.held[0];
    for (auto& p : s.queue)
        if (p.kind == Kind::MouseButton && p.button == 0 && !p.synthetic) pressed = p.down;
    Pending move{};
    move.kind = Kind::MouseMove;
    move.position = {x, y};
    Push(move);
    // A button event is queued only on a change. Calls with true and then false before one
    // BeginFrame give move, down, move, up.
    if (pressed != down) {
        Pending b{};
        b.kind = Kind::MouseButton;
        b.button = 0;
        b.down = down;
        b.position = {x, y};
        Push(b);
    }
}

void Input::InjectFinger(std::int64_t finger, float x, float y, bool down) {
    State& s = S();
    // A touch that has ended but is still listed counts as inactive, so pressing again starts a
    // new one.
    bool active = FindTouch(finger) && !IsOver(*FindTouch(finger));
    for (auto& p : s.queue) {
        // Events of other kinds carry finger 0 by default, so for finger 0 it is the kind tests
        // that keep them out.
        if (p.finger != finger) continue;
        if (p.kind == Kind::FingerDown) active = true;
        if (p.kind == Kind::FingerUp) active = false;
    }
    Pending p{};
    p.finger = finger;
    p.position = {x, y};
    // A press on an active finger is a move: calls with true, true, false queue down, move, up.
    p.kind = down ? (active ? Kind::FingerMove : Kind::FingerDown) : Kind::FingerUp;
    if (!down && !active) return;
    Push(p);
}

// The code is queued as given, without the back key mapping of HandleEvent; inject kEscape to
// reach GetBackKeyDown.
void Input::InjectKey(std::int32_t keycode, bool down) {
    Pending p{};
    p.kind = Kind::Key;
    p.key = keycode;
    p.down = down;
    Push(p);
}

void Input::InjectFocus(bool focused) {
    Pending p{};
    p.kind = Kind::Focus;
    p.down = focused;
    Push(p);
}

}  // namespace engine
