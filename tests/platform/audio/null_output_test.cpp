// On a machine without a sound card the game opens OpenAL Soft's null device, plays on in
// silence, and prints nothing. OpenAL picks its drivers once per process, so this runs in a
// fresh process of its own.
#include <gtest/gtest.h>

#include <cstdlib>

#include "audio_fixture.h"
#include "platform/audio/al_device.h"

namespace {

int RunWithoutSoundCard() {
  testing_support::EngineHarness harness;
  platform::AudioOptions options;  // Auto, as the game asks
  auto& audio = platform::InstallAudio(harness.engine(), options);
  if (!platform::AlDevice::SoundOutputLikelyPresent() && audio.Output() != platform::AudioOutput::Null) return 2;
  auto& source = harness.engine().CreateObject("Music").AddComponent<platform::AudioSource>();
  source.clip = platform::AudioClip("MusicLoop");
  source.loop = true;
  source.Play();
  source.PlayOneShot(platform::AudioClip("Click"));
  harness.Frames(30);
  if (!source.IsPlaying()) return 3;
  for (const auto& line : harness.engine().Log().Lines())
    if (line.starts_with("error:")) return 4;
  return 0;
}

TEST(NullOutput, RunsSilentWithoutErrorNoise) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Exit code 0 and nothing at all on stderr.
  EXPECT_EXIT(std::_Exit(RunWithoutSoundCard()), ::testing::ExitedWithCode(0), "^$");
}

}  // namespace
