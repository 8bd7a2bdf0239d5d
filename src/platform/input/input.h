#pragma once
// The input facade the game reads: fingers on the screen, the pointer and its drag axes, keys.
//
// A finger is anything that holds the screen: the left mouse button, each touch, the space key
// (for desktop play) and the fingers a headless script holds. Positions are screen pixels with
// the origin at the top-left, like the interface draw list. The state is fed by InputSystem from
// SDL events (or by tests through the Feed* calls) at the start of each frame; a finger that
// ended stays in the list, in phase Ended, for the rest of that frame.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/key.h"
#include "platform/math/types.h"

namespace plat {

enum class FingerPhase { Began, Moved, Stationary, Ended };
enum class FingerSource { Mouse, Touch, SpaceKey, Scripted };

struct Finger {
  int64_t id = 0;
  FingerSource source = FingerSource::Touch;
  FingerPhase phase = FingerPhase::Began;
  Vec2 position{0, 0};       // screen pixels, top-left origin
  Vec2 startPosition{0, 0};  // where it touched down
  Vec2 delta{0, 0};          // movement during this frame
  bool beganThisFrame = false;  // also true when it began and ended within one frame
  bool claimedByUi = false;     // its press landed on an interface control

  bool down() const { return phase != FingerPhase::Ended; }
  // Mouse, touches and script fingers point at the interface; the space key does not.
  bool isPointer() const { return source != FingerSource::SpaceKey; }
};

class Input {
 public:
  static constexpr int64_t kMouseFingerId = -1;
  static constexpr int64_t kSpaceFingerId = -2;
  static constexpr int64_t kScriptedFingerBase = -1000;  // script fingers count down from here
  // Unity-style sensitivity of the "Mouse X"/"Mouse Y" axes: pixels of movement times this.
  static constexpr float kMouseAxisSensitivity = 0.1f;

  // --- Frame and feeding (InputSystem calls these; tests may too) ---
  // Drops fingers that ended last frame, clears this-frame flags, applies the script's fingers.
  static void BeginFrame();
  static void FeedFingerDown(int64_t id, FingerSource source, Vec2 position);
  static void FeedFingerMove(int64_t id, Vec2 position);
  static void FeedFingerUp(int64_t id, Vec2 position);
  static void FeedMouseMove(Vec2 position);
  // button 0 left, 1 right, 2 middle; the left button is also a finger.
  static void FeedMouseButton(int button, bool down, Vec2 position);
  static void FeedMouseWheel(Vec2 scroll);
  // Key repeats must be filtered out by the caller.
  static void FeedKey(Key key, bool down);
  static void FeedText(std::string_view utf8);
  // Clears everything, scripted state included (between tests and on scene changes).
  static void Reset();

  // --- Fingers ---
  // Fingers holding the screen now (phase other than Ended), claimed or not.
  static int fingerCount();
  // Fingers holding the screen whose press did not land on an interface control.
  static int unclaimedFingerCount();
  // Every finger of this frame, those that ended during it included.
  static const std::vector<Finger>& fingers();
  // The live finger with that id, or null.
  static const Finger* FindFinger(int64_t id);
  // Marks a finger as the interface's (the UI event system does this for presses on controls).
  static void ClaimFinger(int64_t id);
  // Hands a claimed finger back to the game: a control whose press also starts the game's own
  // use of that finger (the prompt that opens driving) releases it.
  static void ReleaseFinger(int64_t id);

  // --- Pointer ---
  static Vec2 mousePosition();  // screen pixels, top-left origin; follows the first touch too
  static Vec2 pointerDelta();   // pixels moved this frame by the mouse or the first touch
  static Vec2 mouseScrollDelta();
  // "Mouse X", "Mouse Y" (drag axes, y up), "Mouse ScrollWheel"; 0 for other names.
  static float GetAxis(std::string_view name);
  static bool GetMouseButton(int button);      // held (the first touch counts as button 0)
  static bool GetMouseButtonDown(int button);  // pressed this frame
  static bool GetMouseButtonUp(int button);    // released this frame

  // --- Keys ---
  static bool GetKey(Key key);      // held
  static bool GetKeyDown(Key key);  // pressed this frame
  static bool GetKeyUp(Key key);    // released this frame
  static bool anyKeyDown();
  static const std::string& inputString();  // text typed this frame (UTF-8)

  // --- Scripted fingers for headless runs ---
  // Script fingers press the interface like touches. Each lands at `at` (screen pixels,
  // top-left origin) or, without it, at the screen centre.
  // Holds exactly n fingers from the next frame on (0 lifts them all). Given a point, the held
  // fingers slide there; without one they stay where they are and new ones land at the centre.
  // Lifted fingers rise where they are.
  static void SetScriptedFingers(int n, std::optional<Vec2> at = std::nullopt);
  static int scriptedFingers();
  // One extra finger down for exactly one frame, starting next frame.
  static void ScriptedTap(std::optional<Vec2> at = std::nullopt);
  // A key pressed next frame and released the frame after.
  static void ScriptedKeyPress(Key key);
  // A key held down from the next frame on until released the same way.
  static void SetScriptedKey(Key key, bool down);
};

}  // namespace plat
