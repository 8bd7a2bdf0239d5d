#pragma once
// The vibration switch and the vibrations other parts of the game ask for by meaning. The
// manager of the scene object "M_Haptic".
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/fields.h"

class M_Haptic : public plat::Component {
  PLAT_COMPONENT(M_Haptic)
 public:
  static constexpr const char* kObjectName = "M_Haptic";

  // The vibration toggle button, may be empty: child 0 is its "on" look, child 1 its "off" look.
  plat::Ref<plat::GameObject> HapticButtonTransform;

  static plat::Ref<M_Haptic> II;
  // The cached instance, found by the scene object's name when empty or destroyed; null when
  // the scene has no such object.
  static M_Haptic* I();

  // Read from and written to the store on every access.
  static bool IsActive();
  static void SetIsActive(bool on);

  void HapticToogle();
  void ButtonClick();
  void ImpactFeedbackLight();
  void ImpactFeedbackHeavy();
  void NotificationError();
  // The vibration for a collision whose sound played at `volume` (0..1); none for NaN.
  void CollisionHaptic(float volume);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Fields(plat::FieldVisitor& f) override;

 private:
  plat::ListenerId clickListener_ = 0;
  void UIRefresh();
};
