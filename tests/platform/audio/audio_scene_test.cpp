// Scene files name clips and mixer groups; a wrong name fails the load and says where.
#include <gtest/gtest.h>

#include "audio_fixture.h"
#include "platform/engine/scene_loader.h"

namespace {

using testing_support::TempDir;
using testing_support::WriteFile;

// Registers the audio components but installs no audio system, so a test can load scenes with or
// without one. The content folder is declared first because the harness is built from its path.
class AudioScene : public ::testing::Test {
 protected:
  AudioScene() : harness(content.Path()) { platform::RegisterAudioComponents(harness.engine().Registry()); }

  // Puts the given JSON fields inside the Truck's AudioSource, so they must form a valid member
  // list. Each call writes the same file, which lets a test load one variant after another as
  // "Sounds".
  void WriteScene(const std::string& source_fields) {
    WriteFile(content.Path() / "scenes" / "Sounds.json", R"({"objects": [
      {"name": "Mixer", "components": [{"type": "AudioMixerGroup", "volume": 0.5}],
       "children": [{"name": "Game", "components": [{"type": "AudioMixerGroup", "volume": 0.8}]}]},
      {"name": "Truck", "components": [{"type": "AudioSource", )" + source_fields + R"(}]},
      {"name": "Ears", "components": [{"type": "AudioListener"}]}
    ]})");
  }

  TempDir content;
  testing_support::EngineHarness harness;
};

TEST_F(AudioScene, ReadsClipGroupAndSettings) {
  // Installed before the load, since a source that plays on awake needs the system when it becomes
  // active.
  platform::InstallAudio(harness.engine(), audio_test::LoopbackOptions());
  WriteScene(R"("clip": "EngineLoop", "loop": true, "volume": 0.7, "pitch": 1.2, "spatial": true,
                "outputAudioMixerGroup": "/Mixer/Game", "playOnAwake": true)");
  harness.engine().LoadSceneNow("Sounds");
  auto* source = harness.engine().Find("Truck")->GetComponent<platform::AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->clip.Name(), "EngineLoop");
  EXPECT_TRUE(source->loop);
  EXPECT_FLOAT_EQ(source->pitch, 1.2f);
  // Nested groups multiply: 0.7 for the source, 0.5 for Mixer and 0.8 for Game give 0.28.
  EXPECT_FLOAT_EQ(source->EffectiveVolume(), 0.7f * 0.5f * 0.8f);
  EXPECT_TRUE(source->IsPlaying()) << "play on awake";
}

TEST_F(AudioScene, WrongNamesFailTheLoadAndSayWhere) {
  struct Case {
    std::string fields, message;
  };
  // In order: a misspelt clip, a value of the wrong type, a path to no object, and a path to an
  // object that exists but has no mixer group.
  for (const Case& c : {Case{R"("clip": "Hron")", "no audio clip named 'Hron'"},
                        Case{R"("clip": 3)", "expected a clip name or null"},
                        Case{R"("outputAudioMixerGroup": "/Mixer/Music")", "/Mixer/Music"},
                        Case{R"("outputAudioMixerGroup": "/Truck")", "AudioMixerGroup"}}) {
    WriteScene(c.fields);
    try {
      harness.engine().LoadSceneNow("Sounds");
      ADD_FAILURE() << c.fields << " loaded";
    } catch (const platform::SceneError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("Sounds.json"), std::string::npos) << what;
      EXPECT_NE(what.find("/Truck"), std::string::npos) << what;
      EXPECT_NE(what.find(c.message), std::string::npos) << what;
    }
  }
}

TEST_F(AudioScene, ClipNamesAreCheckedWithoutAnAudioSystemToo) {
  // Horn is a built-in clip and Horns is not, so the names can be told apart with no audio system
  // installed.
  WriteScene(R"("clip": "Horn")");
  EXPECT_NO_THROW(harness.engine().LoadSceneNow("Sounds"));
  WriteScene(R"("clip": "Horns")");
  EXPECT_THROW(harness.engine().LoadSceneNow("Sounds"), platform::SceneError);
}

}  // namespace
