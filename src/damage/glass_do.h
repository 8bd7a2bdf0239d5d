#pragma once
// A glass pane: on death its glass slot takes the broken material (or the renderer is switched
// off when there is none), the shards fly and the clip plays.
#include "damage/damageable_object.h"
#include "platform/audio/audio_clip.h"
#include "platform/render/material.h"

namespace plat {
class ParticleSystem;
class Renderer;
}  // namespace plat

class GlassDO : public DamageableObject {
  PLAT_COMPONENT(GlassDO)
 public:
  plat::MaterialPtr BrokenGlassMaterial;
  plat::Ref<plat::ParticleSystem> ShardsParticles;
  int GlassMaterialIndex = 0;
  plat::AudioClipPtr DeathClip;
  plat::Ref<plat::Renderer> Renderer;
  std::vector<plat::MaterialPtr> Materials;
  plat::MaterialPtr DefaultGlassMaterial;

  void InitDamageObject() override;
  void Fields(plat::FieldVisitor& f) override;

 protected:
  void DoDeath() override;
};
