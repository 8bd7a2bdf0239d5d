#pragma once
// Sparks and flying bits where the car hits something hard: on a contact that arrives faster
// than MinSpeed, the "Sparks" and "Debris" effects under the car jump to the contact point and
// burst, more particles for a harder hit. A short pause between bursts keeps a scrape along a
// wall from turning into a fountain.
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/render/particle_system.h"

class HitSparks : public plat::Component {
  PLAT_COMPONENT(HitSparks)
 public:
  plat::Ref<plat::ParticleSystem> Sparks;
  plat::Ref<plat::ParticleSystem> Debris;
  float MinSpeed = 4.0f;         // m/s of closing speed at the contact
  float SparksPerSpeed = 1.5f;   // particles per m/s above MinSpeed
  float DebrisPerSpeed = 0.6f;
  int MaxBurst = 30;
  float Pause = 0.15f;           // seconds between two bursts

  void OnCollisionEnter(const plat::Collision& collision) override;
  void Fields(plat::FieldVisitor& f) override;

  // Particles of one burst for a contact closing at `speed`.
  static int BurstSize(float speed, float minSpeed, float perSpeed, int maxBurst);
  // Bursts made by every car since the process started (scripts wait for "car_hit").
  static int burstsMade() { return bursts_; }

 private:
  double lastBurst_ = -1e9;
  static inline int bursts_ = 0;
};
