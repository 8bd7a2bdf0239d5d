#pragma once
// A particle effect: particles born at the object (a cone around its forward), moving in a
// straight line under optional gravity, fading out, dying at the end of their lifetime.
// Simulated on the CPU in Update (scaled time); the renderer draws them as camera-facing quads.
//
// Play() starts emission (rate per second, and the loop/duration cycle); Stop() ends emission
// and lets living particles finish (Stop(true) also clears them); Emit(n) adds n particles at
// once whether or not the effect is playing.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/types.h"
#include "platform/render/bounds.h"
#include "platform/render/material.h"

namespace plat {

struct Particle {
  Vec3 position{0};  // world space, or local when the effect simulates in local space
  Vec3 velocity{0};
  float age = 0;
  float lifetime = 1;
  float size = 1;
  Color color;
};

class ParticleSystem : public Component {
  PLAT_COMPONENT(ParticleSystem)
 public:
  ParticleSystem();
  ~ParticleSystem() override;

  // Main settings.
  float duration = 5.0f;  // one cycle; a non-looping effect stops emitting after it
  bool loop = true;
  bool playOnAwake = true;
  float startLifetime = 5.0f;
  float startSpeed = 5.0f;
  float startSize = 1.0f;
  Color startColor = Color::White();
  // When not empty, each particle takes one of these instead of startColor (confetti).
  std::vector<Color> startColors;
  float speedVariation = 0;  // each particle's speed varies by up to this share either way
  float gravityModifier = 0;  // multiples of 9.81 downwards
  int maxParticles = 1000;
  bool worldSpace = true;  // false: particles move with the object
  // Emission and shape.
  float emissionRate = 10.0f;  // particles per second while playing
  float shapeAngle = 25.0f;    // cone half-angle around forward, degrees (0: a straight jet)
  float shapeRadius = 0.0f;    // spread of the birth points around the object
  // Over lifetime: the colour's alpha falls to endAlpha and the size scales to endSizeFactor.
  float endAlpha = 0.0f;
  float endSizeFactor = 1.0f;
  MaterialPtr material;  // optional texture and tint; null draws a soft round dot

  void Play();
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  void Emit(int count);
  // Advances the effect by dt seconds (Update calls it with the frame's scaled time).
  void Simulate(float dt);

  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_ && emissionRate > 0; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Current particle positions in world space, for the draw and the visibility test.
  Vec3 WorldPosition(const Particle& p) const;
  Bounds WorldBounds() const;

  void OnEnable() override;
  void Update() override;
  void Fields(FieldVisitor& f) override;

  static const std::vector<ParticleSystem*>& All();

 private:
  void EmitOne();
  float NextRandom();  // 0 .. 1
  std::vector<Particle> particles_;
  bool playing_ = false;
  float cycleTime_ = 0;
  float emitDebt_ = 0;  // fractional particles carried between frames
  std::uint64_t randomState_ = 0x9e3779b97f4a7c15ull;
};

}  // namespace plat
