/*
 * Turns a vehicle's wheel slip, speed and contacts into sound. Start hooks the two collision
 * events of the vehicle, whose handlers play impacts at once or refresh a scrape's time stamp.
 * Each Update first gathers slip and wheel count per ground, then steers the ground loops and lets
 * scrapes die away from that stamp. Starting and stopping a ground loop is handed to a coroutine,
 * and while it runs the per-frame update leaves that source alone, so only one of them sets its
 * volume.
 */
#include "feedback/vehicle_sfx.h"

#include <cmath>

#include "feedback/m_haptic.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/math/scalar.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_types.h"
#include "vehicle/mask_extentions.h"
#include "vehicle/vehicle_controller.h"
#include "vehicle/wheel.h"

PLAT_REGISTER_COMPONENT(VehicleSFX);

// The upper end is excluded so adjoining ranges never both match: with [0, 10) and [10, 20), a hit
// at 10 takes the second.
bool ColissionEvent::Matches(int layer, float magnitude) const {
  return MaskExtentions::LayerInMask(CollisionMask, layer) && MinMagnitudeCollision <= magnitude &&
         magnitude < MaxMagnitudeCollision;
}

void ColissionEvent::Fields(plat::FieldVisitor& f) {
  f("AudioClip", AudioClip);
  f("CollisionMask", CollisionMask);
  f("MinMagnitudeCollision", MinMagnitudeCollision);
  // Left out (or null) in a template: no upper bound.
  f("MaxMagnitudeCollision", MaxMagnitudeCollision);
}

namespace {
// A silent source beside the reference: loops heard over the same distances as it.
plat::AudioSource* SourceBeside(const plat::AudioSource& ref, bool playOnAwake) {
  auto* source = ref.gameObject()->AddComponent<plat::AudioSource>();
  source->playOnAwake = playOnAwake;
  source->spatialBlend = ref.spatialBlend;
  source->loop = ref.loop;
  source->minDistance = ref.minDistance;
  source->maxDistance = ref.maxDistance;
  source->rolloffMode = ref.rolloffMode;
  source->volume = 0;
  return source;
}

int LayerOf(const plat::Collision& collision) {
  if (collision.gameObject) return collision.gameObject->layer();
  return collision.collider ? collision.collider->gameObject()->layer() : 0;
}
}  // namespace

void VehicleSFX::Start() {
  VehicleController* vehicle = gameObject()->GetComponentInParent<VehicleController>(true);
  if (!vehicle) {
    plat::Log::Error(gameObject()->name(), "VehicleSFX without VehicleController in parent");
    SetEnabled(false);
    return;
  }
  Vehicle = vehicle;
  // Both listeners capture this, so OnDestroy has to remove them by the stored ids before the
  // component is gone.
  collisionListener_ = vehicle->CollisionAction.Add(
      [this](VehicleController* v, const plat::Collision& c) { PlayCollisionSound(v, c); });
  stayListener_ = vehicle->CollisionStayAction.Add(
      [this](VehicleController* v, const plat::Collision& c) { PlayCollisionStayAction(v, c); });
  if (plat::AudioSource* wheels = WheelsEffectSourceRef.get()) {
    wheels->volume = 0;
  } else {
    plat::Log::Warning(gameObject()->name(), "VehicleSFX has no WheelsEffectSourceRef: the tyres are silent");
  }
  if (plat::AudioSource* friction = FrictionEffectSourceRef.get()) {
    friction->volume = 0;
    // The reference source itself serves its own clip, so PlayFrictionSound makes no second source
    // for it.
    if (friction->clip) FrictionSounds[friction->clip.get()] = {FrictionEffectSourceRef, plat::Time::time()};
    friction->Stop();
  }
}

float VehicleSFX::SpeedFactor() const {
  VehicleController* vehicle = Vehicle.get();
  // At 15 units per second this gives 0.5; from 30 up it stays at 1, and without a vehicle it is
  // 0.
  return vehicle ? plat::math::Clamp(vehicle->CurrentSpeed() / kFullVolumeSpeed, 0.0f, 1.0f) : 0.0f;
}

void VehicleSFX::Update() {
  if (!Vehicle) return;
  GatherWheels();
  const float s = SpeedFactor();
  UpdateGroundSounds(s);
  UpdateFrictionSounds(s);
}

WheelSoundData& VehicleSFX::SoundFor(const GroundConfigPtr& ground) {
  auto found = WheelSounds.find(ground.get());
  if (found != WheelSounds.end()) return found->second;
  // The map's nodes stay put when others are added, which matters because a running fade keeps a
  // pointer to its record.
  WheelSoundData& data = WheelSounds[ground.get()];
  data.Ground = ground;
  plat::AudioSource* ref = WheelsEffectSourceRef.get();
  if (!ref) return data;
  plat::AudioSource* source = SourceBeside(*ref, ref->playOnAwake);
  source->SetClip(ground->IdleAudioClip);
  // The copied playOnAwake may have started the source; it must be stopped for UpdateGroundSounds
  // to see it as not playing and fade it in.
  source->Stop();
  SourceFades[source] = {};
  data.Source = source;
  return data;
}

void VehicleSFX::GatherWheels() {
  for (const plat::Ref<Wheel>& ref : Vehicle->Wheels) {
    Wheel* wheel = ref.get();
    if (!wheel || wheel->IsDead() || !wheel->CurrentGroundConfig()) continue;
    WheelSoundData& data = SoundFor(wheel->CurrentGroundConfig());
    data.WheelsCount += 1;
    data.Slip = std::max(data.Slip, wheel->SlipNormalized());
  }
}

void VehicleSFX::UpdateGroundSounds(float s) {
  for (auto& [ground, data] : WheelSounds) {
    plat::AudioSource* source = data.Source.get();
    if (!source || FadeRunning(source)) continue;
    const plat::AudioClipPtr& wanted = data.Slip >= kSkidSlip ? ground->SlipAudioClip : ground->IdleAudioClip;
    if (wanted && wanted != source->clip) source->SetClip(wanted);
    if (s == 0 || data.WheelsCount == 0 || !wanted) {
      StartFade(data, 0, StopWheelsSoundSpeed);
    } else if (!source->isPlaying()) {
      StartFade(data, s, PlayWheelsSoundSpeed);
    } else {
      source->pitch = std::max(data.Slip, kSkidSlip);
      source->volume = s;
      // Cleared only after steady playback, so the next GatherWheels starts from nothing; when no
      // wheel touches this ground any more, the count stays 0 and the following update fades the
      // loop out.
      data.Slip = 0;
      data.WheelsCount = 0;
    }
  }
}

void VehicleSFX::UpdateFrictionSounds(float s) {
  // 0.8 up to a speed factor of 0.4, then rising to 1.4 at full speed.
  const float pitch = 0.4f + std::max(s, 0.4f);
  const float now = plat::Time::time();
  for (auto& [clip, data] : FrictionSounds) {
    plat::AudioSource* source = data.Source.get();
    if (!source || !source->isPlaying()) continue;
    const float elapsed = now - data.LastFrictionTime;
    if (elapsed > PlayFrictionTime) {
      source->pitch = 0;
      source->volume = 0;
      source->Stop();
    } else {
      source->pitch = pitch;
      // With a factor of 0.5 and 0.25 s gone of the default 0.5 s, the volume is 0.5 * 0.5 = 0.25.
      source->volume = s * (1 - elapsed / PlayFrictionTime);
    }
  }
}

bool VehicleSFX::FadeRunning(const plat::AudioSource* source) const {
  auto found = SourceFades.find(source);
  // A fade that ended at once, or stopped with its object, no longer holds the source.
  return found != SourceFades.end() && plat::Scheduler::Instance().IsRunning(found->second);
}

void VehicleSFX::StartFade(WheelSoundData& data, float targetVol, float speed) {
  plat::AudioSource* source = data.Source.get();
  if (!source) return;
  SourceFades[source] = StartCoroutine(FadePlayStopSource(&data, targetVol, speed));
}

// Moves the volume towards targetVol by speed per second, one step a frame: from 0 to 1 at speed 3
// takes about a third of a second. A target of 0 stops the source at the end; any other target
// starts it from silence first.
plat::Coroutine VehicleSFX::FadePlayStopSource(WheelSoundData* wheelData, float targetVol, float speed) {
  plat::AudioSource* source = wheelData->Source.get();
  if (!source) co_return;
  const plat::AudioSource* key = source;
  if (!plat::math::Approximately(targetVol, 0)) {
    source->volume = 0;
    source->Play();
  }
  while (true) {
    // Fetched again after each wait, since the source may have been destroyed in between; key
    // keeps only the address for the map.
    source = wheelData->Source.get();
    if (!source) co_return;
    if (plat::math::Approximately(source->volume, targetVol)) {
      if (plat::math::Approximately(targetVol, 0)) source->Stop();
      SourceFades[key] = {};
      co_return;
    }
    source->volume = plat::math::MoveTowards(source->volume, targetVol, plat::Time::deltaTime() * speed);
    source->pitch = std::max(wheelData->Slip, kSkidSlip);
    co_await plat::NextFrame{};
  }
}

void VehicleSFX::PlayCollisionSound(VehicleController*, const plat::Collision& collision) {
  VehicleController* vehicle = Vehicle.get();
  if (!vehicle || !vehicle->VehicleIsVisible()) return;
  const float now = plat::Time::time();
  // Hits closer together than MinTimeBetweenCollisions are dropped, whether they would bang or
  // scrape; contacts reported through PlayCollisionStayAction are not held back by this.
  if (now - LastCollisionTime < MinTimeBetweenCollisions) return;
  LastCollisionTime = now;

  const plat::Vec3 velocity = collision.relativeVelocity;
  const float magnitude = glm::length(velocity);
  const plat::Vec3 direction = magnitude > 0.00001f ? velocity / magnitude : plat::Vec3(0);
  if (collision.contactCount() == 0) return;
  const plat::ContactPoint& contact = collision.GetContact(0);
  // The cosine between motion and contact normal: below 0.2, about 78 degrees or more off the
  // normal, it counts as a scrape. A zero velocity gives 0 and lands here too.
  if (glm::dot(direction, contact.normal) < 0.2f) {
    // A glancing touch scrapes rather than bangs.
    PlayFrictionSound(collision, magnitude);
    return;
  }

  plat::AudioClipPtr clip = DefaultCollisionClip;
  float divider = DefaultMagnitudeDivider;
  const int layer = LayerOf(collision);
  // The first matching entry wins, so the order of CollisionEvents decides between overlapping
  // ranges.
  for (const ColissionEvent& e : CollisionEvents) {
    if (!e.Matches(layer, magnitude)) continue;
    clip = e.AudioClip;
    divider = std::isinf(e.MaxMagnitudeCollision) ? DefaultMagnitudeDivider : e.MaxMagnitudeCollision;
    break;
  }
  // A magnitude of 10 over the default divider of 20 gives 0.5. The divider is capped at 40, so an
  // entry ending at 60 reaches full volume from 40 on.
  const float volume = plat::math::Clamp(magnitude / plat::math::Clamp(divider, 0.0f, 40.0f), 0.0f, 1.0f);
  if (clip) plat::AudioSource::PlayClipAtPoint(clip, contact.point, volume);
  if (M_Haptic* haptic = M_Haptic::I()) haptic->CollisionHaptic(volume);
}

void VehicleSFX::PlayCollisionStayAction(VehicleController*, const plat::Collision& collision) {
  PlayFrictionSound(collision, glm::length(collision.relativeVelocity));
}

void VehicleSFX::PlayFrictionSound(const plat::Collision& collision, float magnitude) {
  VehicleController* vehicle = Vehicle.get();
  // Below this speed the stamp is not renewed, so a scrape already playing runs out within
  // PlayFrictionTime.
  if (!vehicle || vehicle->CurrentSpeed() < 1) return;
  plat::AudioClipPtr clip = DefaultFrictionClip;
  const int layer = LayerOf(collision);
  for (const ColissionEvent& e : FrictionEvents) {
    if (e.Matches(layer, magnitude)) {
      clip = e.AudioClip;
      break;
    }
  }
  CurrentFrictionClip = clip;
  if (!clip) return;
  auto found = FrictionSounds.find(clip.get());
  if (found == FrictionSounds.end()) {
    plat::AudioSource* ref = FrictionEffectSourceRef.get();
    if (!ref) return;
    plat::AudioSource* source = SourceBeside(*ref, false);
    source->SetClip(clip);
    found = FrictionSounds.emplace(clip.get(), FrictionSoundData{source, 0}).first;
  }
  plat::AudioSource* source = found->second.Source.get();
  if (!source) return;
  if (!source->isPlaying() && source->isActiveAndEnabled()) source->Play();
  // Each contact renews the stamp that UpdateFrictionSounds measures the fade from; a new or
  // resumed source would otherwise be stopped on the next update.
  found->second.LastFrictionTime = plat::Time::time();
}

void VehicleSFX::OnDestroy() {
  if (VehicleController* vehicle = Vehicle.get()) {
    vehicle->CollisionAction.Remove(collisionListener_);
    vehicle->CollisionStayAction.Remove(stayListener_);
  }
  for (auto& [ground, data] : WheelSounds) {
    if (plat::AudioSource* s = data.Source.get()) s->Stop();
  }
  for (auto& [clip, data] : FrictionSounds) {
    if (plat::AudioSource* s = data.Source.get()) s->Stop();
  }
}

void VehicleSFX::Fields(plat::FieldVisitor& f) {
  f("WheelsEffectSourceRef", WheelsEffectSourceRef);
  f("PlayWheelsSoundSpeed", PlayWheelsSoundSpeed);
  f("StopWheelsSoundSpeed", StopWheelsSoundSpeed);
  f("MinTimeBetweenCollisions", MinTimeBetweenCollisions);
  f("DefaultMagnitudeDivider", DefaultMagnitudeDivider);
  f("DefaultCollisionClip", DefaultCollisionClip);
  f("CollisionEvents", CollisionEvents);
  f("FrictionEffectSourceRef", FrictionEffectSourceRef);
  f("PlayFrictionTime", PlayFrictionTime);
  f("DefaultFrictionClip", DefaultFrictionClip);
  f("FrictionEvents", FrictionEvents);
}
