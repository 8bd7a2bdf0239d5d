#pragma once
// The sound of a vehicle: one rolling sound per kind of ground under its wheels, fading in and
// out with speed and turning into a skid while the tyres slip; a scrape while the body slides
// along something; and a positional impact sound, as loud as the hit is hard, whose loudness is
// also felt as a vibration. CarSFX adds the engine.
//
// The component lives on a child of the vehicle and finds the VehicleController among its
// parents on the first frame. Ground and scrape sources are made lazily beside the two
// reference sources of the template, one per ground and one per scrape clip.
#include <limits>
#include <map>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/event.h"
#include "platform/core/fields.h"
#include "vehicle/ground_config.h"

namespace plat {
class AudioSource;
struct Collision;
}  // namespace plat
class VehicleController;

// One impact or scrape sound entry: it matches a contact whose other object's layer is in the
// mask, at a speed in [Min, Max). No Max (infinity) means no upper bound.
struct ColissionEvent {
  plat::AudioClipPtr AudioClip;
  int CollisionMask = 0;
  float MinMagnitudeCollision = 0;
  float MaxMagnitudeCollision = std::numeric_limits<float>::infinity();

  bool Matches(int layer, float magnitude) const;
  void Fields(plat::FieldVisitor& f);
};

namespace plat {
template <>
struct FieldCodec<ColissionEvent> : RecordFields<ColissionEvent> {};
}  // namespace plat

struct WheelSoundData {
  plat::Ref<plat::AudioSource> Source;
  GroundConfigPtr Ground;  // keeps the record alive while its sound exists
  float Slip = 0;          // the largest slip gathered since the last steady update
  int WheelsCount = 0;     // wheels on this ground gathered since then
};

struct FrictionSoundData {
  plat::Ref<plat::AudioSource> Source;
  float LastFrictionTime = 0;
};

class VehicleSFX : public plat::Component {
  PLAT_COMPONENT(VehicleSFX)
 public:
  // Slip at which a ground's skid clip takes over from its rolling clip.
  static constexpr float kSkidSlip = 0.4f;
  // Speed (units per second) at which the ground sounds reach full volume.
  static constexpr float kFullVolumeSpeed = 30;

  plat::Ref<plat::AudioSource> WheelsEffectSourceRef;
  float PlayWheelsSoundSpeed = 3;
  float StopWheelsSoundSpeed = 3;
  float MinTimeBetweenCollisions = 0.1f;
  float DefaultMagnitudeDivider = 20;
  plat::AudioClipPtr DefaultCollisionClip;
  std::vector<ColissionEvent> CollisionEvents;
  plat::Ref<plat::AudioSource> FrictionEffectSourceRef;
  float PlayFrictionTime = 0.5f;
  plat::AudioClipPtr DefaultFrictionClip;
  std::vector<ColissionEvent> FrictionEvents;

  // Runtime state, keyed by identity; the sources never go away while the car lives.
  std::map<const GroundConfig*, WheelSoundData> WheelSounds;
  std::map<const plat::AudioClip*, FrictionSoundData> FrictionSounds;
  std::map<const plat::AudioSource*, plat::CoroutineHandle> SourceFades;
  plat::Ref<VehicleController> Vehicle;
  plat::AudioClipPtr CurrentFrictionClip;
  float LastCollisionTime = 0;

  void PlayCollisionSound(VehicleController* vehicle, const plat::Collision& collision);
  void PlayCollisionStayAction(VehicleController* vehicle, const plat::Collision& collision);

  // Set-up on the first frame and the per-frame update; CarSFX calls these first.
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Fields(plat::FieldVisitor& f) override;

 private:
  void GatherWheels();
  void UpdateGroundSounds(float speedFactor);
  void UpdateFrictionSounds(float speedFactor);
  WheelSoundData& SoundFor(const GroundConfigPtr& ground);
  void PlayFrictionSound(const plat::Collision& collision, float magnitude);
  plat::Coroutine FadePlayStopSource(WheelSoundData* wheelData, float targetVol, float speed);
  void StartFade(WheelSoundData& data, float targetVol, float speed);
  bool FadeRunning(const plat::AudioSource* source) const;
  float SpeedFactor() const;

  plat::ListenerId collisionListener_ = 0;
  plat::ListenerId stayListener_ = 0;
};
