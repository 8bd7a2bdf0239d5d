#pragma once
// Start-up initialiser of the touch-gesture service: on creation it sets the service up when it
// is not yet (naming the set-up it chose for this platform in the log), and removes its own
// object. With makePersistent off, the service lasts only as long as the scene that set it up:
// the next scene's initialiser sets it up afresh.
#include <string>

#include "platform/core/component.h"
#include "platform/core/fields.h"

class TouchGesturesInitializer : public plat::Component {
  PLAT_COMPONENT(TouchGesturesInitializer)
 public:
  // Names of the two set-ups: desktop builds (mouse, space key, scripts) and phones (touches).
  std::string editorTemplate = "TouchGestures_Desktop";
  std::string deviceTemplate = "TouchGestures_Device";
  bool makePersistent = true;

  // The set-up this platform uses.
  const std::string& ChosenTemplate() const;

  void Awake() override;
  void Fields(plat::FieldVisitor& f) override;
};

// Kept in the scene when the service is not persistent; forgets the service when destroyed.
class TouchGesturesSceneScope : public plat::Component {
  PLAT_COMPONENT(TouchGesturesSceneScope)
 public:
  void OnDestroy() override;
};
