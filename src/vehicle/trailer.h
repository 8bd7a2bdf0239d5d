#pragma once
// The trailer's side of a coupling: a hinge from the trailer's body to the car's body at the
// car's TrailerConnectorPosition. The trailer's own wheels are ordinary Wheel components.
#include "platform/core/component.h"

class CarController;
namespace plat {
class HingeJoint;
}

class Trailer : public plat::Component {
  PLAT_COMPONENT(Trailer)
 public:
  void Connect(CarController* car);
  void Disconnect();
  CarController* ConnectedCar() const;
  void Fields(plat::FieldVisitor& f) override;

 private:
  plat::Ref<CarController> car_;
  plat::Ref<plat::HingeJoint> joint_;
};
