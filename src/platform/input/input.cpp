/*
 * Gathers mouse, touch, key and scripted input into one shared state that the query methods read.
 * Input::BeginFrame first drops what belonged to the last frame and then plays the script;
 * whatever is fed afterwards adds up until the next call. The left button, the space key and
 * script fingers pass through the same finger calls as touches, so finger readers need no special
 * cases. Press and release flags last one frame, while held state stays until a release is fed.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <array>

#include "platform/render/screen.h"

namespace plat {
namespace {

constexpr int kMouseButtons = 3;

// Held and one-frame flags are separate so that a quick click is not lost: pressed and released
// within one frame, a button ends with held false but both down and up true.
struct State {
  std::vector<Finger> fingers;
  Vec2 mousePosition{0, 0};
  Vec2 pointerDelta{0, 0};
  Vec2 scroll{0, 0};
  std::array<bool, kMouseButtons> buttonHeld{};
  std::array<bool, kMouseButtons> buttonDown{};
  std::array<bool, kMouseButtons> buttonUp{};
  std::array<bool, int(Key::Count)> keyHeld{};
  std::array<bool, int(Key::Count)> keyDown{};
  std::array<bool, int(Key::Count)> keyUp{};
  std::string text;

  // Script: the fingers it holds, taps waiting for the next frame and taps to lift.
  int scriptedTarget = 0;
  // Script fingers down now, with ids from kScriptedFingerBase downwards without gaps; ApplyScript
  // brings this count to scriptedTarget.
  int scriptedHeld = 0;
  std::optional<Vec2> scriptedAt;  // where the held fingers are (empty: the screen centre)
  std::vector<std::optional<Vec2>> pendingTaps;
  // Taps pressed by the last ApplyScript, which the next one lifts.
  std::vector<int64_t> tapsToLift;
  std::vector<std::pair<Key, bool>> pendingKeyChanges;
  int64_t nextTapId = 0;
  std::vector<Key> pendingKeyPresses;
  std::vector<Key> keysToRelease;
};

State& S() {
  static State s;
  return s;
}

// An ended finger and a new press may share an id within a frame, so ended ones are skipped. The
// pointer is good only until the list grows or is pruned.
Finger* FindLive(int64_t id) {
  for (auto& f : S().fingers) {
    if (f.id == id && f.down()) return &f;
  }
  return nullptr;
}

// The first live touch drives the pointer the way a mouse would.
bool IsPrimaryTouch(const Finger& f) {
  if (f.source != FingerSource::Touch) return false;
  for (const auto& o : S().fingers) {
    // Compares addresses, not ids, so the argument must be an element of the list itself; a copy
    // would never match.
    if (o.source == FingerSource::Touch && o.down()) return &o == &f;
  }
  return false;
}

Vec2 ScreenCentre() { return {Screen::width() * 0.5f, Screen::height() * 0.5f}; }

Vec2 ScriptPoint(const std::optional<Vec2>& at) { return at ? *at : ScreenCentre(); }

// Releases run before new presses. A key scripted on two frames running is thus let go first;
// otherwise FeedKey would see it as still held and drop the second press.
void ApplyScript() {
  State& s = S();
  for (int64_t id : s.tapsToLift) {
    const Finger* f = Input::FindFinger(id);
    Input::FeedFingerUp(id, f ? f->position : ScreenCentre());
  }
  s.tapsToLift.clear();
  for (Key k : s.keysToRelease) Input::FeedKey(k, false);
  s.keysToRelease.clear();

  const Vec2 held = ScriptPoint(s.scriptedAt);
  if (s.scriptedAt) {
    // Only fingers that will stay down slide to the new point. Going from 3 to 1, just the first
    // moves and the other two rise where they are.
    for (int i = 0; i < s.scriptedHeld && i < s.scriptedTarget; ++i) {
      Input::FeedFingerMove(Input::kScriptedFingerBase - i, held);
    }
  }
  while (s.scriptedHeld < s.scriptedTarget) {
    Input::FeedFingerDown(Input::kScriptedFingerBase - s.scriptedHeld, FingerSource::Scripted, held);
    ++s.scriptedHeld;
  }
  // Lifts the highest-numbered finger first, keeping the ids gapless: from 3 to 1, -1002 goes and
  // then -1001.
  while (s.scriptedHeld > s.scriptedTarget) {
    --s.scriptedHeld;
    const int64_t id = Input::kScriptedFingerBase - s.scriptedHeld;
    const Finger* f = Input::FindFinger(id);
    Input::FeedFingerUp(id, f ? f->position : held);
  }
  // With the base at -1000, tap ids run from -101000 down to -200999 and then start again.
  for (const auto& at : s.pendingTaps) {
    // Tap ids live below the held fingers' range so the two never collide.
    int64_t id = Input::kScriptedFingerBase - 100000 - (s.nextTapId++ % 100000);
    Input::FeedFingerDown(id, FingerSource::Scripted, ScriptPoint(at));
    s.tapsToLift.push_back(id);
  }
  s.pendingTaps.clear();
  for (const auto& [key, down] : s.pendingKeyChanges) Input::FeedKey(key, down);
  s.pendingKeyChanges.clear();
  for (Key k : s.pendingKeyPresses) {
    Input::FeedKey(k, true);
    s.keysToRelease.push_back(k);
  }
  s.pendingKeyPresses.clear();
}

}  // namespace

void Input::BeginFrame() {
  State& s = S();
  // Ended fingers have now been visible for the rest of their frame, so they can go.
  std::erase_if(s.fingers, [](const Finger& f) { return !f.down(); });
  for (auto& f : s.fingers) {
    f.phase = FingerPhase::Stationary;
    f.delta = {0, 0};
    f.beganThisFrame = false;
  }
  s.pointerDelta = {0, 0};
  s.scroll = {0, 0};
  s.buttonDown.fill(false);
  s.buttonUp.fill(false);
  s.keyDown.fill(false);
  s.keyUp.fill(false);
  s.text.clear();
  // Has to come last: the clearing above would wipe the presses and releases it feeds.
  ApplyScript();
}

void Input::FeedFingerDown(int64_t id, FingerSource source, Vec2 position) {
  if (FindLive(id)) FeedFingerUp(id, position);  // a lost release: end the old press first
  Finger f;
  f.id = id;
  f.source = source;
  f.phase = FingerPhase::Began;
  f.position = f.startPosition = position;
  f.beganThisFrame = true;
  S().fingers.push_back(f);
  // The check needs the stored element, hence after push_back. The pointer jumps to the touch
  // without adding to pointerDelta, so landing a finger is not read as a drag.
  if (IsPrimaryTouch(S().fingers.back())) S().mousePosition = position;
}

void Input::FeedFingerMove(int64_t id, Vec2 position) {
  Finger* f = FindLive(id);
  if (!f) return;
  Vec2 step = position - f->position;
  f->delta += step;
  f->position = position;
  // A finger that lands and moves in one frame stays Began, so readers of the phase do not miss
  // the press.
  if (f->phase != FingerPhase::Began) f->phase = FingerPhase::Moved;
  if (IsPrimaryTouch(*f)) {
    S().pointerDelta += step;
    S().mousePosition = position;
  }
}

void Input::FeedFingerUp(int64_t id, Vec2 position) {
  Finger* f = FindLive(id);
  if (!f) return;
  // Must come before the phase changes, since IsPrimaryTouch passes over ended fingers.
  if (IsPrimaryTouch(*f)) S().mousePosition = position;
  f->delta += position - f->position;
  f->position = position;
  f->phase = FingerPhase::Ended;
}

void Input::FeedMouseMove(Vec2 position) {
  State& s = S();
  s.pointerDelta += position - s.mousePosition;
  s.mousePosition = position;
  if (s.buttonHeld[0]) FeedFingerMove(kMouseFingerId, position);
}

void Input::FeedMouseButton(int button, bool down, Vec2 position) {
  if (button < 0 || button >= kMouseButtons) return;
  State& s = S();
  // The button event may carry a newer position than the last motion, so the move is fed first and
  // the press or release happens at the right place.
  if (position != s.mousePosition) FeedMouseMove(position);
  // A repeated state is ignored, so the one-frame flags mark real changes only.
  if (down == s.buttonHeld[button]) return;
  s.buttonHeld[button] = down;
  (down ? s.buttonDown : s.buttonUp)[button] = true;
  if (button != 0) return;
  if (down) {
    FeedFingerDown(kMouseFingerId, FingerSource::Mouse, position);
  } else {
    FeedFingerUp(kMouseFingerId, position);
  }
}

void Input::FeedMouseWheel(Vec2 scroll) { S().scroll += scroll; }

void Input::FeedKey(Key key, bool down) {
  int i = int(key);
  // Keeps the index inside the key arrays and drops codes of zero or below.
  if (i <= 0 || i >= int(Key::Count)) return;
  State& s = S();
  if (s.keyHeld[i] == down) return;
  s.keyHeld[i] = down;
  (down ? s.keyDown : s.keyUp)[i] = true;
  if (key != Key::Space) return;
  if (down) {
    // The space key has no place of its own, so its finger lands at the pointer.
    FeedFingerDown(kSpaceFingerId, FingerSource::SpaceKey, s.mousePosition);
  } else {
    FeedFingerUp(kSpaceFingerId, s.mousePosition);
  }
}

void Input::FeedText(std::string_view utf8) { S().text.append(utf8); }

void Input::Reset() { S() = State{}; }

int Input::fingerCount() {
  return int(std::count_if(S().fingers.begin(), S().fingers.end(), [](const Finger& f) { return f.down(); }));
}

int Input::unclaimedFingerCount() {
  return int(std::count_if(S().fingers.begin(), S().fingers.end(),
                           [](const Finger& f) { return f.down() && !f.claimedByUi; }));
}

// This is the live list, not a copy: feeding a press or starting a frame while looping over it can
// invalidate the loop.
const std::vector<Finger>& Input::fingers() { return S().fingers; }

const Finger* Input::FindFinger(int64_t id) { return FindLive(id); }

void Input::ReleaseFinger(int64_t id) {
  if (Finger* f = FindLive(id)) f->claimedByUi = false;
}

void Input::ClaimFinger(int64_t id) {
  // Also claims a finger that began and ended within this frame: its press was the interface's.
  for (auto& f : S().fingers) {
    if (f.id == id && (f.down() || f.beganThisFrame)) f.claimedByUi = true;
  }
}

Vec2 Input::mousePosition() { return S().mousePosition; }
Vec2 Input::pointerDelta() { return S().pointerDelta; }
Vec2 Input::mouseScrollDelta() { return S().scroll; }

float Input::GetAxis(std::string_view name) {
  if (name == "Mouse X") return S().pointerDelta.x * kMouseAxisSensitivity;
  // Screen y grows downwards, so moving up 20 pixels gives a delta of -20 and an axis value of +2.
  if (name == "Mouse Y") return -S().pointerDelta.y * kMouseAxisSensitivity;  // up is positive
  if (name == "Mouse ScrollWheel") return S().scroll.y * kMouseAxisSensitivity;
  return 0;
}

namespace {
// Unlike IsPrimaryTouch this accepts an ended touch, which lets GetMouseButtonUp report the
// release.
const Finger* PrimaryTouch() {
  for (const auto& f : S().fingers) {
    if (f.source == FingerSource::Touch) return &f;
  }
  return nullptr;
}
}  // namespace

bool Input::GetMouseButton(int button) {
  if (button < 0 || button >= kMouseButtons) return false;
  if (S().buttonHeld[button]) return true;
  const Finger* t = PrimaryTouch();
  return button == 0 && t && t->down();
}

bool Input::GetMouseButtonDown(int button) {
  if (button < 0 || button >= kMouseButtons) return false;
  if (S().buttonDown[button]) return true;
  const Finger* t = PrimaryTouch();
  return button == 0 && t && t->beganThisFrame;
}

bool Input::GetMouseButtonUp(int button) {
  if (button < 0 || button >= kMouseButtons) return false;
  if (S().buttonUp[button]) return true;
  const Finger* t = PrimaryTouch();
  // Ended touches leave the list at the next BeginFrame, so one found here ended during this
  // frame.
  return button == 0 && t && !t->down();
}

bool Input::GetKey(Key key) {
  int i = int(key);
  return i > 0 && i < int(Key::Count) && S().keyHeld[i];
}
bool Input::GetKeyDown(Key key) {
  int i = int(key);
  return i > 0 && i < int(Key::Count) && S().keyDown[i];
}
bool Input::GetKeyUp(Key key) {
  int i = int(key);
  return i > 0 && i < int(Key::Count) && S().keyUp[i];
}
bool Input::anyKeyDown() {
  for (bool b : S().keyDown) {
    if (b) return true;
  }
  // Mouse buttons count as keys here; touches do not, as they never set buttonDown.
  for (bool b : S().buttonDown) {
    if (b) return true;
  }
  return false;
}
const std::string& Input::inputString() { return S().text; }

void Input::SetScriptedFingers(int n, std::optional<Vec2> at) {
  // Takes effect at the next BeginFrame; a negative count means none. Calling without a point also
  // clears an earlier one.
  S().scriptedTarget = std::max(0, n);
  S().scriptedAt = at;
}
// The requested count, which may differ from the fingers actually down until the next frame.
int Input::scriptedFingers() { return S().scriptedTarget; }
void Input::ScriptedTap(std::optional<Vec2> at) { S().pendingTaps.push_back(at); }
// Changes are queued and replayed in call order, so down then up before one frame shows as both
// pressed and released in it.
void Input::SetScriptedKey(Key key, bool down) {
  if (key != Key::None) S().pendingKeyChanges.emplace_back(key, down);
}
void Input::ScriptedKeyPress(Key key) {
  if (key != Key::None) S().pendingKeyPresses.push_back(key);
}

}  // namespace plat
