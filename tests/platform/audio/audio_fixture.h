#pragma once
// An engine with the audio system on the loopback output, and clips whose loudness is known.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/audio/audio.h"
#include "support/test_support.h"

namespace audio_test {

// A sine of this amplitude.
inline platform::ClipData Tone(double hz, float amplitude, double seconds, int rate = 44100) {
  platform::ClipData clip;
  clip.sample_rate = rate;
  clip.samples.resize(static_cast<std::size_t>(seconds * rate));
  for (std::size_t i = 0; i < clip.samples.size(); ++i)
    clip.samples[i] = amplitude * static_cast<float>(std::sin(2.0 * 3.141592653589793 * hz * i / rate));
  return clip;
}

// White noise: two copies started at different times add as powers, whatever the offset.
inline platform::ClipData WhiteNoise(float amplitude, double seconds, unsigned seed, int rate = 44100) {
  platform::ClipData clip;
  clip.sample_rate = rate;
  clip.samples.resize(static_cast<std::size_t>(seconds * rate));
  unsigned state = seed;
  for (float& v : clip.samples) {
    state = state * 1664525u + 1013904223u;
    v = amplitude * (static_cast<float>(state >> 8) / 8388608.0f - 1.0f);
  }
  return clip;
}

inline platform::AudioOptions LoopbackOptions() {
  platform::AudioOptions options;
  options.output = platform::AudioOutput::Loopback;
  options.make_clips_at_start = false;
  return options;
}

class LoopbackAudio : public ::testing::Test {
 protected:
  explicit LoopbackAudio(platform::AudioOptions options = LoopbackOptions())
      : audio(platform::InstallAudio(harness.engine(), options)) {
    audio.AddClip("Tone", Tone(440.0, 0.5f, 1.0));
    audio.AddClip("Noise", WhiteNoise(0.5f, 2.0, 7));
  }

  platform::Engine& engine() { return harness.engine(); }

  platform::AudioSource& MakeSource(const std::string& name, const std::string& clip, bool loop = true,
                                    bool play_on_awake = false) {
    auto& object = engine().CreateObject(name);
    auto& source = object.AddComponent<platform::AudioSource>();
    source.clip = platform::AudioClip(clip);
    source.loop = loop;
    source.playOnAwake = play_on_awake;
    return source;
  }

  // Lets the mix settle past OpenAL's gain ramps, then measures the newest 0.1 s.
  double SettledLoudness(int channel = -1) {
    harness.Seconds(0.2);
    return audio.RecentRms(audio.SampleRate() / 10, channel);
  }

  testing_support::EngineHarness harness;
  platform::AudioSystem& audio;
};

}  // namespace audio_test
