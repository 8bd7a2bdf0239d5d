/*
 * Moves surface records between JSON, shared pointers and clones, with null standing for "no
 * record" in each direction. Load and Copy fill a new record and then swap the pointer, so other
 * holders of the old record keep it unchanged.
 */
#include "vehicle/ground_config.h"

#include "platform/render/particle_system.h"

void GroundConfig::Fields(plat::FieldVisitor& f) {
  f("Caption", Caption);
  f("IdleAudioClip", IdleAudioClip);
  f("SlipAudioClip", SlipAudioClip);
  f("IdleParticles", IdleParticles);
  f("SlipParticles", SlipParticles);
  f("TemperatureDependent", TemperatureDependent);
  f("SpeedDependent", SpeedDependent);
  f("WheelStiffness", WheelStiffness);
}

namespace plat {

void FieldCodec<GroundConfigPtr>::Load(GroundConfigPtr& v, const Json& j, FieldContext& c) {
  if (j.is_null()) {
    v.reset();
    return;
  }
  // Null clears the record, but a value of another wrong type, such as a number, leaves the
  // current one in place.
  if (!j.is_object()) return;
  auto record = std::make_shared<GroundConfig>();
  RecordFields<GroundConfig>::Load(*record, j, c);
  v = std::move(record);
}

Json FieldCodec<GroundConfigPtr>::Save(const GroundConfigPtr& v, FieldContext& c) {
  if (!v) return nullptr;
  return RecordFields<GroundConfig>::Save(*v, c);
}

void FieldCodec<GroundConfigPtr>::Copy(GroundConfigPtr& d, const GroundConfigPtr& s, FieldContext& c) {
  if (!s) {
    d.reset();
    return;
  }
  auto record = std::make_shared<GroundConfig>();
  RecordFields<GroundConfig>::Copy(*record, *s, c);
  d = std::move(record);
}

}  // namespace plat
