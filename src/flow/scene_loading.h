#pragma once
// The boot scene's loader: loads the game scene in the background and shows its progress in
// the bar; restarts the load when the game scene is still not active after 10 seconds.
#include <memory>

#include "platform/core/component.h"
#include "platform/core/fields.h"

namespace plat {
class RectTransform;
class SceneLoad;
}  // namespace plat

class SceneLoading : public plat::Component {
  PLAT_COMPONENT(SceneLoading)
 public:
  static constexpr int kGameScene = 1;
  static constexpr float kRestartAfterSeconds = 10;

  plat::Ref<plat::RectTransform> SliderImageRectTransform;
  float sliderImageRectTransformWidht = 0;

  // How many times the background load was started (a restart counts again).
  int loadsStarted() const { return loadsStarted_; }

  void Awake() override;
  void Start() override;
  void Fields(plat::FieldVisitor& f) override { f("SliderImageRectTransform", SliderImageRectTransform); }

 private:
  plat::Coroutine LoadScene();
  plat::Coroutine LoadSceneCheck();
  void SetProgress(float progress);
  plat::CoroutineHandle loadRoutine_;
  std::shared_ptr<plat::SceneLoad> load_;
  int loadsStarted_ = 0;
};
