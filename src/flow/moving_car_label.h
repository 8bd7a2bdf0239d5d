#pragma once
// Shows a label of the driving screen only while the player's car moves: "release to slow down"
// means nothing to a player whose car stands still. A little hysteresis keeps it from flickering
// as the car creeps to a halt.
#include "platform/core/component.h"
#include "platform/core/fields.h"

namespace plat {
class Text;
}

class MovingCarLabel : public plat::Component {
  PLAT_COMPONENT(MovingCarLabel)
 public:
  // The label shown and hidden; the Text on this object when not set.
  plat::Ref<plat::Text> Label;
  // Shown from this speed up (units per second), hidden again below HideSpeed.
  float ShowSpeed = 1.0f;
  float HideSpeed = 0.5f;

  // Whether the label shows at `speed`, given whether it showed before.
  bool ShowsAt(float speed, bool shown) const { return shown ? speed >= HideSpeed : speed > ShowSpeed; }

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void Fields(plat::FieldVisitor& f) override;

 private:
  static float CarSpeed();
  void Show(bool on);
};
