/*
 * Checks script commands by the exact message each gives, so the wording of a failure is part of
 * what is tested. The ScriptChecks fixture registers Probe, puts one on /Truck, and runs script
 * text through Line, which returns the first failure message or an empty string. The engine
 * outlives each Line call, so tests build up state step by step and the order of their statements
 * matters. Restarting is tested with runners built by hand, because it needs a callback that swaps
 * the engine.
 */
#include <gtest/gtest.h>

#include "platform/ads/ads_sdk.h"
#include "platform/ads/interstitial_ad.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/component_registry.h"
#include "platform/os/os_services.h"
#include "platform/script/script_runner.h"
#include "support/test_support.h"

using namespace platform;
using testing_support::EngineHarness;

namespace {

// Has a field for each kind of value that expect-field compares, and methods taking an int, a
// float, a string or nothing for call to convert arguments to.
class Probe : public Component {
 public:
  float speed = 12.5f;
  int count = 3;
  bool on = true;
  std::string label = "cab";
  // 0.1 has no exact float form, so it prints as 0.10000000149011612 in messages, and comparing it
  // with 0.1 depends on the tolerance.
  Vec3 offset{1.0f, 2.0f, 0.1f};
  Ref<SceneObject> target;
  std::string heard;

  void Add(int n) { count += n; }
  void Scale(float s) { speed *= s; }
  void Rename(std::string text) { label = std::move(text); }
  void Reset() { count = 0; }
};

class ScriptChecks : public ::testing::Test {
 protected:
  ScriptChecks() {
    Engine& e = harness_.engine();
    // Commands find fields and methods by the names given here, so a member left out of this list
    // cannot be reached from a script.
    e.Registry()
        .Register<Probe>("Probe")
        .Field("speed", &Probe::speed)
        .Field("count", &Probe::count)
        .Field("on", &Probe::on)
        .Field("label", &Probe::label)
        .Field("offset", &Probe::offset)
        .Field("target", &Probe::target)
        .Method("Add", &Probe::Add)
        .Method("Scale", &Probe::Scale)
        .Method("Rename", &Probe::Rename)
        .Method("Reset", &Probe::Reset);
    auto& truck = e.CreateObject("Truck");
    probe_ = &truck.AddComponent<Probe>();
    // /Trailer gets no Probe, which lets the tests tell a missing component from a missing object.
    probe_->target = &e.CreateObject("Trailer");
  }

  // Each line on its own: the message of its failure, or "" when it held.
  std::string Line(const std::string& line) {
    // A new runner for each call keeps earlier failures out of Messages and starts line numbers at
    // 1 again, which is why expected messages begin with t.script:1.
    ScriptRunner runner(harness_.engine(), [this] { harness_.Frames(1); });
    if (auto error = runner.Parse(line, "t.script")) return "parse: " + *error;
    // The return value is not needed, since a failure also leaves a message.
    runner.Run();
    return runner.Messages().empty() ? "" : runner.Messages()[0];
  }

  EngineHarness harness_;
  // Not owned: the component lives in the harness's engine, so the pointer must not be used after
  // harness_.Restart().
  Probe* probe_ = nullptr;
};

}  // namespace

TEST_F(ScriptChecks, ExpectFieldReadsAnyRegisteredField) {
  // Without a tolerance, 12.50001 still matches 12.5 and 12.6 does not, while a tolerance of 0.2
  // covers that gap of 0.1. Arrays must have equal length, so [1,2] fails against three numbers. A
  // bad tolerance such as nan fails the line even though the value itself matches.
  const std::pair<const char*, const char*> cases[] = {
      {"expect-field /Truck Probe.speed 12.5", ""},
      {"expect-field /Truck Probe.speed 12.50001", ""},
      {"expect-field /Truck Probe.speed 12.6", "t.script:1: expect-field: Probe.speed is 12.5, expected 12.6"},
      {"expect-field /Truck Probe.speed 12.6 0.2", ""},
      {"expect-field /Truck Probe.count 3", ""},
      {"expect-field /Truck Probe.on true", ""},
      {"expect-field /Truck Probe.label cab", ""},
      {"expect-field /Truck Probe.label \"\\\"cab\\\"\"", ""},
      {"expect-field /Truck Probe.offset [1,2,0.1]", ""},
      {"expect-field /Truck Probe.offset [1,2]", "t.script:1: expect-field: Probe.offset is [1.0,2.0,0.10000000149011612], expected [1,2]"},
      {"expect-field /Truck Probe.target /Trailer", ""},
      {"expect-field /Truck Probe.label 5", "t.script:1: expect-field: Probe.label is \"cab\", expected 5"},
      {"expect-field /Truck Probe.wheels 4", "t.script:1: expect-field: Probe has no field wheels"},
      {"expect-field /Truck Engine.rpm 4", "t.script:1: expect-field: unknown component type Engine"},
      {"expect-field /Trailer Probe.count 3", "t.script:1: expect-field: /Trailer has no Probe"},
      {"expect-field /Nowhere Probe.count 3", "t.script:1: expect-field: no object at /Nowhere"},
      {"expect-field /Truck speed 3", "t.script:1: expect-field: not Component.field: speed"},
      {"expect-field /Truck Probe.speed 12.5 nan", "t.script:1: expect-field: not a tolerance: nan"},
  };
  for (auto [line, message] : cases) EXPECT_EQ(Line(line), message) << line;
}

TEST_F(ScriptChecks, CallRunsABoundMethodWithItsArgument) {
  // The cases run in order on the same probe, and the checks after the loop depend on their
  // combined effect. SceneObject can be named like a component, so /Trailer accepts the call
  // although it has no Probe.
  const std::pair<const char*, const char*> cases[] = {
      {"call /Truck Probe.Add 4", ""},
      {"call /Truck Probe.Scale 2", ""},
      {"call /Truck Probe.Rename \"semi cab\"", ""},
      {"call /Truck Probe.Add 1.5", "t.script:1: call: not an int: 1.5"},
      {"call /Truck Probe.Add", "t.script:1: call: the method takes an argument"},
      {"call /Truck Probe.Reset 1", "t.script:1: call: the method takes no argument"},
      {"call /Truck Probe.Fly", "t.script:1: call: Probe has no action method Fly"},
      {"call /Trailer SceneObject.SetActive false", ""},
      {"call /Trailer SceneObject.SetActive maybe", "t.script:1: call: not true or false: maybe"},
  };
  for (auto [line, message] : cases) EXPECT_EQ(Line(line), message) << line;
  // 3 + 4 = 7 shows that the refused calls changed nothing: Add 1.5 was not rounded and added, and
  // Reset 1 did not set the count to 0.
  EXPECT_EQ(probe_->count, 7);
  EXPECT_FLOAT_EQ(probe_->speed, 25.0f);
  EXPECT_EQ(probe_->label, "semi cab");
  // Still inactive from the call with false, so the refused value maybe did not switch it back on.
  EXPECT_FALSE(harness_.engine().FindByPath("/Trailer")->ActiveSelf());
}

TEST_F(ScriptChecks, LogAndSavedGameChecks) {
  Engine& e = harness_.engine();
  e.Log().Write("Awake Called");
  EXPECT_EQ(Line("expect-no-log \"Sleep Called\""), "");
  EXPECT_EQ(Line("expect-no-log \"Awake Called\""), "t.script:1: expect-no-log: the log holds \"Awake Called\"");

  // In memory is not on disk.
  e.Prefs().SetInt("Curreny", 100);
  // expect-key reads the values in memory, while expect-saved-key reads prefs.json, which does not
  // exist until Save is called.
  EXPECT_EQ(Line("expect-key Curreny 100"), "");
  EXPECT_EQ(Line("expect-saved-key Curreny 100"),
            "t.script:1: expect-saved-key: no saved game at " + (harness_.DataDir() / "prefs.json").string());
  ASSERT_TRUE(e.Prefs().Save());
  // Both changes come after Save, so memory and disk now differ: the file still holds 100 and has
  // no Gdpr, which is what the next two checks tell apart.
  e.Prefs().SetInt("Curreny", 5);
  e.Prefs().SetString("Gdpr", "ShowRelevant");
  EXPECT_EQ(Line("expect-saved-key Curreny 100"), "");
  EXPECT_EQ(Line("expect-saved-key Gdpr ShowRelevant"), "t.script:1: expect-saved-key: no stored key Gdpr");
  // A file that cannot be parsed must be reported as damaged, not as a missing game or a missing
  // key.
  testing_support::WriteFile(harness_.DataDir() / "prefs.json", "{ torn");
  EXPECT_NE(Line("expect-saved-key Curreny 100").find("is damaged: not valid JSON"), std::string::npos);
}

TEST_F(ScriptChecks, TimeScaleStopsScaledTimeAndTakesSaneValuesOnly) {
  Engine& e = harness_.engine();
  // wait counts real time. At scale 0 the scaled clock does not move, so a wait measured on it
  // would never end.
  EXPECT_EQ(Line("set-time-scale 0\nwait 1"), "");
  EXPECT_EQ(e.Time().Time(), 0.0) << "scaled time stood still";
  EXPECT_GE(e.Time().RealTime(), 1.0);
  EXPECT_EQ(Line("set-time-scale 2"), "");
  EXPECT_FLOAT_EQ(e.Time().TimeScale(), 2.0f);
  // Text that parses as a number can still be refused: nan and inf are not usable scales, -1 is
  // below the range and 1e9 is above 100.
  for (const char* bad : {"nan", "-1", "inf", "1e9"})
    EXPECT_EQ(Line(std::string("set-time-scale ") + bad),
              std::string("t.script:1: set-time-scale: not a time scale from 0 to 100: ") + bad);
  // Each refused value left the earlier scale of 2 in place.
  EXPECT_FLOAT_EQ(e.Time().TimeScale(), 2.0f);
}

TEST_F(ScriptChecks, OutsideWorldChecks) {
  Engine& e = harness_.engine();
  // Must come before Install, since it checks the answer given while no URL opener exists.
  EXPECT_EQ(Line("expect-opened https://store.example/truck"), "t.script:1: expect-opened: no URL opener in this run");
  auto& os = OsServices::Install(e, BuildSettings(), std::make_unique<RecordingUrlOpener>(e.Log()));
  os.OpenUrl("https://store.example/truck");
  // This call adds nothing to the opened list: the failure message below names the https address
  // alone.
  os.OpenUrl("file:///etc/passwd");
  EXPECT_EQ(Line("expect-opened https://store.example/truck"), "");
  EXPECT_EQ(Line("expect-opened file:///etc/passwd"),
            "t.script:1: expect-opened: not opened: file:///etc/passwd (opened: https://store.example/truck)");

  AudioOptions audio;
  audio.output = AudioOutput::Loopback;
  InstallAudio(e, audio);
  auto& beep = e.CreateObject("Beep").AddComponent<AudioSource>();
  // With playOnAwake on, the source could already be playing after the first frame, and the check
  // for silence would fail.
  beep.playOnAwake = false;
  // Looping keeps the clip from running out between Play and the checks that follow.
  beep.loop = true;
  beep.clip = AudioClip("ReverseBeep");
  harness_.Frames(1);
  EXPECT_EQ(Line("expect-silent /Beep"), "");
  EXPECT_EQ(Line("expect-playing /Beep"), "t.script:1: expect-playing: /Beep is silent");
  beep.Play();
  EXPECT_EQ(Line("expect-playing /Beep"), "");
  EXPECT_EQ(Line("expect-silent /Beep"), "t.script:1: expect-silent: /Beep is playing");
  // The source is not stopped, only muted, so expect-silent goes by what can be heard and not by
  // whether the clip is running.
  beep.mute = true;
  EXPECT_EQ(Line("expect-silent /Beep"), "") << "muted is not heard";
  EXPECT_EQ(Line("expect-playing /Truck"), "t.script:1: expect-playing: no audio source at /Truck");

  AdsSdk& ads = InstallAds(e);
  EXPECT_EQ(Line("expect-ad-request interstitial"), "t.script:1: expect-ad-request: no interstitial request");
  auto inter = ads.CreateInterstitial("inter-1");
  inter->LoadAd(AdRequestBuilder().AddExtra("npa", "1").AddExtra("max_ad_content_rating", "G").Build());
  // With no extras given, any interstitial request will do. With extras, one request must carry
  // all the pairs named, so npa=0 fails against the npa=1 that was sent, and the message shows the
  // last request to compare with.
  EXPECT_EQ(Line("expect-ad-request interstitial"), "");
  EXPECT_EQ(Line("expect-ad-request interstitial npa=1 max_ad_content_rating=G"), "");
  EXPECT_EQ(Line("expect-ad-request interstitial npa=0"),
            "t.script:1: expect-ad-request: 1 interstitial request(s), none with those extras (last: "
            "{\"extras\":{\"max_ad_content_rating\":\"G\",\"npa\":\"1\"}})");
  EXPECT_EQ(Line("expect-ad-request popup"),
            "t.script:1: expect-ad-request: not an ad kind (banner, interstitial, rewarded): popup");
}

TEST_F(ScriptChecks, RestartRunsTheRestOnTheNewEngine) {
  int restarts = 0;
  // The callback goes through harness_ instead of holding an engine, so after a restart it
  // advances the new one.
  ScriptRunner runner(harness_.engine(), [&] { harness_.Frames(1); });
  runner.SetRestart([&] {
    ++restarts;
    harness_.Restart();  // a new engine on the same data folder
    // Hands the runner the engine to use for the remaining lines. The second member lists reasons
    // for a failed start and is empty on success.
    return ScriptRunner::Restarted{&harness_.engine(), {}};
  });
  // Parse returns an error when it fails, so false here means the script was accepted. Finding
  // Fresh after the restart shows that the key reached the new engine through the shared data
  // folder.
  ASSERT_FALSE(runner.Parse("set-key Fresh 1\nwait-frames 3\nrestart\nexpect-key Fresh 1\nexpect-no-key Probe\n"
                            "wait-frames 2\n", "t.script"));
  EXPECT_EQ(runner.Run(), 0);
  EXPECT_EQ(restarts, 1);
  // The 3 frames waited before the restart counted on the old engine, so the new one has only the
  // 2 that follow, not 5.
  EXPECT_EQ(harness_.engine().Time().FrameCount(), 2) << "the lines after it ran on the new engine";

  ScriptRunner failing(harness_.engine(), [&] { harness_.Frames(1); });
  // A null engine marks a failed restart, and the text beside it ends up in the failure message.
  // With no engine to run on, the expect-key line is never tried, so there is one message and not
  // two.
  failing.SetRestart([] { return ScriptRunner::Restarted{nullptr, {"the data folder is in use"}}; });
  ASSERT_FALSE(failing.Parse("restart\nexpect-key Fresh 1\n", "t.script"));
  EXPECT_EQ(failing.Run(), 1);
  ASSERT_EQ(failing.Messages().size(), 1u) << "the run ends with the failed restart";
  EXPECT_EQ(failing.Messages()[0], "t.script:1: restart: the game did not start again: the data folder is in use");

  // Without SetRestart the command fails its line with a message of its own, and the harness's
  // engine is left as it was.
  ScriptRunner plain(harness_.engine(), [&] { harness_.Frames(1); });
  ASSERT_FALSE(plain.Parse("restart\n", "t.script"));
  EXPECT_EQ(plain.Run(), 1);
  EXPECT_EQ(plain.Messages()[0], "t.script:1: restart: this run cannot restart the game");
}
