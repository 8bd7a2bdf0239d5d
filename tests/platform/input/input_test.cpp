/*
 * Feeds hand-made SDL events to the input system and checks the state that game code reads from
 * the static Input and TouchGestures classes. Events are queued, then taken in by BeginFrame, so
 * nothing changes until the fixture's Frame runs. An empty Frame matters as well: it ages the
 * state, turning Began into Stationary, dropping ended fingers and zeroing the axes. Scripted
 * fingers, taps and keys take the same route and also show from the next frame on.
 */
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/input/touch_gestures.h"
#include "platform/render/screen.h"

using namespace plat;

namespace {

class InputTest : public ::testing::Test {
 protected:
  // Input and Screen are static, so what an earlier test left behind would leak into this one. The
  // headless screen is 1080 by 1920 pixels, on which the touch positions below depend.
  void SetUp() override {
    Input::Reset();
    Screen::ResetToHeadless();
  }
  void TearDown() override { Input::Reset(); }
  // One frame of the input phase with these events.
  void Frame(std::initializer_list<SDL_Event> events = {}) {
    for (const SDL_Event& e : events) system.Enqueue(e);
    system.BeginFrame();
  }
  // Shares its name with the type in Key::F1. That still works, because a name in front of :: is
  // looked up among types and namespaces only, not functions.
  static SDL_Event Key(SDL_Keycode code, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = code;
    e.key.repeat = repeat;
    return e;
  }
  // The zeroed event leaves button.which at 0, so it passes for a real mouse; the synthetic event
  // test overwrites that field.
  static SDL_Event Mouse(int x, int y, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  static SDL_Event Motion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
  }
  // x and y are fractions of the screen, from 0 to 1, unlike the pixels of the mouse helpers.
  // Touch device 1 keeps the event apart from touches SDL derives from the mouse.
  static SDL_Event Touch(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  InputSystem system{false};
};

TEST_F(InputTest, MouseTouchesAndSpaceEachCountAsAFinger) {
  Frame({Mouse(100, 100, true), Touch(SDL_FINGERDOWN, 7, 0.5f, 0.5f), Key(SDLK_SPACE, true)});
  EXPECT_EQ(Input::fingerCount(), 3);
  // Points into Input's own list, so it is used only before the next Frame changes that list.
  const Finger* touch = nullptr;
  for (auto& f : Input::fingers()) {
    if (f.source == FingerSource::Touch) touch = &f;
  }
  ASSERT_TRUE(touch);
  EXPECT_EQ(touch->position, Vec2(540, 960));  // normalised touch to screen pixels
  EXPECT_EQ(touch->phase, FingerPhase::Began);
  Frame({Key(SDLK_SPACE, false)});
  EXPECT_EQ(Input::fingerCount(), 2);
  Frame({Mouse(100, 100, false), Touch(SDL_FINGERUP, 7, 0.5f, 0.5f)});
  // fingerCount counts fingers still held, while fingers() also lists those that ended in this
  // frame, so the two can differ.
  EXPECT_EQ(Input::fingerCount(), 0);
  EXPECT_EQ(Input::fingers().size(), 2u);  // ended fingers stay for the frame
  Frame();
  EXPECT_TRUE(Input::fingers().empty());
}

TEST_F(InputTest, FingerPhasesAndDeltas) {
  Frame({Touch(SDL_FINGERDOWN, 1, 0.1f, 0.1f)});
  EXPECT_EQ(Input::fingers()[0].phase, FingerPhase::Began);
  Frame();
  EXPECT_EQ(Input::fingers()[0].phase, FingerPhase::Stationary);
  Frame({Touch(SDL_FINGERMOTION, 1, 0.2f, 0.1f)});
  EXPECT_EQ(Input::fingers()[0].phase, FingerPhase::Moved);
  // A tenth of the width, 0.1 * 1080 = 108 pixels. The axis reports a tenth of the pixel delta,
  // 10.8.
  EXPECT_NEAR(Input::fingers()[0].delta.x, 108, 1e-3f);
  EXPECT_NEAR(Input::GetAxis("Mouse X"), 10.8f, 1e-3f);  // the first touch drives the pointer
  Frame({Touch(SDL_FINGERUP, 1, 0.2f, 0.1f)});
  EXPECT_EQ(Input::fingers()[0].phase, FingerPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

// Both events arrive before one BeginFrame. The finger must still appear once, with its beginning
// and its end visible, or a quick tap would be lost at a low frame rate.
TEST_F(InputTest, TapWithinOneFrameIsSeenAsBeganAndEnded) {
  Frame({Mouse(10, 10, true), Mouse(10, 10, false)});
  ASSERT_EQ(Input::fingers().size(), 1u);
  EXPECT_TRUE(Input::fingers()[0].beganThisFrame);
  EXPECT_FALSE(Input::fingers()[0].down());
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

// SDL can mirror a touch as a mouse event and a mouse press as a touch, marking each with a
// special id. Counting the mirrors would make one press two fingers, so both are ignored.
TEST_F(InputTest, SyntheticEventsAreNotCountedTwice) {
  SDL_Event fake = Mouse(5, 5, true);
  fake.button.which = SDL_TOUCH_MOUSEID;
  SDL_Event fakeTouch = Touch(SDL_FINGERDOWN, 3, 0.5f, 0.5f);
  fakeTouch.tfinger.touchId = SDL_MOUSE_TOUCHID;
  Frame({fake, fakeTouch});
  EXPECT_EQ(Input::fingerCount(), 0);
}

TEST_F(InputTest, DragAxesPointUpAndRight) {
  // Gives the pointer a known position, so the next motion is measured from (100, 100): 30 pixels
  // right is 3, and 20 pixels up is 2.
  Frame({Motion(100, 100)});
  Frame({Motion(130, 80)});
  EXPECT_NEAR(Input::GetAxis("Mouse X"), 3, 1e-4f);
  EXPECT_NEAR(Input::GetAxis("Mouse Y"), 2, 1e-4f);  // moving up the screen is positive
  Frame();
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0);
  // An unknown axis name reads as 0.
  EXPECT_EQ(Input::GetAxis("Unknown"), 0);
}

TEST_F(InputTest, KeysHeldPressedAndReleased) {
  Frame({Key(SDLK_F1, true), Key(SDLK_AC_BACK, true)});
  EXPECT_TRUE(Input::GetKeyDown(Key::F1));
  EXPECT_TRUE(Input::GetKey(Key::F1));
  EXPECT_TRUE(Input::GetKeyDown(Key::Escape));  // the device's back key
  Frame({Key(SDLK_F1, true, true)});             // a key repeat is not a new press
  // The press shows for one frame only, while GetKey stays true until the release.
  EXPECT_FALSE(Input::GetKeyDown(Key::F1));
  EXPECT_TRUE(Input::GetKey(Key::F1));
  Frame({Key(SDLK_F1, false)});
  EXPECT_TRUE(Input::GetKeyUp(Key::F1));
  EXPECT_FALSE(Input::GetKey(Key::F1));
  Frame({Key(SDLK_n, true)});
  EXPECT_TRUE(Input::GetKeyDown(Key::N));
  EXPECT_EQ(KeyFromName("F2"), Key::F2);
  EXPECT_STREQ(KeyName(Key::Escape), "Escape");
}

TEST_F(InputTest, ScriptedFingersHoldFromTheNextFrame) {
  Input::SetScriptedFingers(2);
  // Setting the number does not touch the current frame; fingers appear at the next BeginFrame and
  // stay until another number is set.
  EXPECT_EQ(Input::fingerCount(), 0);
  Frame();
  EXPECT_EQ(Input::fingerCount(), 2);
  EXPECT_EQ(TouchGestures::FingerCount(), 2);
  Frame();
  EXPECT_EQ(Input::fingerCount(), 2);
  Input::SetScriptedFingers(1);
  Frame();
  EXPECT_EQ(Input::fingerCount(), 1);
  Input::SetScriptedFingers(0);
  Frame();
  EXPECT_EQ(Input::fingerCount(), 0);
}

TEST_F(InputTest, ScriptedTapHoldsExactlyOneFrame) {
  Input::SetScriptedFingers(1);
  // Adds one finger on top of the one already held, for a single frame: 2, then back to 1.
  Input::ScriptedTap();
  Frame();
  EXPECT_EQ(Input::fingerCount(), 2);
  Frame();
  EXPECT_EQ(Input::fingerCount(), 1);
  Frame();
  EXPECT_EQ(Input::fingerCount(), 1);
}

TEST_F(InputTest, ScriptedKeyPress) {
  Input::ScriptedKeyPress(Key::F3);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(Key::F3));
  // No release is scripted: the key goes up by itself one frame after the press.
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(Key::F3));
  EXPECT_FALSE(Input::GetKey(Key::F3));
}

TEST_F(InputTest, ClaimedFingersAreNotCountedByTheGestureService) {
  Frame({Mouse(10, 10, true), Touch(SDL_FINGERDOWN, 4, 0.5f, 0.5f)});
  // A claim hides the finger from TouchGestures only; Input itself still counts both. It lasts
  // beyond the frame in which it was made.
  Input::ClaimFinger(Input::kMouseFingerId);
  EXPECT_EQ(Input::fingerCount(), 2);
  EXPECT_EQ(TouchGestures::FingerCount(), 1);
  Frame();
  EXPECT_EQ(TouchGestures::FingerCount(), 1);  // stays claimed while held
}

TEST_F(InputTest, InitializeIsIdempotent) {
  // The initialized state is static and may be left over from earlier use, so it is cleared for
  // the first call to do real work.
  TouchGestures::ResetForTests();
  TouchGestures::Initialize();
  TouchGestures::Initialize();
  EXPECT_TRUE(TouchGestures::initialized());
}

}  // namespace
