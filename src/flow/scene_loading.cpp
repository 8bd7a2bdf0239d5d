/*
 * Runs two coroutines side by side: one loads the game scene and moves the bar, the other waits
 * and restarts the first if the boot scene is still active. They share load_ and loadRoutine_.
 */
#include "flow/scene_loading.h"

#include "platform/resources/scene_manager.h"
#include "platform/ui/rect_transform.h"

PLAT_REGISTER_COMPONENT(SceneLoading);

void SceneLoading::Awake() {
  // Measured before any progress is shown, because SetProgress changes the bar's width and needs
  // the full one.
  if (plat::RectTransform* fill = SliderImageRectTransform.get()) sliderImageRectTransformWidht = fill->rect().width();
}

void SceneLoading::Start() {
  loadRoutine_ = StartCoroutine(LoadScene());
  StartCoroutine(LoadSceneCheck());
}

void SceneLoading::SetProgress(float progress) {
  if (plat::RectTransform* fill = SliderImageRectTransform.get()) {
    plat::Vec2 offset = fill->offsetMax();
    // With a width of 200, progress 0.25 puts the right offset at -150 and progress 1 at 0.
    fill->SetOffsetMax({-(1 - progress) * sliderImageRectTransformWidht, offset.y});
  }
}

plat::Coroutine SceneLoading::LoadScene() {
  co_await plat::NextFrame{};
  load_ = plat::SceneManager::LoadSceneAsync(kGameScene);
  ++loadsStarted_;
  while (!load_->isDone()) {
    SetProgress(load_->progress());
    co_await plat::NextFrame{};
  }
}

// Checks once; a restarted load is not watched again.
plat::Coroutine SceneLoading::LoadSceneCheck() {
  co_await plat::WaitForSeconds(kRestartAfterSeconds);
  if (plat::SceneManager::activeSceneIndex() != 0) co_return;
  StopCoroutine(loadRoutine_);
  // The abandoned load must never switch scenes behind the new one's back.
  if (load_) load_->allowSceneActivation = false;
  load_.reset();
  loadRoutine_ = StartCoroutine(LoadScene());
}
