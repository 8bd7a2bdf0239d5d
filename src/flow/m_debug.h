#pragma once
// Debug aids of the game scene: the level-type input, the loaded level's name and the driving
// readouts. Level creation reads the level type from CurrentlevelTypeDebugText in debug mode.
#include "flow/manager.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"

namespace plat {
class Text;
}

class M_Debug : public plat::Component, public ManagerSlot<M_Debug> {
  PLAT_COMPONENT(M_Debug)
 public:
  bool IsDebug = false;
  plat::Ref<plat::GameObject> DebugInputField;
  plat::Ref<plat::GameObject> DebugInputFieldGO;
  plat::Ref<plat::Text> CurrentlevelTypeDebugText;
  plat::Ref<plat::Text> DebugLevelText;
  plat::Ref<plat::Text> DebugAccelerationText;
  plat::Ref<plat::Text> DebugHandBrakeText;

  // The level type typed into the debug field: 0 .. 9, or -1 when the text is anything else.
  int DebugLevelType() const;

  void Awake() override;
  void Fields(plat::FieldVisitor& f) override;
};
