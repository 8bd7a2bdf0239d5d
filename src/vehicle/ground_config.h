#pragma once
// How a surface feels to a wheel: its grip (WheelStiffness) and what it sounds and looks like.
// Records are shared: entities hand out the same record for every position, and a wheel notices
// a change of surface by the record's identity.
#include <memory>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/core/fields.h"
#include "vehicle/record_fields.h"

namespace plat {
class ParticleSystem;
}

struct GroundConfig {
  std::string Caption;
  plat::AudioClipPtr IdleAudioClip;
  plat::AudioClipPtr SlipAudioClip;
  plat::Ref<plat::ParticleSystem> IdleParticles;
  plat::Ref<plat::ParticleSystem> SlipParticles;
  bool TemperatureDependent = false;
  bool SpeedDependent = false;
  float WheelStiffness = 1;

  void Fields(plat::FieldVisitor& f);
};

using GroundConfigPtr = std::shared_ptr<GroundConfig>;

namespace plat {
// In templates a record is a nested object; null or absent means no record. A clone gets its
// own copy (with references mapped into the cloned tree).
template <>
struct FieldCodec<GroundConfigPtr> {
  static void Load(GroundConfigPtr& v, const Json& j, FieldContext& c);
  static Json Save(const GroundConfigPtr& v, FieldContext& c);
  static void Copy(GroundConfigPtr& d, const GroundConfigPtr& s, FieldContext& c);
};
}  // namespace plat
