// The level timer on scaled time, its times-up ending, pause and resume.
#include <gtest/gtest.h>

#include "gameplay/hud_fixture.h"
#include "platform/audio/audio_system.h"
#include "platform/ui/widgets.h"

namespace hud_test {
namespace {

constexpr const char* kTime = "/DriveCanvas/PlayPanel/Timer/TimeLeft";

float ListenerVolume(platform::Engine& engine) { return engine.GetSystem<platform::AudioSystem>()->ListenerVolume(); }

TEST_F(HudFixture, TimerShowsMinutesAndSecondsFromOneSecondAfterTheStart) {
  Open({.seconds = 220});
  StartEngine();
  EXPECT_TRUE(Active(kPlay));
  // 0.99 s and then 0.02 s put the checks on both sides of the one-second step.
  Seconds(0.99);
  EXPECT_EQ(Text(kTime), "00:00") << "the first display comes after a second";
  Seconds(0.02);
  // The first step takes 220 to 219, which is 3 * 60 + 39.
  EXPECT_EQ(Text(kTime), "03:39");
  EXPECT_EQ(Hud().time, 219);
  EXPECT_EQ(Hud().min, 3);
  EXPECT_EQ(Hud().sec, 39);
  // 151.01 s have run in total, so 151 steps leave 69 s.
  Seconds(150);
  EXPECT_EQ(Text(kTime), "01:09");
}

TEST_F(HudFixture, TimesUpOnceAtTheLimitAndEverythingStops) {
  Open({.seconds = 220});
  StartEngine();
  // 219 whole steps leave one second; the next 0.6 s crosses the limit of 220.
  Seconds(219.5);
  EXPECT_EQ(Text(kTime), "00:01");
  EXPECT_FALSE(Game().IsGameEnded);
  const std::size_t ads_before = Sdk().Requests().size();
  Seconds(0.6);
  EXPECT_EQ(Text(kTime), "00:00");
  EXPECT_TRUE(Game().IsGameEnded);
  EXPECT_TRUE(Active("/DriveCanvas/TimesUpPanel"));
  EXPECT_FALSE(Active(kPlay));
  EXPECT_FALSE(Active("/DriveCanvas/MobileDrag"));
  EXPECT_EQ(TimeScale(), 0.0f);
  EXPECT_EQ(ListenerVolume(engine()), 0.0f);
  // The time scale is 0 by now, so the wait for the ad has to run on unscaled time to finish.
  Seconds(1.1);
  EXPECT_TRUE(Active("/AdSdk/Interstitial Ad")) << "the ad wait shows an interstitial";

  // Nothing more happens: the display keeps its value and the other endings do nothing.
  Seconds(30);
  // Both calls come after IsGameEnded is set and must leave their panels hidden.
  Hud().LevelFail();
  Hud().LevelComplete();
  EXPECT_EQ(Text(kTime), "00:00");
  EXPECT_FALSE(Active("/DriveCanvas/LevelFailPanel"));
  EXPECT_FALSE(Active("/DriveCanvas/LevelCompleteMainPanel"));
  EXPECT_LE(Sdk().Requests().size() - ads_before, 1u) << "at most one interstitial reload for one ending";
}

TEST_F(HudFixture, StopTimerHoldsTheDisplayAndEndsNothing) {
  Open({.seconds = 3});
  Hud().StopTimer();  // before any timer runs: nothing to stop
  StartEngine();
  Seconds(1.5);
  EXPECT_EQ(Text(kTime), "00:02");
  Hud().StopTimer();
  // 6.5 s in total is well past the 3 s limit, so a timer still running would have opened the
  // times-up panel.
  Seconds(5);
  EXPECT_EQ(Text(kTime), "00:02");
  EXPECT_FALSE(Active("/DriveCanvas/TimesUpPanel"));
  EXPECT_FALSE(Game().IsGameEnded);
}

TEST_F(HudFixture, ALevelWithNoTimeRunsOutAtTheFirstStep) {
  Open({.seconds = 0});
  StartEngine();
  // The check comes after the first one-second step, which must end the level at 00:00 instead of
  // counting below zero.
  Seconds(1.1);
  EXPECT_EQ(Text(kTime), "00:00");
  EXPECT_TRUE(Active("/DriveCanvas/TimesUpPanel"));
}

TEST_F(HudFixture, PauseFreezesTheTimerAndResumeGoesOnFromTheSameSecond) {
  Open({.seconds = 220});
  StartEngine();
  // Ten steps leave 210 s, and half a second of the eleventh has already run.
  Seconds(10.5);
  EXPECT_EQ(Text(kTime), "03:30");
  const float volume = ListenerVolume(engine());
  EXPECT_EQ(volume, 1.0f);
  EXPECT_EQ(ClicksOf([&] { Tap("/DriveCanvas/PlayPanel/Pause"); }), 1);
  EXPECT_EQ(TimeScale(), 0.0f);
  EXPECT_TRUE(Active("/DriveCanvas/PausePanel"));
  EXPECT_FALSE(Active(kPlay));
  EXPECT_FALSE(Active("/DriveCanvas/MobileDrag"));
  EXPECT_EQ(ListenerVolume(engine()), 0.0f);
  // Long enough for 40 steps if the pause did not hold the timer.
  Seconds(40);
  EXPECT_EQ(Text(kTime), "03:30");
  EXPECT_FALSE(Game().IsGameEnded);

  Tap("/DriveCanvas/PausePanel/Card/Resume");
  EXPECT_EQ(TimeScale(), 1.0f);
  EXPECT_FALSE(Active("/DriveCanvas/PausePanel"));
  EXPECT_TRUE(Active(kPlay));
  EXPECT_TRUE(Active("/DriveCanvas/MobileDrag"));
  EXPECT_EQ(ListenerVolume(engine()), 1.0f);
  // The half second from before the pause counts: 0.5 + 0.6 passes the eleventh step and leaves
  // 209 s. A step begun afresh at resume would still show 03:30 here.
  Seconds(0.6);
  EXPECT_EQ(Text(kTime), "03:29");
}

TEST_F(HudFixture, EscapePausesAndResumes) {
  Open();
  StartEngine();
  Frames(2);
  Key("Escape", true);
  Frames(2);
  EXPECT_EQ(TimeScale(), 1.0f) << "the press acts when the key comes up";
  Key("Escape", false);
  Frames(2);
  EXPECT_TRUE(Active("/DriveCanvas/PausePanel"));
  EXPECT_EQ(TimeScale(), 0.0f);
  Key("Escape", true);
  // The press gets a frame of its own before the release, so the two can be seen as separate key
  // states.
  Frames(1);
  Key("Escape", false);
  Frames(2);
  EXPECT_FALSE(Active("/DriveCanvas/PausePanel"));
  EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(HudFixture, PauseShowsAnInterstitialAndKeepsItsPanelAfterIt) {
  Open();
  StartEngine();
  Tap("/DriveCanvas/PlayPanel/Pause");
  Seconds(1.1);
  ASSERT_TRUE(Active("/AdSdk/Interstitial Ad"));
  At("/AdSdk/Interstitial Ad/Close").GetComponent<platform::UiButton>()->Click();
  Frames(2);
  EXPECT_FALSE(Active("/AdSdk/Interstitial Ad"));
  // The pause panel stays: the ad wait changes nothing on screen.
  Seconds(3);
  EXPECT_TRUE(Active("/DriveCanvas/PausePanel"));
  EXPECT_EQ(TimeScale(), 0.0f);
}

}  // namespace
}  // namespace hud_test
