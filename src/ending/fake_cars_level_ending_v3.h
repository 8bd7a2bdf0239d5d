#pragma once
// Stand-by cars for an alternative ending: two side groups that slide in beside the car and a
// group on the road. Opened by the scene's controls or animations only.
#include "platform/core/component.h"
#include "platform/core/fields.h"

class FakeCarsLevelEndingV3 : public plat::Component {
  PLAT_COMPONENT(FakeCarsLevelEndingV3)
 public:
  static constexpr float kSlideSeconds = 0.5f;
  static inline plat::Ref<FakeCarsLevelEndingV3> I;

  plat::Ref<plat::GameObject> RightCont;
  plat::Ref<plat::GameObject> LeftCont;
  plat::Ref<plat::GameObject> RoadCont;

  void Open();
  void Awake() override { I = this; }
  void Fields(plat::FieldVisitor& f) override;
};
