/*
 * Sets up the touch-gesture service once from a short-lived object, which removes itself whether
 * or not it did the work. The optional scope object ties the service to the scene through its own
 * destruction.
 */
#include "drivers/touch_gestures_initializer.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/input/touch_gestures.h"

PLAT_REGISTER_COMPONENT(TouchGesturesInitializer);
PLAT_REGISTER_COMPONENT(TouchGesturesSceneScope);

namespace {
// Decided at compile time.
bool OnPhone() {
#if defined(__ANDROID__) || defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE
  return true;
#else
  return false;
#endif
}
}  // namespace

const std::string& TouchGesturesInitializer::ChosenTemplate() const {
  return OnPhone() ? deviceTemplate : editorTemplate;
}

void TouchGesturesInitializer::Awake() {
  // Only the initialiser that really sets the service up may create the scope object; a later one
  // leaves the existing lifetime alone.
  if (!plat::TouchGestures::initialized()) {
    plat::TouchGestures::Initialize();
    plat::Log::Info("Touch gestures set up from " + ChosenTemplate());
    if (!makePersistent) {
      if (plat::Scene* scene = gameObject()->scene()) {
        scene->CreateObject("TouchGestures")->AddComponent<TouchGesturesSceneScope>();
      }
    }
  }
  gameObject()->scene()->Destroy(gameObject());
}

void TouchGesturesInitializer::Fields(plat::FieldVisitor& f) {
  f("editorTemplate", editorTemplate);
  f("deviceTemplate", deviceTemplate);
  f("makePersistent", makePersistent);
}

// Clears the initialised state, so the next Awake passes its guard again.
void TouchGesturesSceneScope::OnDestroy() { plat::TouchGestures::ResetForTests(); }
