#pragma once
// Put on a world object that hangs in front of the camera (a child of the camera's object) to
// stand behind an interface rectangle: each frame it moves, at its own distance from the
// camera, to where the rectangle's centre is on the screen. The pile of picked-up coins stays
// beside its count this way on every screen shape, where a fixed offset from the camera drifts
// away from interface anchored to the screen's edges.
#include "platform/core/component.h"
#include "platform/core/fields.h"

namespace plat {

class RectTransform;

class WorldBehindInterface : public Component {
  PLAT_COMPONENT(WorldBehindInterface)
 public:
  Ref<RectTransform> target;

  void LateUpdate() override;
  void Fields(FieldVisitor& f) override { f("target", target); }
};

}  // namespace plat
