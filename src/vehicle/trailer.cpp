/*
 * Couples a trailer to a car with a hinge joint created on the trailer's own object. Connect()
 * first undoes the previous coupling, so one trailer holds at most one hinge of its own making.
 * Disconnect() may be called at any time, coupled or not.
 */
#include "vehicle/trailer.h"

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/rigidbody.h"
#include "vehicle/car_controller.h"

PLAT_REGISTER_COMPONENT(Trailer);

void Trailer::Connect(CarController* car) {
  Disconnect();
  if (!car) return;
  car_ = plat::Ref<CarController>(car);
  plat::Rigidbody* carBody = car->RB();
  if (!carBody || !GetComponent<plat::Rigidbody>()) {
    plat::Log::Warning(name(), "Trailer coupling without physics bodies");
    return;
  }
  auto* joint = gameObject()->AddComponent<plat::HingeJoint>();
  joint->connectedBody = plat::Ref<plat::Rigidbody>(carBody);
  // A vertical hinge at the car's coupling point lets the trailer swing behind it.
  plat::GameObject* coupling = car->TrailerConnectorPosition.get();
  const plat::Vec3 point = coupling ? coupling->transform().position() : car->transform().position();
  // The anchor is given in the trailer's local space, so the world-space coupling point is
  // converted with the trailer's pose at the moment of connecting.
  joint->anchor = transform().InverseTransformPoint(point);
  joint->axis = plat::Vec3(0, 1, 0);
  joint_ = plat::Ref<plat::HingeJoint>(joint);
}

void Trailer::Disconnect() {
  if (plat::HingeJoint* joint = joint_.get()) {
    if (plat::Scene* scene = gameObject()->scene()) scene->Destroy(joint);
  }
  joint_.reset();
  car_.reset();
}

CarController* Trailer::ConnectedCar() const { return car_.get(); }

void Trailer::Fields(plat::FieldVisitor& f) {}
