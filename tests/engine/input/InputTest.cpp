/*
 * Drives the static Input class with injected input and hand-built SDL events, and checks its
 * state one frame at a time. What is injected or handled waits until BeginFrame, which turns it
 * into that frame's touches, buttons and keys; Down and Up edges last a single frame. Input's
 * state is shared by the whole process, so the fixture resets it before and after each test.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"

using engine::Input;
using engine::MouseButton;
using engine::TouchPhase;

namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

// Writes the current touches as finger id plus phase letter in list order, for example "1M 2S 3B "
// with a trailing space; no touches give an empty string. The letters are indexed by the phase's
// integer value, so they must stay in the order of the TouchPhase values.
std::string Phases() {
    std::string out;
    for (auto& t : Input::touches()) {
        static const char* names[] = {"B", "M", "S", "E", "C"};
        out += std::to_string(t.fingerId) + names[int(t.phase)] + " ";
    }
    return out;
}

}  // namespace

TEST_F(InputTest, MousePressMoveReleaseIsOneTouchThroughItsPhases) {
    Input::InjectPointer(100, 200, true);
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(MouseButton::Left));
    EXPECT_TRUE(Input::GetMouseButton(MouseButton::Left));

    Input::BeginFrame();  // nothing happened
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_FALSE(Input::GetMouseButtonDown(MouseButton::Left));

    Input::InjectPointer(130, 190, true);
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The change since the previous frame: 130 - 100 = 30 and 190 - 200 = -10.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (engine::Vector2{30, -10}));
    EXPECT_EQ(Input::mousePosition(), (engine::Vector2{130, 190}));

    Input::InjectPointer(130, 190, false);
    Input::BeginFrame();
    // An ended touch stays listed for one frame so that the release can be seen; the next
    // BeginFrame drops it.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(MouseButton::Left));
    EXPECT_FALSE(Input::GetMouseButton(MouseButton::Left));

    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButtonUp(MouseButton::Left));
}

TEST_F(InputTest, PressAndReleaseInOnePollSpanTwoFrames) {
    // A scripted tap: both edges queued before one frame.
    Input::InjectPointer(10, 10, true);
    Input::InjectPointer(10, 10, false);
    // Only the press is taken in this frame and the release waits for the next one. Applying both
    // at once would leave no frame in which the button is down.
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(MouseButton::Left));
    EXPECT_FALSE(Input::GetMouseButtonUp(MouseButton::Left));
    EXPECT_EQ(Phases(), "0B ");
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(MouseButton::Left));
    EXPECT_EQ(Phases(), "0E ");
    Input::BeginFrame();
    EXPECT_EQ(Phases(), "");
}

TEST_F(InputTest, SdlEventsFeedFingersMouseAndKeys) {
    // SDL gives finger positions as fractions of the window, so the size must be known before the
    // event is handled: 0.5 * 1000 = 500 across, 0.25 * 500 = 125 from the top, which is 375 from
    // the bottom.
    Input::SetScreenSize(1000, 500);
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 77;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    Input::HandleEvent(e);
    // The mouse event SDL makes up from that touch moves the pointer but adds no touch.
    SDL_Event m{};
    m.type = SDL_MOUSEBUTTONDOWN;
    // This id is how a mouse event made from a touch is told apart from one of a real mouse.
    m.button.which = SDL_TOUCH_MOUSEID;
    m.button.button = SDL_BUTTON_LEFT;
    m.button.x = 500;
    m.button.y = 125;
    Input::HandleEvent(m);
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_AC_BACK;
    Input::HandleEvent(k);
    k.key.repeat = 1;  // auto-repeat is not a new press
    k.key.keysym.sym = SDLK_z;
    Input::HandleEvent(k);
    Input::BeginFrame();

    ASSERT_EQ(Input::touchCount(), 1);
    // SDL's id 77 is mapped to a small one. Id 0 belongs to the mouse pointer, so the first finger
    // gets 1.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).position, (engine::Vector2{500, 375}));  // y counted from the bottom
    EXPECT_TRUE(Input::GetMouseButton(MouseButton::Left));
    EXPECT_TRUE(Input::GetBackKeyDown());
    EXPECT_FALSE(Input::GetKey(SDLK_z));

    e.type = SDL_FINGERMOTION;
    e.tfinger.x = 0.6f;
    Input::HandleEvent(e);
    // The press came in as SDLK_AC_BACK and the release comes as SDLK_ESCAPE, yet the release is
    // reported for kEscape and the key no longer counts as held.
    k.type = SDL_KEYUP;
    k.key.repeat = 0;
    k.key.keysym.sym = SDLK_ESCAPE;
    Input::HandleEvent(k);
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // 0.6f has no exact binary form, so the product with 1000 is compared with a tolerance.
    EXPECT_NEAR(Input::GetTouch(0).position.x, 600, 1e-3);
    EXPECT_TRUE(Input::GetKeyUp(Input::kEscape));
    EXPECT_FALSE(Input::GetKey(Input::kEscape));
}

TEST_F(InputTest, SeveralFingersKeepTheirIdsAndPhases) {
    Input::InjectFinger(500, 10, 10, true);
    Input::InjectFinger(501, 20, 20, true);
    Input::BeginFrame();
    EXPECT_EQ(Phases(), "1B 2B ");
    Input::InjectFinger(500, 11, 10, true);
    Input::InjectFinger(502, 30, 30, true);
    Input::BeginFrame();
    // Finger 500 moved by one pixel, 501 sent nothing and so is Stationary, and 502 is new and
    // gets the next id, 3.
    EXPECT_EQ(Phases(), "1M 2S 3B ");
    Input::InjectFinger(501, 20, 20, false);
    Input::BeginFrame();
    EXPECT_EQ(Phases(), "1S 2E 3S ");
    Input::InjectFinger(503, 40, 40, true);  // takes the freed id
    Input::BeginFrame();
    // The new touch is appended at the end although its id is lower than 3, so code must not
    // expect the list to be sorted by id.
    EXPECT_EQ(Phases(), "1S 3S 2B ");
    EXPECT_EQ(Input::touchCount(), 3);
}

TEST_F(InputTest, LosingFocusCancelsTouchesReleasesKeysAndNotifies) {
    std::vector<bool> seen;
    int token = Input::onApplicationFocus().Add([&](bool gained) { seen.push_back(gained); });
    Input::InjectPointer(5, 5, true);
    Input::InjectFinger(9, 50, 50, true);
    Input::InjectKey(SDLK_z, true);
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 2);

    Input::InjectFocus(false);
    Input::BeginFrame();
    // Losing focus marks touches as cancelled rather than ended, which lets callers tell it from a
    // real release. The key and the left button, by contrast, report an ordinary Up.
    EXPECT_EQ(Phases(), "0C 1C ");
    EXPECT_FALSE(Input::hasFocus());
    EXPECT_TRUE(Input::GetKeyUp(SDLK_z));
    EXPECT_TRUE(Input::GetMouseButtonUp(MouseButton::Left));

    Input::InjectFocus(true);
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::hasFocus());
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    // The listener captures the local vector by reference, so it has to be removed before the test
    // returns.
    Input::onApplicationFocus().Remove(token);
}

TEST_F(InputTest, KeyTappedInOnePollIsDownThenUp) {
    Input::InjectKey(SDLK_z, true);
    Input::InjectKey(SDLK_z, false);
    // Keys follow the same rule as taps: GetKey is still true in this frame although the release
    // is already queued, and the Up edge comes with the next BeginFrame.
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(SDLK_z));
    EXPECT_TRUE(Input::GetKey(SDLK_z));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyUp(SDLK_z));
    EXPECT_FALSE(Input::GetKey(SDLK_z));
    EXPECT_FALSE(Input::GetKeyDown(SDLK_z));
}
