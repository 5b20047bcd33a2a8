// What the loopback output hears: loudness through the listener, mixer groups, one-shots,
// pause, position and pitch.
#include <gtest/gtest.h>

#include <cmath>

#include "audio_fixture.h"
#include "signal_measures.h"

namespace {

using audio_test::LoopbackAudio;
using platform::AudioMixerGroup;
using platform::AudioSource;

TEST_F(LoopbackAudio, ListenerVolumeScalesEverythingHeard) {
  MakeSource("Tone", "Tone").Play();
  // Later levels are divided by this one, so the test depends on the ratio and not on how the
  // mixer spreads a mono clip over two channels.
  const double full = SettledLoudness();
  // A 0.5 sine through the centre of a stereo mix.
  EXPECT_GT(full, 0.15);
  // A sine of amplitude 0.5 has an RMS of about 0.354; a centre pan that scales each channel by
  // 0.707 makes that 0.25, inside these bounds.
  EXPECT_LT(full, 0.3);
  // Ending on 1 after 0 shows that a silenced listener comes back to full loudness.
  for (float volume : {0.5f, 0.25f, 0.0f, 1.0f}) {
    audio.SetListenerVolume(volume);
    EXPECT_NEAR(SettledLoudness() / full, volume, 0.02) << volume;
  }
}

TEST_F(LoopbackAudio, ListenerVolumeIsClampedToZeroToOne) {
  audio.SetListenerVolume(3.0f);
  EXPECT_EQ(audio.ListenerVolume(), 1.0f);
  audio.SetListenerVolume(-1.0f);
  EXPECT_EQ(audio.ListenerVolume(), 0.0f);
  // NaN compares false with every number, so a clamp built on plain comparisons can let it
  // through. Here it must end as 0.
  audio.SetListenerVolume(std::nanf(""));
  EXPECT_EQ(audio.ListenerVolume(), 0.0f);
}

TEST_F(LoopbackAudio, MixerGroupsScaleTheirSources) {
  auto& master = engine().CreateObject("Master");
  auto& master_group = master.AddComponent<AudioMixerGroup>();
  auto& effects = engine().CreateObject("Effects", &master);
  auto& effects_group = effects.AddComponent<AudioMixerGroup>();
  AudioSource& routed = MakeSource("Routed", "Tone");
  routed.Play();
  const double ungrouped = SettledLoudness();
  routed.outputAudioMixerGroup = &effects_group;

  struct Case {
    float master, effects;
    bool effects_muted;
    double expected;
  };
  // The expected value is the product of both volumes, such as 0.5 * 0.5 = 0.25, and a mute makes
  // it 0 whatever the volumes are.
  for (const Case c : {Case{1.0f, 1.0f, false, 1.0}, Case{1.0f, 0.5f, false, 0.5}, Case{0.5f, 0.5f, false, 0.25},
                       Case{0.5f, 1.0f, false, 0.5}, Case{1.0f, 1.0f, true, 0.0}}) {
    // The fields are changed while the source plays, with no call to announce it, so the system
    // has to pick them up as frames run.
    master_group.volume = c.master;
    effects_group.volume = c.effects;
    effects_group.mute = c.effects_muted;
    EXPECT_NEAR(SettledLoudness() / ungrouped, c.expected, 0.02)
        << "master " << c.master << " effects " << c.effects << (c.effects_muted ? " muted" : "");
  }
  // A group that is gone no longer holds its sources down.
  effects_group.volume = 0.0f;
  // Effects is a child of Master and goes with it. Its volume was just set to 0, so a source still
  // scaled by the old group would stay silent.
  engine().Destroy(master);
  EXPECT_NEAR(SettledLoudness() / ungrouped, 1.0, 0.02);
}

TEST_F(LoopbackAudio, ThePlayersMusicAndEffectsVolumesScaleTheirSources) {
  AudioSource& music = MakeSource("Music", "Tone");
  music.music = true;
  music.Play();
  const double full = SettledLoudness();
  audio.SetCategoryVolumes(0.5f, 1.0f);
  EXPECT_NEAR(SettledLoudness() / full, 0.5, 0.02);
  audio.SetCategoryVolumes(1.0f, 0.0f);  // the effects volume leaves music alone
  EXPECT_NEAR(SettledLoudness() / full, 1.0, 0.02);
  // The music has to stop first, or its tone would hide whether the horn is silent. Both sources
  // use the same clip, so the earlier level still serves as the reference.
  music.Stop();
  MakeSource("Horn", "Tone").Play();
  EXPECT_NEAR(SettledLoudness() / full, 0.0, 0.02);
  // NaN ends as 1 here, while for the listener volume it ends as 0.
  audio.SetCategoryVolumes(std::nanf(""), 4.0f);  // out of range: full
  EXPECT_EQ(audio.MusicVolume(), 1.0f);
  EXPECT_EQ(audio.EffectsVolume(), 1.0f);
}

TEST_F(LoopbackAudio, SourceVolumeAndMute) {
  AudioSource& source = MakeSource("Tone", "Tone");
  source.Play();
  const double full = SettledLoudness();
  source.volume = 0.3f;
  EXPECT_NEAR(SettledLoudness() / full, 0.3, 0.02);
  source.mute = true;
  EXPECT_LT(SettledLoudness(), 1e-4);
  // Mute takes away the sound but does not stop the clip.
  EXPECT_TRUE(source.IsPlaying());
}

TEST_F(LoopbackAudio, OneShotsOverlapInsteadOfCuttingEachOther) {
  AudioSource& source = MakeSource("Effects", "");
  source.PlayOneShot(platform::AudioClip("Noise"));
  const double one = SettledLoudness();
  ASSERT_GT(one, 0.05);
  // The noise lasts 2 s and the measurement took about 0.2 s, so the first one-shot is still
  // sounding when the second starts.
  source.PlayOneShot(platform::AudioClip("Noise"));
  EXPECT_EQ(audio.PlayingOneShots(source), 2);
  // Uncorrelated noise adds as power: two at once are about 1.41 times as loud as one.
  const double two = SettledLoudness();
  EXPECT_NEAR(two / one, std::sqrt(2.0), 0.1);
  EXPECT_FALSE(source.IsPlaying()) << "one-shots are not the source's clip";

  // Stop ends the one-shots started through the source as well as its own clip.
  source.Stop();
  EXPECT_EQ(audio.PlayingOneShots(source), 0);
  EXPECT_LT(SettledLoudness(), 1e-4);
}

TEST_F(LoopbackAudio, PlayRestartsTheClipAndNeverDoublesIt) {
  AudioSource& source = MakeSource("Noise", "Noise");
  source.Play();
  const double once = SettledLoudness();
  source.Play();
  source.Play();
  // Even one extra copy of the noise at another offset would raise the ratio to about 1.41, far
  // outside this tolerance.
  EXPECT_NEAR(SettledLoudness() / once, 1.0, 0.1);
  EXPECT_EQ(audio.BusyVoices(), 1);
}

TEST_F(LoopbackAudio, PauseSilencesAndUnPauseResumes) {
  AudioSource& source = MakeSource("Tone", "Tone");
  // A one-shot runs beside the clip, so the silence below shows that Pause holds both.
  source.PlayOneShot(platform::AudioClip("Noise"));
  source.Play();
  const double playing = SettledLoudness();
  source.Pause();
  EXPECT_TRUE(source.IsPaused());
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_LT(SettledLoudness(), 1e-4);
  // Longer than the 2 s noise, which would be over by now if it went on running while paused; the
  // level after UnPause would then lack its share.
  harness.Seconds(3.0);  // a paused clip does not run out meanwhile
  source.UnPause();
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(SettledLoudness() / playing, 1.0, 0.1);
}

TEST_F(LoopbackAudio, AClipThatDoesNotLoopEndsAndFreesItsVoice) {
  audio.AddClip("Short", audio_test::Tone(440.0, 0.5f, 0.25));
  AudioSource& source = MakeSource("Short", "Short", /*loop=*/false);
  EXPECT_DOUBLE_EQ(audio.ClipSeconds(source.clip), 0.25);
  source.Play();
  // The clip lasts 0.25 s, so it is still playing at 0.1 s and over at 0.4 s.
  harness.Seconds(0.1);
  EXPECT_TRUE(source.IsPlaying());
  harness.Seconds(0.3);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(audio.BusyVoices(), 0);
  EXPECT_LT(SettledLoudness(), 1e-4);
}

TEST_F(LoopbackAudio, PlayOnAwakeFollowsActivation) {
  auto& object = engine().CreateObject("Engine sound");
  // Deactivated before the component is added, so that the clip and flags can be set before the
  // source first awakes.
  object.SetActive(false);
  auto& source = object.AddComponent<AudioSource>();
  source.clip = platform::AudioClip("Tone");
  source.loop = true;
  source.playOnAwake = true;
  EXPECT_FALSE(source.IsPlaying());
  object.SetActive(true);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_GT(SettledLoudness(), 0.15);
  object.SetActive(false);
  EXPECT_LT(SettledLoudness(), 1e-4);
  object.SetActive(true);
  EXPECT_GT(SettledLoudness(), 0.15);
  engine().Destroy(object);
  EXPECT_LT(SettledLoudness(), 1e-4);
  EXPECT_EQ(audio.BusyVoices(), 0);
}

TEST_F(LoopbackAudio, SpatialSourcesSoundFromTheirPlace) {
  auto& ears = engine().CreateObject("Camera");
  ears.AddComponent<platform::AudioListener>();
  // Placed away from the origin, so directions and distances come out right only if they are taken
  // relative to the listener.
  ears.SetWorldPosition({10.0f, 0.0f, 5.0f});
  AudioSource& source = MakeSource("Horn", "Tone");
  source.spatial = true;
  source.Play();

  source.Object().SetWorldPosition({12.0f, 0.0f, 5.0f});  // to the listener's right
  // Channel 1 is the right one and 0 the left. The two are measured one after the other, which
  // works because the tone loops at a steady level.
  const double right_near = SettledLoudness(1), left_near = SettledLoudness(0);
  EXPECT_GT(right_near, 2.0 * left_near);

  // Turned to face the other way (forward -z), the same place is on the left.
  ears.SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
  EXPECT_GT(SettledLoudness(0), 2.0 * SettledLoudness(1));

  // Ten times farther than the reference distance: about a tenth as loud.
  ears.SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
  source.minDistance = 2.0f;
  source.Object().SetWorldPosition({10.0f, 0.0f, 25.0f});  // straight ahead, 20 m
  const double far = SettledLoudness();
  source.Object().SetWorldPosition({10.0f, 0.0f, 7.0f});  // 2 m ahead
  // At 2 m the source is at its minDistance and at full level; at 20 m the expected gain is 2 / 20
  // = 0.1.
  EXPECT_NEAR(far / SettledLoudness(), 0.1, 0.02);
}

TEST_F(LoopbackAudio, PitchChangesTheFrequencyHeard) {
  AudioSource& source = MakeSource("Engine", "Tone");
  source.pitch = 2.0f;
  source.Play();
  // Longer than the 0.2 s read next, so that stretch holds only settled sound and not the silence
  // before the start.
  harness.Seconds(0.3);
  const auto frames = audio.RecentFrames(audio.SampleRate() / 5);
  std::vector<float> left;
  // The frames interleave left and right samples, so every second value starting at 0 is the left
  // channel.
  for (std::size_t i = 0; i < frames.size(); i += 2) left.push_back(frames[i]);
  const double at_880 = audio_test::ToneLevel(left, audio.SampleRate(), 880.0, 0.0, 0.2);
  const double at_440 = audio_test::ToneLevel(left, audio.SampleRate(), 440.0, 0.0, 0.2);
  EXPECT_GT(at_880, 0.2);
  EXPECT_LT(at_440, 0.1 * at_880);
}

TEST_F(LoopbackAudio, UnknownClipIsReportedAndSilent) {
  AudioSource& source = MakeSource("Typo", "Hron");
  // The name was set in code, not read from a scene, so the mistake shows up at Play as a log line
  // and not as a load error.
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(engine().Log().Contains("error: audio: /Typo has no clip named 'Hron'"));
}

TEST_F(LoopbackAudio, BuiltInClipsAreThereByName) {
  for (auto name : platform::BuiltInClipNames()) {
    EXPECT_TRUE(audio.HasClip(name)) << name;
    EXPECT_GT(audio.ClipSeconds(platform::AudioClip(std::string(name))), 0.0) << name;
  }
  AudioSource& horn = MakeSource("Horn", "Horn", /*loop=*/false);
  horn.Play();
  // The horn does not loop, but it is long enough to be sounding still when the measurement ends.
  EXPECT_GT(SettledLoudness(), 0.05);
}

// With every voice busy a new one-shot takes the oldest one-shot's voice, never a clip's.
class FewVoices : public LoopbackAudio {
 protected:
  // Static because its result is passed to the base constructor, before any part of this object
  // exists.
  static platform::AudioOptions TwoVoices() {
    auto options = audio_test::LoopbackOptions();
    options.voices = 2;
    return options;
  }
  FewVoices() : LoopbackAudio(TwoVoices()) {}
};

TEST_F(FewVoices, OneShotsGiveWayToEachOtherNotToClips) {
  AudioSource& music = MakeSource("Music", "Tone");
  music.Play();
  AudioSource& effects = MakeSource("Effects", "");
  // The music holds one of the two voices, so each new one-shot has to take the other from the one
  // before it. That leaves one playing and nothing to report.
  for (int i = 0; i < 4; ++i) {
    effects.PlayOneShot(platform::AudioClip("Noise"));
    harness.Frames(1);
  }
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_EQ(audio.PlayingOneShots(effects), 1);
  EXPECT_FALSE(engine().Log().Contains("error: audio: every voice is busy; /Effects is not heard"));
  AudioSource& more_music = MakeSource("More", "Tone");
  more_music.Play();  // takes the one-shot's voice
  AudioSource& even_more = MakeSource("EvenMore", "Tone");
  // Both voices now belong to looping clips, which do not give way, so this Play fails with a log
  // line and the two others go on.
  even_more.Play();
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_TRUE(more_music.IsPlaying());
  EXPECT_FALSE(even_more.IsPlaying());
  EXPECT_TRUE(engine().Log().Contains("error: audio: every voice is busy; /EvenMore is not heard"));
}

}  // namespace
