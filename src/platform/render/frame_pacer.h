#pragma once
// Holds the frame rate down to a target: WaitForNextFrame() sleeps until the next frame is due
// and returns the seconds since the previous frame began (the unscaled frame time to hand to
// Engine::Frame). A target of 0 or less waits for nothing (vertical sync may pace instead).
#include <chrono>

namespace plat {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  double WaitForNextFrame(int targetFps);
  // Forget the last frame time (after a pause, so the game does not see one huge step).
  void Reset() { started_ = false; }

  // Longest frame time reported, so a stall (a debugger, a dragged window) does not fling the
  // simulation forwards.
  static constexpr double kMaxFrameSeconds = 0.25;

 private:
  bool started_ = false;
  Clock::time_point last_;
  Clock::time_point due_;
};

}  // namespace plat
