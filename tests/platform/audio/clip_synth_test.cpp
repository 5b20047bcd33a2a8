// The built-in clips sound like what they are named: measured, not listened to.
#include "platform/audio/clip_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "signal_measures.h"

namespace {

using audio_test::Rms;
using audio_test::ToneLevel;
using platform::ClipData;

struct Character {
  std::string name;
  double min_seconds, max_seconds;
  bool loops;
  std::function<void(const ClipData&)> check;
};

double Level(const ClipData& c, double hz, double start, double length) {
  return ToneLevel(c.samples, c.sample_rate, hz, start, length);
}
double RmsOf(const ClipData& c, double start, double length) { return Rms(c.samples, c.sample_rate, start, length); }

const std::vector<Character>& Characters() {
  static const std::vector<Character> table{
      {"Click", 0.005, 0.05, false,
       [](const ClipData& c) {
         // Nearly all of its energy in the first 10 ms: a tick, not a tone.
         const double early = std::pow(RmsOf(c, 0.0, 0.01), 2) * 0.01;
         const double all = std::pow(RmsOf(c, 0.0, c.Seconds()), 2) * c.Seconds();
         EXPECT_GT(early / all, 0.9);
       }},
      {"ReverseBeep", 0.8, 1.2, false,
       [](const ClipData& c) {
         // Half a period of a 1 kHz alarm tone, then silence for the other half.
         EXPECT_GT(Level(c, 1000, 0.1, 0.3), 0.3);
         EXPECT_GT(Level(c, 1000, 0.1, 0.3), 10 * Level(c, 500, 0.1, 0.3));
         EXPECT_LT(RmsOf(c, 0.55, 0.4), 1e-4);
       }},
      {"Horn", 0.8, 2.0, false,
       [](const ClipData& c) {
         // Two low tones held together, nothing shrill.
         for (double hz : {220.0, 277.2}) EXPECT_GT(Level(c, hz, 0.2, 0.5), 0.1) << hz;
         EXPECT_LT(Level(c, 2000, 0.2, 0.5), 0.01);
       }},
      {"EngineLoop", 0.5, 2.0, true,
       [](const ClipData& c) {
         // A low rumble with a strong firing frequency.
         EXPECT_GT(Level(c, 45, 0.0, c.Seconds()), 0.1);
         EXPECT_LT(Level(c, 1000, 0.0, c.Seconds()), 0.01);
       }},
      {"MusicLoop", 6.0, 20.0, true,
       [](const ClipData& c) {
         // The bass moves: C under the first bar, G under the second.
         EXPECT_GT(Level(c, 65.4, 0.0, 0.4), 3 * Level(c, 98.0, 0.0, 0.4));
         EXPECT_GT(Level(c, 98.0, 2.0, 0.4), 3 * Level(c, 65.4, 2.0, 0.4));
       }},
      {"Rain", 2.0, 10.0, true,
       [](const ClipData& c) {
         // Hiss: loud, with no frequency standing out.
         const double rms = RmsOf(c, 0.0, c.Seconds());
         EXPECT_GT(rms, 0.05);
         for (double hz : {100.0, 440.0, 1000.0, 3000.0}) EXPECT_LT(Level(c, hz, 0.0, 1.0), 0.2 * rms) << hz;
       }},
      {"CouplingClunk", 0.1, 0.8, false,
       [](const ClipData& c) {
         // A low thump and a metallic ring at the strike, dying away.
         EXPECT_GT(Level(c, 98, 0.0, 0.05), 0.05);
         EXPECT_GT(Level(c, 1180, 0.0, 0.05), 0.05);
         EXPECT_LT(RmsOf(c, c.Seconds() - 0.1, 0.1), 0.2 * RmsOf(c, 0.0, 0.05));
       }},
      {"Success", 0.4, 1.5, false,
       [](const ClipData& c) {
         // Rises: C5 at the start, C6 ringing at the end.
         EXPECT_GT(Level(c, 523.3, 0.0, 0.08), 5 * Level(c, 784.0, 0.0, 0.08));
         EXPECT_GT(Level(c, 1046.5, 0.45, 0.2), 5 * Level(c, 523.3, 0.45, 0.2));
       }},
      {"Failure", 0.8, 2.5, false,
       [](const ClipData& c) {
         // Falls: G4 first, E4 last.
         EXPECT_GT(Level(c, 392.0, 0.05, 0.2), 5 * Level(c, 329.6, 0.05, 0.2));
         EXPECT_GT(Level(c, 329.6, 1.0, 0.3), 5 * Level(c, 392.0, 1.0, 0.3));
       }},
  };
  return table;
}

TEST(BuiltInClips, EveryNamedClipHasACharacterCheck) {
  std::vector<std::string> names;
  for (auto n : platform::BuiltInClipNames()) names.emplace_back(n);
  std::vector<std::string> checked;
  for (const auto& c : Characters()) checked.push_back(c.name);
  EXPECT_EQ(names, checked);
}

TEST(BuiltInClips, SoundLikeTheirNames) {
  for (const auto& character : Characters()) {
    SCOPED_TRACE(character.name);
    const ClipData clip = platform::SynthesizeClip(character.name);
    ASSERT_FALSE(clip.samples.empty());
    EXPECT_GE(clip.Seconds(), character.min_seconds);
    EXPECT_LE(clip.Seconds(), character.max_seconds);
    float peak = 0.0f;
    for (float v : clip.samples) {
      ASSERT_TRUE(std::isfinite(v));
      peak = std::max(peak, std::abs(v));
    }
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.3f);  // audible beside the others

    double max_step = 0.0;
    for (std::size_t i = 1; i < clip.samples.size(); ++i)
      max_step = std::max(max_step, static_cast<double>(std::abs(clip.samples[i] - clip.samples[i - 1])));
    const float first = clip.samples.front(), last = clip.samples.back();
    if (character.loops) {
      // No click where the loop wraps, and no fade in or out around it.
      EXPECT_LE(std::abs(last - first), max_step);
      const double overall = RmsOf(clip, 0.0, clip.Seconds());
      EXPECT_GT(RmsOf(clip, 0.0, 0.05), 0.25 * overall);
      EXPECT_GT(RmsOf(clip, clip.Seconds() - 0.05, 0.05), 0.25 * overall);
    } else {
      EXPECT_LT(std::abs(last), 0.01) << "a one-shot ends on silence";
    }
    character.check(clip);
  }
}

TEST(BuiltInClips, AreTheSameEveryTime) {
  for (auto name : platform::BuiltInClipNames())
    EXPECT_EQ(platform::SynthesizeClip(name).samples, platform::SynthesizeClip(name).samples) << name;
}

TEST(BuiltInClips, UnknownNameIsRefused) {
  EXPECT_FALSE(platform::IsBuiltInClip("Klick"));
  EXPECT_THROW(platform::SynthesizeClip("Klick"), std::invalid_argument);
}

}  // namespace
