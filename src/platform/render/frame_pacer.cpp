#include "platform/render/frame_pacer.h"

#include <algorithm>
#include <thread>

namespace plat {

double FramePacer::WaitForNextFrame(int targetFps) {
  auto now = Clock::now();
  if (!started_) {
    started_ = true;
    last_ = now;
    due_ = now;
    return targetFps > 0 ? 1.0 / targetFps : 1.0 / 60.0;
  }
  if (targetFps > 0) {
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFps));
    due_ += period;
    // Fell far behind (a stall): start counting again from now instead of racing to catch up.
    if (now - due_ > period * 4) due_ = now;
    // Sleep most of the way, then yield for the last millisecond; sleeps overshoot.
    const auto coarse = due_ - std::chrono::milliseconds(1);
    if (now < coarse) std::this_thread::sleep_until(coarse);
    while ((now = Clock::now()) < due_) std::this_thread::yield();
  }
  const double dt = std::chrono::duration<double>(now - last_).count();
  last_ = now;
  return std::clamp(dt, 0.0, kMaxFrameSeconds);
}

}  // namespace plat
