#pragma once
// The weights by which the next level's car is drawn among the cars the collection has opened:
// one row of weights per stage of the collection, one weight per car type.
#include <vector>

#include "flow/manager.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"

struct WheelArray {
  std::vector<int> Wheel;
  void Fields(plat::FieldVisitor& f) { f("Wheel", Wheel); }
};
template <>
struct plat::FieldCodec<WheelArray> : plat::RecordFields<WheelArray> {};

class M_CarPercent : public plat::Component, public ManagerSlot<M_CarPercent> {
  PLAT_COMPONENT(M_CarPercent)
 public:
  std::vector<WheelArray> WheelNumber;

  // A car number drawn by weight from stage `_wheelNumber`; 0 for a stage that does not exist
  // or whose weights sum to 0 (logged).
  int GetCarTypeNumber(int _wheelNumber);

  void Awake() override;
  void Fields(plat::FieldVisitor& f) override;
};
