/*
 * Hides a piece's shards at the start and, after the base class has handled the death, switches
 * them on and plays the clip where the piece stands.
 */
#include "damage/meshparticle.h"

#include "platform/audio/audio_source.h"
#include "platform/core/transform.h"
#include "platform/render/particle_system.h"

PLAT_REGISTER_COMPONENT(meshparticle);

void meshparticle::InitDamageObject() {
  if (IsInited_) return;
  DamageableObject::InitDamageObject();
  if (ShardsParticles) ShardsParticles->gameObject()->SetActive(false);
}

void meshparticle::DoDeath() {
  DamageableObject::DoDeath();
  if (plat::ParticleSystem* shards = ShardsParticles.get()) {
    // The shards' object was switched off in InitDamageObject, so it is activated before Play.
    shards->gameObject()->SetActive(true);
    shards->Play();
  }
  if (DeathClip) plat::AudioSource::PlayClipAtPoint(DeathClip, transform().position());
}

void meshparticle::Fields(plat::FieldVisitor& f) {
  DamageableObject::Fields(f);
  f("ShardsParticles", ShardsParticles);
  f("DeathClip", DeathClip);
}
