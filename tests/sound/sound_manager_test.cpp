// The sound manager as the player hears it: the switch across scenes, pause and resume, the
// effects, and the one manager that survives.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"
#include "sound_fixture.h"

namespace {

// What the preference file on disk holds for a key, or -1.
class SoundSettings : public sound_test::SoundScenes {
 protected:
  int StoredValue(const std::string& key) {
    const auto doc = nlohmann::json::parse(testing_support::ReadFile(harness.DataDir() / "prefs.json"), nullptr, false);
    if (doc.is_discarded() || !doc.contains("values") || !doc["values"].contains(key)) return -1;
    return doc["values"][key].get<int>();
  }
};

using sound_test::SoundScenes;

constexpr double kSilent = 1e-4;
constexpr double kMusic = 0.05;  // the hum at music volume 0.3 measures about 0.075

TEST_F(SoundScenes, StoredSwitchHoldsAcrossScenesPauseAndResume) {
  struct Case {
    const char* stored;  // nullptr: never set
    bool heard;
  };
  for (const Case c : {Case{nullptr, true}, Case{"1", true}, Case{"0", false}}) {
    SCOPED_TRACE(c.stored ? c.stored : "absent");
    Restart();
    WriteStandardScenes();
    if (c.stored) engine().Prefs().SetInt("SoundVolume", std::stoi(c.stored));

    engine().LoadSceneNow("Loading");
    harness.Frames(1);  // start-up applies the stored switch
    EXPECT_EQ(Manager().GetSoundStatus(), c.heard ? 1 : 0);
    EXPECT_EQ(Loudness() > kMusic, c.heard);
    EXPECT_LT(Loudness(), c.heard ? 1.0 : kSilent);

    // The loading routine resumes before it hands over; the menu resumes at creation.
    Manager().ResumeSound();
    engine().LoadScene("MainMenu");
    harness.Frames(1);
    Manager().ResumeSound();
    EXPECT_EQ(Loudness() > kMusic, c.heard);

    // A level pauses (everything falls silent) and resumes (back to the stored switch).
    Manager().StopSound();
    EXPECT_LT(Loudness(), kSilent);
    Manager().ResumeSound();
    EXPECT_EQ(Loudness() > kMusic, c.heard);
    if (!c.heard) {
      EXPECT_LT(Loudness(), kSilent);
    }
  }
}

TEST_F(SoundScenes, PauseAndResumeRestoreTheSameLoudness) {
  WriteStandardScenes();
  engine().LoadSceneNow("Loading");
  harness.Frames(1);
  Manager().PlayReverseBeep();
  harness.Seconds(1.0);
  const double before = audio->RecentRms(audio->SampleRate());  // one whole beep period
  Manager().StopSound();
  harness.Seconds(1.0);
  EXPECT_LT(audio->RecentRms(audio->SampleRate() / 2), kSilent);  // past the fade
  Manager().ResumeSound();
  harness.Seconds(1.0);
  EXPECT_NEAR(audio->RecentRms(audio->SampleRate()) / before, 1.0, 0.05);
}

TEST_F(SoundSettings, SwitchActsAtOnceAndIsSaved) {
  WriteStandardScenes();
  engine().LoadSceneNow("Loading");
  harness.Frames(1);
  const double on = Loudness();
  ASSERT_GT(on, kMusic);

  Manager().UpdateSoundStatus(0);
  EXPECT_EQ(audio->ListenerVolume(), 0.0f);
  EXPECT_LT(Loudness(), kSilent);
  EXPECT_EQ(StoredValue("SoundVolume"), 0) << "saved at once";

  Manager().UpdateSoundStatus(1);
  EXPECT_NEAR(Loudness() / on, 1.0, 0.05);
  EXPECT_EQ(StoredValue("SoundVolume"), 1);

  // The switch has two positions; anything else changes nothing.
  Manager().UpdateSoundStatus(7);
  EXPECT_EQ(engine().Prefs().GetInt("SoundVolume", -1), 1);
  EXPECT_EQ(StoredValue("SoundVolume"), 1);
  EXPECT_NEAR(Loudness() / on, 1.0, 0.05);

  // After a restart the stored "off" holds from the first frame.
  Manager().UpdateSoundStatus(0);
  Restart();
  WriteStandardScenes();
  engine().LoadSceneNow("Loading");
  harness.Frames(1);
  EXPECT_LT(Loudness(), kSilent);
}

TEST_F(SoundScenes, ASecondManagerDestroysItselfAndBringsNoSecondMusic) {
  WriteStandardScenes();
  engine().LoadSceneNow("Loading");
  harness.Frames(1);
  SoundManager* first = &Manager();
  const double one_music = Loudness();

  engine().LoadScene("MainMenu");
  harness.Frames(2);
  EXPECT_EQ(SoundManager::Instance(), first);
  EXPECT_EQ(engine().FindObjectsOfType<SoundManager>().size(), 1u);
  EXPECT_EQ(engine().FindObjectsOfType<platform::AudioSource>().size(), 3u) << "the copy's sources went with it";
  EXPECT_NE(engine().Find("Menu"), nullptr);
  EXPECT_NEAR(Loudness() / one_music, 1.0, 0.05);

  // Entering the first scene again: its copy destroys itself too.
  engine().LoadScene("Loading");
  harness.Frames(2);
  EXPECT_EQ(SoundManager::Instance(), first);
  EXPECT_EQ(engine().FindObjectsOfType<SoundManager>().size(), 1u);
}

TEST_F(SoundScenes, InstanceIsFoundButNeverMade) {
  WriteScene("Empty", R"({"name": "Nothing"})");
  engine().LoadSceneNow("Empty");
  EXPECT_EQ(SoundManager::Instance(), nullptr);

  // A manager made before any Awake could claim the slot is found among the loaded objects.
  auto& object = engine().CreateObject("Late");
  object.SetActive(false);
  auto& late = object.AddComponent<SoundManager>();
  object.SetActive(true);
  EXPECT_EQ(SoundManager::Instance(), &late);
  EXPECT_TRUE(object.KeptAcrossLoads());
}

TEST_F(SoundScenes, EffectsOverlapOnTheManagersOwnSource) {
  WriteStandardScenes();
  engine().LoadSceneNow("Loading");
  harness.Frames(1);
  SoundManager& manager = Manager();
  auto* effects = manager.GetComponent<platform::AudioSource>();
  ASSERT_NE(effects, nullptr);
  manager.backgroundLoop->Stop();

  struct Case {
    const char* name;
    void (SoundManager::*play)();
  };
  for (const Case c : {Case{"click", &SoundManager::PlayButtonClickSound},
                       Case{"trailer", &SoundManager::PlayTrailerAttachedSound},
                       Case{"success", &SoundManager::PlaySuccess}, Case{"failure", &SoundManager::PlayFailure}}) {
    SCOPED_TRACE(c.name);
    (manager.*c.play)();
    harness.Frames(1);
    (manager.*c.play)();  // in quick succession: the first is not cut
    EXPECT_EQ(audio->PlayingOneShots(*effects), 2);
    EXPECT_GT(audio->RecentRms(audio->SampleRate() / 60), kSilent);
    harness.Seconds(3.0);
    EXPECT_EQ(audio->PlayingOneShots(*effects), 0);
  }

  // Two different effects at once both sound.
  manager.PlaySuccess();
  manager.PlayTrailerAttachedSound();
  EXPECT_EQ(audio->PlayingOneShots(*effects), 2);
}

TEST_F(SoundScenes, ClickWithoutAClipIsSilent) {
  WriteScene("Loading", sound_test::ManagerObject("SoundManager", "null"));
  engine().LoadSceneNow("Loading");
  harness.Frames(1);
  Manager().backgroundLoop->Stop();
  Manager().PlayButtonClickSound();
  EXPECT_EQ(audio->PlayingOneShots(*Manager().GetComponent<platform::AudioSource>()), 0);
  EXPECT_LT(Loudness(), kSilent);
  for (const auto& line : engine().Log().Lines()) EXPECT_FALSE(line.starts_with("error:")) << line;
}

TEST_F(SoundScenes, ReverseBeepStartsAndStopsAndObeysTheSwitch) {
  WriteStandardScenes();
  engine().LoadSceneNow("Loading");
  harness.Frames(1);
  SoundManager& manager = Manager();
  manager.backgroundLoop->Stop();
  manager.PlayReverseBeep();
  EXPECT_TRUE(manager.BeepSound->IsPlaying());
  EXPECT_GT(Loudness(), 0.1);
  harness.Seconds(5.0);
  EXPECT_TRUE(manager.BeepSound->IsPlaying()) << "the beep repeats until stopped";
  manager.StopSound();
  EXPECT_LT(Loudness(), kSilent);
  manager.ResumeSound();
  manager.StopReverseBeep();
  EXPECT_FALSE(manager.BeepSound->IsPlaying());
  harness.Seconds(1.0);
  EXPECT_LT(audio->RecentRms(audio->SampleRate()), kSilent);
}

}  // namespace
