#pragma once
// Scenes that carry a SoundManager, on an engine whose audio renders through the loopback
// output so a test can hear what the player would.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/audio/audio.h"
#include "platform/engine/component_registry.h"
#include "platform/ui/widgets.h"
#include "sound/register_sound.h"
#include "sound/sound_manager.h"
#include "support/test_support.h"

namespace sound_test {

// A steady hum for the music, so loudness does not depend on which bar is playing.
inline platform::ClipData Hum() {
  platform::ClipData clip;
  clip.samples.resize(44100);
  for (std::size_t i = 0; i < clip.samples.size(); ++i)
    clip.samples[i] = 0.5f * static_cast<float>(std::sin(2.0 * 3.141592653589793 * 220.0 * i / 44100.0));
  return clip;
}

// The manager's object as the first scene carries it: an effects source, the music, the beep
// and the engine-sound mixer group.
inline std::string ManagerObject(const std::string& name, const std::string& click = "\"Click\"") {
  return R"({"name": ")" + name + R"(", "components": [
      {"type": "AudioSource", "playOnAwake": false},
      {"type": "SoundManager", "gameSound": "/)" + name + R"(/Mixer", "backgroundLoop": "/)" + name + R"(/Music",
       "BeepSound": "/)" + name + R"(/Beep", "buttonClick": )" + click + R"(, "TrailerAttach": "CouplingClunk",
       "failure": "Failure", "success": "Success"}],
    "children": [
      {"name": "Music", "components": [{"type": "AudioSource", "clip": "Hum", "loop": true, "volume": 0.3}]},
      {"name": "Beep", "components": [{"type": "AudioSource", "clip": "ReverseBeep", "loop": true, "playOnAwake": false}]},
      {"name": "Mixer", "components": [{"type": "AudioMixerGroup"}]}]})";
}

class SoundScenes : public ::testing::Test {
 protected:
  SoundScenes() : harness(content.Path()) { Boot(); }

  // Registers the types and installs audio on the harness's (new) engine.
  void Boot() {
    auto& registry = engine().Registry();
    platform::RegisterAudioComponents(registry);
    platform::RegisterUiWidgets(registry);
    RegisterSoundComponents(registry);
    platform::AudioOptions options;
    options.output = platform::AudioOutput::Loopback;
    options.make_clips_at_start = false;
    audio = &platform::InstallAudio(engine(), options);
    audio->AddClip("Hum", Hum());
  }
  void Restart() {
    harness.Restart();
    Boot();
  }

  void WriteScene(const std::string& name, const std::string& objects) {
    testing_support::WriteFile(content.Path() / "scenes" / (name + ".json"), R"({"objects": [)" + objects + "]}");
  }
  // The first scene, with the manager; a later scene that brings its own copy.
  void WriteStandardScenes() {
    WriteScene("Loading", ManagerObject("SoundManager"));
    WriteScene("MainMenu", ManagerObject("SoundManager") + R"(, {"name": "Menu"})");
  }

  platform::Engine& engine() { return harness.engine(); }
  SoundManager& Manager() {
    SoundManager* manager = SoundManager::Instance();
    EXPECT_NE(manager, nullptr);
    return *manager;
  }

  // Loudness of the newest 0.1 s once OpenAL's gain ramps have run out.
  double Loudness() {
    harness.Seconds(0.2);
    return audio->RecentRms(audio->SampleRate() / 10);
  }

  testing_support::TempDir content;
  testing_support::EngineHarness harness;
  platform::AudioSystem* audio = nullptr;
};

}  // namespace sound_test
