/*
 * Prepares a pane by remembering its starting health, hiding its shards and finding its renderer;
 * on death it changes what is drawn, starts the shards and plays the clip at the pane's position.
 * DoDeath depends on the renderer found by InitDamageObject and skips the material step when there
 * is none.
 */
#include "damage/glass_do.h"

#include "platform/audio/audio_source.h"
#include "platform/core/transform.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"

PLAT_REGISTER_COMPONENT(GlassDO);

void GlassDO::InitDamageObject() {
  // A second run would store the current, perhaps reduced, health as InitHealth_ and hide shards
  // already flying.
  if (IsInited_) return;
  IsInited_ = true;
  InitHealth_ = Health;
  if (ShardsParticles) ShardsParticles->gameObject()->SetActive(false);
  Renderer = plat::Ref<plat::Renderer>(GetComponent<plat::Renderer>());
}

void GlassDO::DoDeath() {
  if (plat::Renderer* renderer = Renderer.get()) {
    if (BrokenGlassMaterial) {
      if (GlassMaterialIndex >= 0) {
        if (Materials.size() <= size_t(GlassMaterialIndex)) {
          // The template may leave the list empty: start from what the renderer draws.
          if (Materials.empty()) Materials = renderer->sharedMaterials();
          // With index 2 and one material the list grows to three entries, so the write below
          // stays in range.
          if (Materials.size() <= size_t(GlassMaterialIndex)) Materials.resize(size_t(GlassMaterialIndex) + 1);
        }
        Materials[size_t(GlassMaterialIndex)] = BrokenGlassMaterial;
      }
      renderer->SetMaterials(Materials);
    } else {
      renderer->SetEnabled(false);
    }
  }
  if (plat::ParticleSystem* shards = ShardsParticles.get()) {
    shards->gameObject()->SetActive(true);
    shards->Play();
  }
  if (DeathClip) plat::AudioSource::PlayClipAtPoint(DeathClip, transform().position());
}

void GlassDO::Fields(plat::FieldVisitor& f) {
  DamageableObject::Fields(f);
  f("BrokenGlassMaterial", BrokenGlassMaterial);
  f("ShardsParticles", ShardsParticles);
  f("GlassMaterialIndex", GlassMaterialIndex);
  f("DeathClip", DeathClip);
  f("Materials", Materials);
  f("DefaultGlassMaterial", DefaultGlassMaterial);
}
