/*
 * Each effect keeps its live particles in one vector, which Simulate advances every Update. A step
 * first ages and moves the living particles, then turns elapsed time into a whole number of births
 * and passes it to Emit, which caps the number and calls EmitOne for each. Play and Stop only
 * switch the time-driven births, so motion and direct Emit calls work in either state.
 * Construction and destruction keep the shared instance list behind All() in step.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/fields.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/instance_list.h"

namespace plat {

PLAT_REGISTER_COMPONENT(ParticleSystem);

ParticleSystem::ParticleSystem() {
  // Each effect its own sequence (in creation order, so runs repeat).
  static std::uint64_t made = 0;
  randomState_ += 0x632be59bd9b4e019ull * ++made;
  InstanceList<ParticleSystem>::Add(this);
}
ParticleSystem::~ParticleSystem() { InstanceList<ParticleSystem>::Remove(this); }

const std::vector<ParticleSystem*>& ParticleSystem::All() { return InstanceList<ParticleSystem>::All(); }

void ParticleSystem::Play() {
  // Calling Play on a running effect keeps its cycle and fractional debt; only a stopped one
  // starts afresh.
  if (!playing_) {
    cycleTime_ = 0;
    emitDebt_ = 0;
  }
  playing_ = true;
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  emitDebt_ = 0;
  if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
  if (count <= 0) return;
  // If maxParticles was lowered below the living count, room is negative and the loop in Emit runs
  // zero times; the surplus dies of age.
  const int room = std::max(0, maxParticles) - particleCount();
  count = std::min(count, room);
  if (particles_.capacity() < size_t(std::max(0, maxParticles)))
    particles_.reserve(size_t(std::max(0, maxParticles)));
  for (int i = 0; i < count; ++i) EmitOne();
}

float ParticleSystem::NextRandom() {
  // Effects draw from their own stream: how many particles a puff or a burst makes never moves
  // the game's random source, which drives the driver's wander and other gameplay choices.
  randomState_ = randomState_ * 6364136223846793005ull + 1442695040888963407ull;
  // The top 24 bits fit a float exactly, so the result reaches 0 but stays below 1.
  return float(std::uint32_t(randomState_ >> 40)) / float(1u << 24);
}

void ParticleSystem::EmitOne() {
  // A direction inside the cone around local forward.
  const float angle = glm::radians(std::clamp(shapeAngle, 0.0f, 180.0f));
  const float cosMax = std::cos(angle);
  // Drawing the cosine evenly spreads directions evenly over the cone's solid angle; drawing the
  // angle itself would crowd them around the axis. At 25 degrees cosTheta runs from 1 down to
  // about 0.906.
  const float cosTheta = 1.0f - NextRandom() * (1.0f - cosMax);
  const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  const float phi = NextRandom() * 6.2831853f;
  const Vec3 localDir(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
  Vec3 localOffset(0);
  if (shapeRadius > 0) {
    // The square root keeps births even over the disc's area: a draw of 0.25 lands at half the
    // radius, which encloses a quarter of the area.
    const float r = std::sqrt(NextRandom()) * shapeRadius, a = NextRandom() * 6.2831853f;
    const Vec2 disc(r * std::cos(a), r * std::sin(a));
    localOffset = Vec3(disc.x, disc.y, 0);
  }
  Particle p;
  p.lifetime = std::max(startLifetime, 1e-3f);
  p.size = startSize;
  p.color = startColor;
  if (!startColors.empty())
    p.color = startColors[std::min(startColors.size() - 1, size_t(NextRandom() * float(startColors.size())))];
  float speed = startSpeed;
  if (speedVariation > 0) speed *= 1.0f + speedVariation * (2.0f * NextRandom() - 1.0f);
  if (worldSpace) {
    const Transform& t = transform();
    p.position = t.TransformPoint(localOffset);
    p.velocity = t.rotation() * localDir * speed;
  } else {
    p.position = localOffset;
    p.velocity = localDir * speed;
  }
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  // Age and move; dead particles are swapped out (order does not matter for additive dots).
  const Vec3 gravity(0, -9.81f * gravityModifier, 0);
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The index stays put, because the particle swapped in from the end has not had its step
      // yet.
      particles_[i] = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    ++i;
  }
  if (!playing_) return;
  cycleTime_ += dt;
  if (!loop && cycleTime_ >= duration) {
    // Emit for the part of the step that was still inside the cycle, then stop.
    const float inside = std::max(0.0f, dt - (cycleTime_ - duration));
    // With duration 5, a 0.3 s step from 4.9 to 5.2 leaves 0.1 s inside, which at 10 per second
    // adds one particle.
    emitDebt_ += emissionRate * inside;
    playing_ = false;
  } else {
    emitDebt_ += emissionRate * dt;
  }
  // A hair of slack so 10/s over 0.5 s is 5 particles despite float rounding.
  const int whole = static_cast<int>(emitDebt_ + 1e-4f);
  // The whole count is paid off even when Emit's cap drops some births, so a full effect builds no
  // backlog.
  emitDebt_ -= float(whole);
  Emit(whole);
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
  return worldSpace ? p.position : transform().TransformPoint(p.position);
}

Bounds ParticleSystem::WorldBounds() const {
  if (particles_.empty()) return Bounds(transform().position(), Vec3(0));
  Vec3 mn(WorldPosition(particles_[0])), mx(mn);
  float biggest = 0;
  for (const Particle& p : particles_) {
    const Vec3 w = WorldPosition(p);
    mn = glm::min(mn, w);
    mx = glm::max(mx, w);
    biggest = std::max(biggest, p.size * std::max(1.0f, endSizeFactor));
  }
  Bounds b = Bounds::FromMinMax(mn, mx);
  // Positions are quad centres, so the box grows by the largest size a particle reaches in its
  // lifetime.
  b.Expand(biggest);
  return b;
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Fields(FieldVisitor& f) {
  f("duration", duration);
  f("loop", loop);
  f("playOnAwake", playOnAwake);
  f("startLifetime", startLifetime);
  f("startSpeed", startSpeed);
  f("startSize", startSize);
  f("startColor", startColor);
  f("gravityModifier", gravityModifier);
  f("maxParticles", maxParticles);
  f("worldSpace", worldSpace);
  f("emissionRate", emissionRate);
  f("shapeAngle", shapeAngle);
  f("shapeRadius", shapeRadius);
  f("endAlpha", endAlpha);
  f("endSizeFactor", endSizeFactor);
  f("material", material);
  f("startColors", startColors);
  f("speedVariation", speedVariation);
}

}  // namespace plat
