/*
 * Each FrameStarts call closes the frame opened by the previous call and opens the next, so a
 * frame's length runs from one start to the next. EndFrame puts that length into the ring of times
 * and, while a log is open, writes a line with the renderer's counts and the processor time. The
 * overlay draws from the same ring. Stop closes the last frame without opening another, so the
 * pause after it is not counted.
 */
#include "platform/ui/frame_stats_panel.h"

#include <algorithm>

#include <imgui.h>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/render/render_system.h"
#include "platform/ui/debug_overlay.h"

namespace plat {
void FrameTimes::Add(double seconds) {
  times_[size_t(next_)] = seconds;
  // Once 512 frames are held, this slot is also the oldest, and the next Add overwrites it.
  next_ = (next_ + 1) % kCapacity;
  count_ = std::min(count_ + 1, kCapacity);
  longestEver_ = std::max(longestEver_, seconds);
  ++frames_;
}

double FrameTimes::fps() const {
  double total = 0;
  int frames = 0;
  ForLastSecond([&](double t) {
    total += t;
    ++frames;
  });
  // The visit includes the frame that crosses the second, so four frames of 0.3 s give 4 / 1.2,
  // about 3.3 fps.
  return total > 0 ? frames / total : 0;
}

double FrameTimes::longestMs() const {
  double longest = 0;
  ForLastSecond([&](double t) { longest = std::max(longest, t); });
  return longest * 1000.0;
}

FrameStatsPanel::FrameStatsPanel(const RenderSystem& renderer) : renderer_(renderer) {
  panelId_ = DebugPanels::Register("Frame", [this] { Draw(); });
}

FrameStatsPanel::~FrameStatsPanel() {
  DebugPanels::Unregister(panelId_);
  if (log_) std::fclose(log_);
}

bool FrameStatsPanel::LogTo(const std::string& path) {
  if (log_) std::fclose(log_);
  log_ = std::fopen(path.c_str(), "w");
  // After a failed open log_ is null, so logging stays off, even if an earlier log was being
  // written.
  if (!log_) return false;
  // These columns must stay in the order in which EndFrame prints its values.
  std::fprintf(log_, "frame ms draw_calls mesh_uploads texture_uploads");
  for (int p = 0; p < FramePhaseTimes::kCount; ++p) std::fprintf(log_, " %s_ms", FramePhaseTimes::Name(p));
  std::fprintf(log_, " main_cpu_ms process_cpu_ms shown_ms\n");
  return true;
}

void FrameStatsPanel::FrameStarts(const FramePhaseTimes* phases) {
  const auto now = std::chrono::steady_clock::now();
  if (running_) EndFrame(phases, now);
  running_ = true;
  last_ = now;
  // Read after EndFrame, so the processor time spent writing the log line is charged to neither
  // frame.
  lastThreadCpu_ = Time::ThreadCpuMs();
  lastProcessCpu_ = Time::ProcessCpuMs();
}

void FrameStatsPanel::Stop(const FramePhaseTimes* phases) {
  if (running_) EndFrame(phases, std::chrono::steady_clock::now());
  running_ = false;
}

void FrameStatsPanel::EndFrame(const FramePhaseTimes* phases, std::chrono::steady_clock::time_point now) {
  const double threadCpu = Time::ThreadCpuMs(), processCpu = Time::ProcessCpuMs();
  const double seconds = std::chrono::duration<double>(now - last_).count();
  times_.Add(seconds);
  if (!log_) return;
  const RenderStats& s = renderer_.stats();
  std::fprintf(log_, "%lld %.2f %d %d %d", times_.frames(), seconds * 1000.0, s.drawCalls, s.meshUploads,
               s.textureUploads);
  for (int p = 0; p < FramePhaseTimes::kCount; ++p) std::fprintf(log_, " %.2f", phases ? phases->ms[p] : 0.0);
  std::fprintf(log_, " %.2f %.2f %.2f\n", threadCpu - lastThreadCpu_, processCpu - lastProcessCpu_,
               renderer_.shownMs());
}

void FrameStatsPanel::Draw() const {
  const RenderStats& s = renderer_.stats();
  ImGui::Text("%.0f fps, longest frame %.1f ms (%.1f ms in the whole run)", times_.fps(), times_.longestMs(),
              times_.longestEverMs());
  ImGui::Text("%d draw calls, %d instances, %d shadow casters, %d particles", s.drawCalls, s.instances,
              s.shadowCasters, s.particles);
}

}  // namespace plat
