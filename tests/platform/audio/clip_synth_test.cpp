/*
 * Checks the sounds that are computed from recipes instead of read from files, and the library
 * that hands them out by name. The recipe tests walk the whole list, so a new recipe is held to
 * the same limits on length, loudness and smooth looping without any change here. The helpers
 * beneath them, the cross-fade and the noise source, are tested on inputs whose results can be
 * worked out by hand. Samples are compared exactly, which requires synthesis to repeat itself bit
 * for bit.
 */
#include "platform/audio/clip_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clips.h"
#include "platform/core/log.h"

namespace plat {
namespace {

// Gives the largest jump between neighbouring samples, the measure of how rough a sound already
// is. With fewer than two samples the loop does not run and the result is 0.
float MaxStep(const std::vector<float>& s) {
  float m = 0;
  for (size_t i = 1; i < s.size(); ++i) m = std::max(m, std::abs(s[i] - s[i - 1]));
  return m;
}

TEST(ClipSynthTest, EveryClipIsDeterministicAudibleAndInRange) {
  ASSERT_GE(synth::Recipes().size(), 15u);
  for (const synth::ClipRecipe& r : synth::Recipes()) {
    SCOPED_TRACE(r.name);
    AudioClipPtr a = synth::Synthesise(r.name);
    AudioClipPtr b = synth::Synthesise(r.name);
    ASSERT_TRUE(a && b);
    // Two separate objects are needed here: if both calls returned one shared clip, comparing its
    // samples with themselves would prove nothing.
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->samples(), b->samples());
    EXPECT_GT(a->length(), 0.03f);
    EXPECT_LT(a->length(), 3.0f);
    EXPECT_GT(a->Rms(), 0.05f);
    const auto [lo, hi] = std::minmax_element(a->samples().begin(), a->samples().end());
    EXPECT_GE(*lo, -1.0f);
    EXPECT_LE(*hi, 1.0f);
    // The range from lowest to highest sample must exceed 0.5, which a constant offset would fail
    // even with a high enough RMS.
    EXPECT_GT(*hi - *lo, 0.5f);
  }
}

TEST(ClipSynthTest, ClipsDifferFromEachOther) {
  const auto& recipes = synth::Recipes();
  for (size_t i = 0; i < recipes.size(); ++i) {
    // Starting at i + 1 takes each pair once and never compares a recipe with itself.
    for (size_t j = i + 1; j < recipes.size(); ++j) {
      EXPECT_NE(synth::Synthesise(recipes[i].name)->samples(), synth::Synthesise(recipes[j].name)->samples())
          << recipes[i].name << " vs " << recipes[j].name;
    }
  }
}

// Wrapping from the last sample to the first must not jump more than the sound itself does.
TEST(ClipSynthTest, LoopsWrapWithoutAClick) {
  for (const synth::ClipRecipe& r : synth::Recipes()) {
    if (!r.loop) continue;
    SCOPED_TRACE(r.name);
    AudioClipPtr clip = synth::Synthesise(r.name);  // keep the clip alive while reading its samples
    const std::vector<float>& s = clip->samples();
    // The limit comes from the clip itself, so a noisy loop may jump more at the seam than a
    // smooth one. The extra 1% allows for rounding.
    EXPECT_LE(std::abs(s.front() - s.back()), MaxStep(s) * 1.01f);
  }
}

TEST(ClipSynthTest, MakeLoopContinuesTheTailIntoTheHead) {
  // A ramp has a hard jump when looped as is; the cross-fade removes it.
  std::vector<float> ramp(1000);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = float(i) / 1000.0f;
  // The last 100 samples are blended into the first 100 and cut off, leaving 900. The loop now
  // starts near 0.9, is back on the ramp by sample 99, and ends at 0.899, so the wrap goes from
  // 0.899 to about 0.9 and not from 0.999 to 0.
  const std::vector<float> loop = synth::MakeLoop(ramp, 100);
  ASSERT_EQ(loop.size(), 900u);
  EXPECT_NEAR(loop.front(), ramp[900], 0.01f);  // the head starts where the tail left off
  EXPECT_NEAR(loop[99], ramp[99], 0.01f);
  EXPECT_NEAR(loop.back(), ramp[899], 1e-6f);
  // Too short to fade: unchanged.
  EXPECT_EQ(synth::MakeLoop(std::vector<float>(150, 0.5f), 100).size(), 150u);
}

TEST(ClipSynthTest, NoiseIsRepeatableAndSpread) {
  synth::Noise a(7), b(7), c(8);
  double sum = 0, sq = 0;
  bool differs = false;
  for (int i = 0; i < 10000; ++i) {
    const float x = a.Next();
    ASSERT_EQ(x, b.Next());
    // Other seeds may agree on single values, so one difference in the whole run is enough.
    differs |= x != c.Next();
    ASSERT_GE(x, -1.0f);
    ASSERT_LT(x, 1.0f);
    sum += x;
    sq += x * x;
  }
  EXPECT_TRUE(differs);
  EXPECT_NEAR(sum / 10000, 0.0, 0.03);
  // Evenly spread values on this range average 0 and have a mean square of 1/3. Noise bunched near
  // the middle would pass the mean check but fall short on this one.
  EXPECT_NEAR(sq / 10000, 1.0 / 3.0, 0.03);  // uniform on [-1, 1)
}

TEST(ClipSynthTest, LibrarySharesOneClipPerNameAndRefusesUnknownNames) {
  AudioClipPtr a = AudioClips::Get("engine_loop");
  ASSERT_TRUE(a);
  // A repeated request gives the same object, while calling the synthesiser directly makes a new
  // one with equal samples.
  EXPECT_EQ(a.get(), AudioClips::Get("engine_loop").get());
  EXPECT_EQ(a->samples(), synth::Synthesise("engine_loop")->samples());
  EXPECT_TRUE(AudioClips::Has("coin_pick"));
  Log::ClearEntries();
  EXPECT_FALSE(AudioClips::Get("no_such_clip"));
  EXPECT_FALSE(AudioClips::Has("no_such_clip"));
  ASSERT_FALSE(Log::Entries().empty());
  // The log must name the clip that was asked for, so a misspelt name in data can be found.
  EXPECT_NE(Log::Entries().back().message.find("no_such_clip"), std::string::npos);
}

TEST(ClipSynthTest, RegisteredClipsReplaceByName) {
  AudioClips::Register(std::make_shared<AudioClip>("test_beep", 8000, std::vector<float>(800, 0.25f)));
  AudioClipPtr beep = AudioClips::Get("test_beep");
  ASSERT_TRUE(beep);
  // 800 samples at 8000 a second last 0.1 s, and a constant signal has an RMS equal to its level.
  EXPECT_FLOAT_EQ(beep->length(), 0.1f);
  EXPECT_FLOAT_EQ(beep->Rms(), 0.25f);
}

}  // namespace
}  // namespace plat
