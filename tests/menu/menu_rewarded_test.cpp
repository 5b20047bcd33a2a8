// The watch-a-video button: 300 coins and a notice when a video plays to its end, a no-video
// notice when none can be shown.
#include "menu_fixture.h"
#include "platform/ads/rewarded_video_ad.h"

using menu_test::MenuFixture;

namespace {

// The constructor opens the menu, so each test body starts on the home panel with the first video
// request already answered.
class Rewarded : public MenuFixture {
 protected:
  explicit Rewarded(platform::FillPolicy fill) : MenuFixture(fill) {
    OpenMenu();
    Seconds(0.5);  // the first video's load has been answered
  }
  // This counts video loads since the engine booted, including those made before the button is
  // pressed, so tests compare two readings.
  std::size_t VideoRequests() {
    std::size_t n = 0;
    for (const auto& r : Sdk().Requests())
      if (r.format == platform::AdFormat::RewardedVideo) ++n;
    return n;
  }
};

class RewardedWithFill : public Rewarded {
 protected:
  RewardedWithFill() : Rewarded(platform::FillPolicy::Always()) {}
};

TEST_F(RewardedWithFill, AWatchedVideoPaysThreeHundredCoins) {
  EXPECT_EQ(ClicksOf([&] { Tap("/Canvas/MainMenuPanel/WatchVideo"); }), 1);
  EXPECT_TRUE(Sdk().RewardedVideo()->IsShowing());
  // At 4 s the video is still running and at 5.5 s it is over; the payment has to fall between the
  // two, taking 100 to 400.
  Seconds(4.0);
  EXPECT_EQ(Key("Curreny"), 100) << "paid only at the end of the video";
  Seconds(1.5);
  EXPECT_EQ(Key("Curreny"), 400);
  EXPECT_TRUE(Active("/Canvas/PopupPanel/EarnedCoins"));
  EXPECT_EQ(Text("/Canvas/Hud/Coins/TotalCash"), "400");
  Restart();
  EXPECT_EQ(Key("Curreny"), 400) << "saved at once";
}

TEST_F(RewardedWithFill, TheNoticeGoesAfterThreeSeconds) {
  Tap("/Canvas/MainMenuPanel/WatchVideo");
  // The video has just ended here and the notice is up; the next 3.1 s outlast its three seconds.
  Seconds(5.1);
  ASSERT_TRUE(Active("/Canvas/PopupPanel/EarnedCoins"));
  Seconds(3.1);
  EXPECT_FALSE(Active("/Canvas/PopupPanel"));
}

TEST_F(RewardedWithFill, AVideoClosedEarlyPaysNothing) {
  Tap("/Canvas/MainMenuPanel/WatchVideo");
  Seconds(1.0);
  Tap("/AdSdk/Rewarded Video Ad/Close");
  // The wait is longer than a full video, so a payment still pending after the early close would
  // have arrived.
  Seconds(6.0);
  EXPECT_EQ(Key("Curreny"), 100);
  EXPECT_FALSE(Active("/Canvas/PopupPanel"));
}

class NoFill : public Rewarded {
 protected:
  NoFill() : Rewarded(platform::FillPolicy::Never()) {}
};

TEST_F(NoFill, NoVideoShowsTheNoAdNotice) {
  const std::size_t before = VideoRequests();
  EXPECT_EQ(ClicksOf([&] { Tap("/Canvas/MainMenuPanel/WatchVideo"); }), 1);
  EXPECT_TRUE(Active("/Canvas/PopupPanel/NoAd"));
  EXPECT_FALSE(Active("/Canvas/PopupPanel/EarnedCoins"));
  // Subtracting the earlier reading leaves only the loads this press caused.
  EXPECT_EQ(VideoRequests() - before, 2u) << "one load before asking again, one after";
  // The wait covers the length of a video and of the notice, so neither a late payment nor a
  // lingering popup would be missed.
  Seconds(6.0);
  EXPECT_EQ(Key("Curreny"), 100);
  EXPECT_FALSE(Active("/Canvas/PopupPanel"));
}

}  // namespace
