#pragma once
// A breakable piece such as a lamp: shows its shards and plays its clip when it dies.
#include "damage/damageable_object.h"
#include "platform/audio/audio_clip.h"

namespace plat {
class ParticleSystem;
}

class meshparticle : public DamageableObject {
  PLAT_COMPONENT(meshparticle)
 public:
  plat::Ref<plat::ParticleSystem> ShardsParticles;
  plat::AudioClipPtr DeathClip;

  void InitDamageObject() override;
  void Fields(plat::FieldVisitor& f) override;

 protected:
  void DoDeath() override;
};
