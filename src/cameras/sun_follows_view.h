#pragma once
// Keeps the sun where the art direction puts it relative to the player's view: high, behind the
// camera and a little to one side, so the car's sides that face the camera are lit and its
// shadow falls ahead on the road. The sun's height stays fixed; its compass heading follows the
// camera's heading, eased so the shadows sweep slowly instead of crawling, and snapped when the
// camera cuts (a new level framed at once).
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/math/types.h"

class SunFollowsView : public plat::Component {
  PLAT_COMPONENT(SunFollowsView)
 public:
  // The view followed; the scene's main camera when unset.
  plat::Ref<plat::GameObject> View;
  float Elevation = 48;       // degrees above the horizon
  float SideAngle = -38;      // degrees of the sun's heading off the camera's
  float SmoothTime = 1.2f;    // seconds to settle after the view turns
  float CutAngle = 60;        // a heading jump this large in one frame is a cut: snap

  // The compass heading (degrees) a camera with this rotation looks along: its forward on the
  // ground, or its up when it looks straight down.
  static float ViewHeading(const plat::Quat& cameraRotation);

  // The sun's heading now (degrees), as last placed.
  float Heading() const { return heading_; }

  void Start() override;
  void LateUpdate() override;
  void Fields(plat::FieldVisitor& f) override;

 private:
  plat::GameObject* ViewObject() const;
  void Place();
  float heading_ = 0;
  float viewHeading_ = 0;
  float velocity_ = 0;
  bool placed_ = false;
};
