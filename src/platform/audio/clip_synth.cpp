#include "platform/audio/clip_synth.h"

#include <algorithm>
#include <cmath>

namespace plat::synth {
namespace {
constexpr float kTwoPi = 6.28318530718f;
constexpr float kDt = 1.0f / float(kSampleRate);

size_t Samples(float seconds) { return size_t(seconds * float(kSampleRate)); }

// One-pole filters: cheap, stable, and enough to colour noise.
class LowPass {
 public:
  explicit LowPass(float cutoffHz) { SetCutoff(cutoffHz); }
  void SetCutoff(float hz) { a_ = 1.0f - std::exp(-kTwoPi * hz * kDt); }
  float operator()(float x) { return y_ += a_ * (x - y_); }

 private:
  float a_ = 0, y_ = 0;
};

class HighPass {
 public:
  explicit HighPass(float cutoffHz) : low_(cutoffHz) {}
  float operator()(float x) { return x - low_(x); }

 private:
  LowPass low_;
};

// Two-pole resonant band-pass (constant peak gain).
class BandPass {
 public:
  BandPass(float centreHz, float q) { Set(centreHz, q); }
  void Set(float centreHz, float q) {
    const float w = kTwoPi * centreHz * kDt;
    const float alpha = std::sin(w) / (2.0f * q);
    const float a0 = 1.0f + alpha;
    b0_ = alpha / a0;
    b2_ = -alpha / a0;
    a1_ = -2.0f * std::cos(w) / a0;
    a2_ = (1.0f - alpha) / a0;
  }
  float operator()(float x) {
    const float y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  float b0_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

float Decay(float t, float timeConstant) { return std::exp(-t / timeConstant); }
float Attack(float t, float seconds) { return t >= seconds ? 1.0f : t / seconds; }

std::vector<float> Finish(std::vector<float> s, bool loop, float peak = 0.9f) {
  if (loop) s = MakeLoop(s, Samples(0.1f));
  Normalise(s, peak);
  return s;
}

// --- Engine and tyres (loops) ------------------------------------------------------------

// A four-stroke idle: a 50 Hz firing pulse with its harmonics, a little combustion noise and a
// slow wobble; played at a pitch that follows the revolutions.
std::vector<float> EngineLoop() {
  Noise noise(0xE1);
  LowPass rumble(300.0f);
  std::vector<float> s(Samples(1.1f));
  const float f0 = 50.0f;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) * kDt;
    float v = 0;
    for (int k = 1; k <= 8; ++k) v += std::sin(kTwoPi * f0 * float(k) * t + 0.7f * float(k)) / float(k);
    const float pulse = 0.6f + 0.4f * std::sin(kTwoPi * f0 * 0.5f * t);
    v = v * pulse + 0.8f * rumble(noise.Next());
    s[i] = v * (0.9f + 0.1f * std::sin(kTwoPi * 3.0f * t));
  }
  return Finish(std::move(s), true);
}

struct GroundVoice {
  uint32_t seed;
  float lowCut;     // rumble band
  float highCut;
  float grit;       // share of random pebble clicks
  float flutter;    // amplitude-modulation rate
};

// Rolling: coloured noise with a rumble and, on loose ground, small clicks of stones or stalks.
std::vector<float> Rolling(const GroundVoice& g) {
  Noise noise(g.seed);
  LowPass low(g.highCut), low2(g.highCut);  // two stages: a steeper top for the rumble
  HighPass high(g.lowCut);
  LowPass click(3000.0f);
  std::vector<float> s(Samples(1.6f));
  float clickEnv = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) * kDt;
    const float n = noise.Next();
    float v = high(low2(low(n)));
    if (g.grit > 0 && noise.Next() > 1.0f - g.grit * 0.002f) clickEnv = 1.0f;
    clickEnv *= 0.995f;
    v += click(noise.Next()) * clickEnv * g.grit;
    s[i] = v * (0.8f + 0.2f * std::sin(kTwoPi * g.flutter * t));
  }
  return Finish(std::move(s), true, 0.8f);
}

// Skidding: a tyre squeal (a tone wavering around a resonance) over scrubbing noise; loose
// ground gives less squeal and more spray.
std::vector<float> Skid(uint32_t seed, float squealHz, float squeal, float sprayHz) {
  Noise noise(seed);
  BandPass spray(sprayHz, 0.8f);
  BandPass tone(squealHz, 12.0f);
  std::vector<float> s(Samples(1.6f));
  float phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) * kDt;
    const float f = squealHz * (1.0f + 0.03f * std::sin(kTwoPi * 5.0f * t) + 0.01f * std::sin(kTwoPi * 13.0f * t));
    phase += kTwoPi * f * kDt;
    const float n = noise.Next();
    const float squealPart = squeal * (0.6f * std::sin(phase) + 0.4f * tone(n) * 4.0f);
    s[i] = squealPart + (1.0f - squeal) * spray(n) * 3.0f;
  }
  return Finish(std::move(s), true, 0.8f);
}

std::vector<float> RollAsphalt() { return Rolling({0xA5, 60.0f, 500.0f, 0.0f, 7.0f}); }
std::vector<float> RollGrass() { return Rolling({0x65, 400.0f, 2500.0f, 0.6f, 4.0f}); }
std::vector<float> RollDirt() { return Rolling({0xD1, 120.0f, 1200.0f, 1.0f, 9.0f}); }
std::vector<float> SkidAsphalt() { return Skid(0x5A, 1100.0f, 0.8f, 1800.0f); }
std::vector<float> SkidGrass() { return Skid(0x56, 700.0f, 0.2f, 3000.0f); }
std::vector<float> SkidDirt() { return Skid(0x5D, 600.0f, 0.15f, 900.0f); }

// --- Impacts and scraping --------------------------------------------------------------------

// A body-panel hit: a low thump, a burst of crunch noise and, for the harder ones, ringing
// metal partials.
std::vector<float> Impact(uint32_t seed, float seconds, float thumpHz, float crunchHz, float ring) {
  Noise noise(seed);
  LowPass crunch(crunchHz);
  std::vector<float> s(Samples(seconds));
  const float partials[3] = {412.0f, 657.0f, 1043.0f};
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) * kDt;
    float v = std::sin(kTwoPi * thumpHz * t * (1.0f - 0.3f * t)) * Decay(t, seconds * 0.25f);
    v += crunch(noise.Next()) * 2.0f * Decay(t, seconds * 0.12f);
    for (int k = 0; k < 3; ++k) v += ring * 0.3f * std::sin(kTwoPi * partials[k] * t) * Decay(t, seconds * 0.3f / float(k + 1));
    s[i] = v * Attack(t, 0.002f);
  }
  return Finish(std::move(s), false);
}

std::vector<float> ImpactLight() { return Impact(0x11, 0.25f, 140.0f, 2500.0f, 0.0f); }
std::vector<float> ImpactMedium() { return Impact(0x12, 0.45f, 95.0f, 1800.0f, 0.4f); }
std::vector<float> ImpactHeavy() { return Impact(0x13, 0.8f, 65.0f, 1200.0f, 1.0f); }

// Metal dragged along a wall: band-passed noise with inharmonic screeches and a rough rhythm.
std::vector<float> FrictionScrape() {
  Noise noise(0xF5);
  BandPass band(2600.0f, 1.5f);
  BandPass screech(3900.0f, 25.0f);
  LowPass rough(12.0f);
  std::vector<float> s(Samples(1.3f));
  for (size_t i = 0; i < s.size(); ++i) {
    const float n = noise.Next();
    const float grain = 0.6f + 0.4f * std::abs(rough(noise.Next()) * 8.0f);
    s[i] = (band(n) * 2.0f + screech(n) * 3.0f) * std::min(grain, 1.4f);
  }
  return Finish(std::move(s), true);
}

// --- Interface, nitro, glass, coins ------------------------------------------------------------

std::vector<float> Click(uint32_t seed, float toneHz, float seconds) {
  Noise noise(seed);
  HighPass tick(2000.0f);
  std::vector<float> s(Samples(seconds));
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) * kDt;
    s[i] = (std::sin(kTwoPi * toneHz * t) * 0.8f + tick(noise.Next()) * 0.5f * Decay(t, 0.003f)) *
           Decay(t, seconds * 0.2f) * Attack(t, 0.001f);
  }
  return Finish(std::move(s), false);
}

std::vector<float> UiClick() { return Click(0xC1, 1800.0f, 0.05f); }
std::vector<float> UiClickSoft() { return Click(0xC2, 1100.0f, 0.07f); }

// A charge tap: a quick upward chirp with a breath of air.
std::vector<float> NitroTap() {
  Noise noise(0x7A);
  BandPass air(3000.0f, 1.0f);
  std::vector<float> s(Samples(0.25f));
  float phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) * kDt;
    phase += kTwoPi * (300.0f + 3600.0f * t) * kDt;
    s[i] = (std::sin(phase) * 0.7f + air(noise.Next()) * 1.5f) * Decay(t, 0.08f) * Attack(t, 0.005f);
  }
  return Finish(std::move(s), false);
}

// A running booster: a roar of low noise over a steady hum with a fast shimmer.
std::vector<float> NitroLoop() {
  Noise noise(0x7B);
  LowPass roar(900.0f);
  BandPass hiss(5000.0f, 0.7f);
  std::vector<float> s(Samples(1.1f));
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) * kDt;
    const float n = noise.Next();
    s[i] = roar(n) * 2.5f + hiss(n) * 0.6f + 0.35f * std::sin(kTwoPi * 80.0f * t) +
           0.15f * std::sin(kTwoPi * 160.0f * t) * std::sin(kTwoPi * 11.0f * t);
  }
  return Finish(std::move(s), true);
}

// Shattering glass: a crash of bright noise and many short high tinkles scattered over a second.
std::vector<float> GlassBreak() {
  Noise noise(0x61);
  HighPass bright(3500.0f);
  std::vector<float> s(Samples(1.2f));
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) * kDt;
    s[i] = bright(noise.Next()) * 1.5f * Decay(t, 0.12f) * Attack(t, 0.001f);
  }
  for (int k = 0; k < 40; ++k) {
    const float start = (noise.Next() * 0.5f + 0.5f) * 0.9f * (k < 10 ? 0.2f : 1.0f);
    const float freq = 3000.0f + (noise.Next() * 0.5f + 0.5f) * 5000.0f;
    const float amp = 0.2f + 0.2f * (noise.Next() * 0.5f + 0.5f);
    const size_t first = Samples(start);
    for (size_t i = first; i < std::min(s.size(), first + Samples(0.15f)); ++i) {
      const float t = float(i - first) * kDt;
      s[i] += amp * std::sin(kTwoPi * freq * t) * Decay(t, 0.03f);
    }
  }
  return Finish(std::move(s), false);
}

// A coin: two bell-like notes a fourth apart.
std::vector<float> CoinPick() {
  std::vector<float> s(Samples(0.4f));
  const float notes[2] = {987.77f, 1318.51f};
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = float(i) * kDt;
    float v = 0;
    for (int n = 0; n < 2; ++n) {
      const float start = 0.07f * float(n);
      if (t < start) continue;
      const float u = t - start;
      v += (std::sin(kTwoPi * notes[n] * u) + 0.3f * std::sin(kTwoPi * notes[n] * 2.0f * u)) *
           Decay(u, 0.09f) * Attack(u, 0.002f);
    }
    s[i] = v;
  }
  return Finish(std::move(s), false);
}
}  // namespace

float Noise::Next() {
  // xorshift32: tiny, fast and identical everywhere.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return float(state_ >> 8) / float(1u << 23) - 1.0f;
}

std::vector<float> MakeLoop(const std::vector<float>& samples, size_t fadeSamples) {
  if (samples.size() <= 2 * fadeSamples || fadeSamples == 0) return samples;
  const size_t n = samples.size() - fadeSamples;
  std::vector<float> out(samples.begin(), samples.begin() + long(n));
  // The head fades in while the tail that would have followed the end fades out: playing past
  // the last sample into the first sounds like the original stream went on.
  for (size_t i = 0; i < fadeSamples; ++i) {
    const float w = (float(i) + 0.5f) / float(fadeSamples);
    const float in = std::sin(w * kTwoPi * 0.25f);
    const float out_ = std::cos(w * kTwoPi * 0.25f);
    out[i] = samples[i] * in + samples[n + i] * out_;
  }
  return out;
}

void Normalise(std::vector<float>& samples, float peak) {
  float max = 0;
  for (float v : samples) max = std::max(max, std::abs(v));
  if (max <= 0 || !std::isfinite(max)) return;
  const float k = peak / max;
  for (float& v : samples) v *= k;
}

const std::vector<ClipRecipe>& Recipes() {
  static const std::vector<ClipRecipe> recipes = {
      {"engine_loop", true, EngineLoop},
      {"tyre_roll_asphalt", true, RollAsphalt},
      {"tyre_skid_asphalt", true, SkidAsphalt},
      {"tyre_roll_grass", true, RollGrass},
      {"tyre_skid_grass", true, SkidGrass},
      {"tyre_roll_dirt", true, RollDirt},
      {"tyre_skid_dirt", true, SkidDirt},
      {"impact_light", false, ImpactLight},
      {"impact_medium", false, ImpactMedium},
      {"impact_heavy", false, ImpactHeavy},
      {"friction_scrape", true, FrictionScrape},
      {"ui_click", false, UiClick},
      {"ui_click_soft", false, UiClickSoft},
      {"nitro_tap", false, NitroTap},
      {"nitro_loop", true, NitroLoop},
      {"glass_break", false, GlassBreak},
      {"coin_pick", false, CoinPick},
  };
  return recipes;
}

AudioClipPtr Synthesise(std::string_view name) {
  for (const ClipRecipe& r : Recipes()) {
    if (name == r.name) return std::make_shared<AudioClip>(r.name, kSampleRate, r.make());
  }
  return nullptr;
}

}  // namespace plat::synth
