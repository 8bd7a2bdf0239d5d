// The cameras' per-frame work: framing a set of targets, and the director's following step
// (targets applied, framing computed, rig placed) that runs once per frame in every level.
#include <benchmark/benchmark.h>

#include <string>

#include "cameras/camera_multi_target.h"
#include "cameras/camera_target.h"
#include "cameras/m_camera.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"

namespace {

// Builds the whole scene in its constructor, so a benchmark's timed loop touches only ready
// objects. The pointers refer to objects created in this struct's own engine and are meant for use
// only while it lives.
struct SceneCamera {
  plat::Engine engine;
  plat::Camera* camera = nullptr;
  CameraMultiTarget* framing = nullptr;
  M_Camera* director = nullptr;

  explicit SceneCamera(int targets) {
    // The clock is static state shared by every benchmark in the process, so it is reset before
    // each scene is built.
    plat::Time::Reset();
    plat::GameObject* rig = engine.scene().CreateObject("Main Camera");
    camera = rig->AddComponent<plat::Camera>();
    framing = rig->AddComponent<CameraMultiTarget>();
    framing->_camera = camera;
    director = engine.scene().CreateObject("M_Camera")->AddComponent<M_Camera>();
    director->CameraMultiTarget = framing;
    director->CameraT = rig;
    for (int i = 0; i < targets; ++i) {
      plat::GameObject* t = engine.scene().CreateObject("Target" + std::to_string(i));
      // Three columns, with depth growing by index: target 7 lands at x 2, z 10.5, so more targets
      // also cover a longer stretch.
      t->transform().SetPosition({float(i % 3) * 2.0f, 0.5f, float(i) * 1.5f});
      framing->_targets.emplace_back(t);
    }
    auto* target = engine.scene().CreateObject("CameraTarget")->AddComponent<CameraTarget>();
    target->Pitch = 40;
    target->Yaw = 30;
    target->PaddingLeft = target->PaddingRight = 4.5f;
    target->PaddingUp = 7;
    target->PaddingDown = 2.5f;
    director->activeCameraTarget = target;
    director->IsActiveFollow = true;
  }
};

void BM_Framing(benchmark::State& state) {
  SceneCamera scene(int(state.range(0)));
  float yaw = 0;
  for (auto _ : state) {
    // The running total changes the input on every pass, so no result can be reused from the pass
    // before.
    scene.framing->Yaw = yaw += 0.5f;
    benchmark::DoNotOptimize(scene.framing->TargetPositionAndRotation());
  }
}
BENCHMARK(BM_Framing)->Arg(1)->Arg(8)->Arg(64);

void BM_DirectorFollowStep(benchmark::State& state) {
  SceneCamera scene(1);
  for (auto _ : state) {
    // Called directly rather than through an engine frame, which keeps the other systems out of
    // the timing.
    scene.director->FollowStep(1.0f / 120, 1.0f / 120);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DirectorFollowStep);

}  // namespace

BENCHMARK_MAIN();
