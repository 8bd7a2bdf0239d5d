/*
 * Turns a hard collision into particle bursts at the contact point. OnCollisionEnter filters by
 * speed and by the time since the last burst, moves both effects to the first contact and asks
 * BurstSize how much each emits. The burst counter is shared by all instances and feeds the
 * "car_hit" condition.
 */
#include "feedback/hit_sparks.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/rotation.h"
#include "platform/physics/physics_types.h"
#include "platform/services/automation.h"

PLAT_REGISTER_COMPONENT(HitSparks);

namespace {
// "car_hit": a car has hit something hard enough to throw sparks (the crash screenshot waits for it).
const bool kRegistered = [] {
  plat::Automation::SetCondition("car_hit", [](std::string_view) { return HitSparks::burstsMade() > 0; });
  return true;
}();
}  // namespace

int HitSparks::BurstSize(float speed, float minSpeed, float perSpeed, int maxBurst) {
  if (!(speed > minSpeed)) return 0;
  // At 10 m/s with the defaults, sparks get 6 * 1.5 = 9 and debris 3.6, rounded up to 4. Any speed
  // above the minimum gives at least one particle, even if maxBurst is 0.
  return std::clamp(int(std::ceil((speed - minSpeed) * perSpeed)), 1, std::max(1, maxBurst));
}

void HitSparks::OnCollisionEnter(const plat::Collision& collision) {
  if (collision.contactCount() == 0) return;
  const float speed = glm::length(collision.relativeVelocity);
  const double now = plat::Time::timeAsDouble();
  // Hits that are too slow do not restart the pause.
  if (now - lastBurst_ < Pause || speed <= MinSpeed) return;
  lastBurst_ = now;
  ++bursts_;
  const plat::ContactPoint& contact = collision.GetContact(0);
  // Out of the surface that was hit, towards the car.
  const plat::Vec3 out = glm::length(contact.normal) > 1e-4f ? glm::normalize(contact.normal) : plat::Vec3(0, 1, 0);
  for (auto [effect, perSpeed] : {std::pair{Sparks.get(), SparksPerSpeed}, std::pair{Debris.get(), DebrisPerSpeed}}) {
    if (!effect) continue;
    plat::Transform& t = effect->transform();
    t.SetPosition(contact.point + out * 0.05f);
    // The up hint must not be parallel to the viewing direction, so a nearly vertical normal, as
    // on flat ground, takes the z axis instead.
    t.SetRotation(plat::math::LookRotation(out, std::abs(out.y) > 0.9f ? plat::Vec3(0, 0, 1) : plat::Vec3(0, 1, 0)));
    effect->Emit(BurstSize(speed, MinSpeed, perSpeed, MaxBurst));
  }
}

void HitSparks::Fields(plat::FieldVisitor& f) {
  f("Sparks", Sparks);
  f("Debris", Debris);
  f("MinSpeed", MinSpeed);
  f("SparksPerSpeed", SparksPerSpeed);
  f("DebrisPerSpeed", DebrisPerSpeed);
  f("MaxBurst", MaxBurst);
  f("Pause", Pause);
}
