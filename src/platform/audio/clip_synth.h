#pragma once
// The game's sounds, made in code. Each clip is synthesised from a fixed recipe with its own
// fixed noise seed, so every run, on every machine of the same build, hears the same samples.
// Loops are cross-faded end into start so they repeat without a click.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace plat::synth {

inline constexpr int kSampleRate = 22050;

struct ClipRecipe {
  const char* name;
  bool loop;  // meant to be played looping
  std::vector<float> (*make)();
};

// Every named clip the synthesiser knows, in a fixed order.
const std::vector<ClipRecipe>& Recipes();
// A fresh clip by name; null for an unknown name.
AudioClipPtr Synthesise(std::string_view name);

// Building blocks, exposed for tests.
// Deterministic white noise in [-1, 1).
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  float Next();

 private:
  uint32_t state_;
};
// Blends the tail into the head so that the result loops seamlessly; the result is shorter
// than the input by fadeSamples.
std::vector<float> MakeLoop(const std::vector<float>& samples, size_t fadeSamples);
// Scales to the given peak (silence stays silence).
void Normalise(std::vector<float>& samples, float peak);

}  // namespace plat::synth
