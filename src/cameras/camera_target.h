#pragma once
// A framing request placed on the road: an invisible marker with a trigger volume (tag
// "CameraTarget") that tells the scene camera how to frame the car from here on: viewing
// direction, paddings, field of view and how long the change takes. Its yaw is written relative
// to the road piece that holds it and made absolute on the first frame.
#include "platform/core/component.h"
#include "platform/core/fields.h"

class Road;

class CameraTarget : public plat::Component {
  PLAT_COMPONENT(CameraTarget)
 public:
  static constexpr const char* kTag = "CameraTarget";

  float Pitch = 0;
  float Yaw = 0;
  float PaddingLeft = 0;
  float PaddingRight = 0;
  float PaddingUp = 0;
  float PaddingDown = 0;
  float fieldOfVieww = 60;
  float AnimationTime = 0.5f;
  float Roll = 0;
  bool IsYawAnimation = false;
  float YawAnimationSpeed = 3;

  Road* ParentRoad() const { return parentRoad.get(); }
  // Whether the road piece's yaw has been added to Yaw yet.
  bool RoadYawApplied() const { return roadYawApplied_; }
  // Sets a yaw given relative to the road piece: made absolute at once when the piece's yaw
  // was already added, else on the first frame like the template's own yaw.
  void SetRoadRelativeYaw(float yaw);
  // Adds the road piece's yaw now if the first frame has not yet (the director frames a new
  // level before its targets have had a frame).
  void MakeYawAbsolute() {
    if (!roadYawApplied_) ApplyRoadYaw();
  }

  void Awake() override;
  void Start() override;
  void Fields(plat::FieldVisitor& f) override;

 private:
  void ApplyRoadYaw();
  plat::Ref<Road> parentRoad;
  bool roadYawApplied_ = false;
};
