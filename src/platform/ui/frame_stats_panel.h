#pragma once
// The "Frame" panel of the F1 overlay: frames per second and the longest frame of the last
// second, with the renderer's counts. It is there in every windowed run, debug mode or not.
#include <array>
#include <chrono>
#include <cstdio>
#include <string>

namespace plat {

class RenderSystem;
struct FramePhaseTimes;

// Wall-clock frame times of the last second, kept in a fixed ring (no allocation per frame).
class FrameTimes {
 public:
  void Add(double seconds);
  double fps() const;           // frames over the time they took, within the last second
  double longestMs() const;     // the slowest of those frames
  // The slowest frame of the whole run and how many frames there were.
  double longestEverMs() const { return longestEver_ * 1000.0; }
  long long frames() const { return frames_; }

 private:
  // Visits the newest frames, back in time, until a second is covered.
  template <class F>
  void ForLastSecond(F&& visit) const {
    double total = 0;
    for (int i = 0; i < count_ && total < 1.0; ++i) {
      const double t = times_[size_t((next_ - 1 - i + kCapacity) % kCapacity)];
      total += t;
      visit(t);
    }
  }

  static constexpr int kCapacity = 512;
  std::array<double, kCapacity> times_{};
  int next_ = 0;
  int count_ = 0;
  double longestEver_ = 0;
  long long frames_ = 0;
};

class FrameStatsPanel {
 public:
  explicit FrameStatsPanel(const RenderSystem& renderer);
  ~FrameStatsPanel();
  FrameStatsPanel(const FrameStatsPanel&) = delete;
  FrameStatsPanel& operator=(const FrameStatsPanel&) = delete;
  // A frame starts now, after the pacer's wait. The frame before it, if one ran since the panel
  // was made or last stopped, ends here and is counted: from its start to this one, its work and
  // the wait after it, which is the time step the game takes next. `phases` are that frame's
  // times per phase (logged when given).
  void FrameStarts(const FramePhaseTimes* phases = nullptr);
  // No frame follows at once (the window lost the focus, the run ends): the last frame ends now.
  void Stop(const FramePhaseTimes* phases = nullptr);
  const FrameTimes& times() const { return times_; }
  // Writes one line per frame from now on: its number, wall-clock milliseconds (from its start to
  // the next frame's, so the pacer's wait after it is in it), draw calls, the meshes and textures uploaded
  // in it, the milliseconds of each phase of the frame, and the processor time the main thread and
  // the whole process (the software rasteriser's threads included) spent on it: on a busy machine
  // these say what the frame cost where the wall clock also counts waiting for a core. False (and nothing written) when the file cannot be
  // made.
  bool LogTo(const std::string& path);

 private:
  void Draw() const;
  void EndFrame(const FramePhaseTimes* phases, std::chrono::steady_clock::time_point now);
  const RenderSystem& renderer_;
  FrameTimes times_;
  std::chrono::steady_clock::time_point last_{};
  double lastThreadCpu_ = 0, lastProcessCpu_ = 0;
  bool running_ = false;  // a frame has started and not ended yet
  int panelId_ = 0;
  std::FILE* log_ = nullptr;
};

}  // namespace plat
