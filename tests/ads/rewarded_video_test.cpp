/*
 * Checks where the result of a rewarded video goes: coins and a notice in the menu, a doubled
 * reward in the gameplay scene, nothing elsewhere. The table test loads a scene, shows the video,
 * closes it early or lets it run out, then compares coins, hook calls and the loads that follow.
 * Two further tests call the handlers directly and check that a destroyed manager is detached from
 * the video's events.
 */
#include <gtest/gtest.h>

#include <string>

#include "ads_fixture.h"
#include "core/game_manager.h"
#include "platform/ads/rewarded_video_ad.h"
#include "platform/engine/engine.h"
#include "platform/ui/widgets.h"

namespace {

using platform::AdFormat;
using platform::FillPolicy;

enum class Where { Menu, Level, LevelSceneNotGamePlay, LoadingOnly };
enum class Watch { ToTheEnd, ClosedEarly };

// One row of the outcome table. The counts start from the moment of the show, so start-up loads
// and coins already owned are left out.
struct VideoCase {
  const char* name;
  Where where;
  bool fill;
  Watch watch;
  int coins_added;
  int earned_notices;
  int no_ad_notices;
  int doubled;
  std::size_t loads_at_show;    // rewarded loads the show itself asked for
  std::size_t loads_after_end;  // rewarded loads once the video is over
};

class RewardedVideoTest : public AdsFixture, public ::testing::WithParamInterface<VideoCase> {
 protected:
  RewardedVideoTest() : AdsFixture(GetParam().fill ? FillPolicy::Always() : FillPolicy::Never()) {}
};

TEST_P(RewardedVideoTest, RoutesTheResultToTheSceneThatAsked) {
  const VideoCase& c = GetParam();
  Load("Loading");
  Seconds(1);  // GameManager has started and the start-up video load has its answer
  ASSERT_EQ(Requests(AdFormat::RewardedVideo).size(), 1u);
  EXPECT_EQ(Requests(AdFormat::RewardedVideo)[0].ad_unit_id, "video-main");
  // The reference stays valid through the loads below because the manager is kept across scene
  // changes.
  AdsManager& ads = Manager();
  if (c.where == Where::Menu) Load("MainMenu");
  if (c.where == Where::Level) Load("GamePlay");
  if (c.where == Where::LevelSceneNotGamePlay) Load("Other");
  if (c.where != Where::Menu) engine().Time().SetTimeScale(0.0f);  // a finished level stands still
  Seconds(0.5);
  GameManager* game = GameManager::Instance();
  ASSERT_NE(game, nullptr);
  // The balance need not start at zero, so the test compares the difference.
  const int coins = game->Currency;

  const std::size_t before = sdk().Requests().size();
  ads.ShowRewardedVideoAd();
  EXPECT_EQ(Requests(AdFormat::RewardedVideo, before).size(), c.loads_at_show);
  const std::size_t after_show = sdk().Requests().size();
  if (c.watch == Watch::ClosedEarly) {
    // Two seconds in, the video is still running and the reward has not been given; closing now
    // must forfeit it.
    Seconds(2);
    auto* close = engine().FindByPath("/AdSdk/Rewarded Video Ad/Close");
    ASSERT_NE(close, nullptr);
    close->GetComponent<platform::UiButton>()->Click();
  }
  // Long enough for a video left alone to finish, pay out and ask for the next one.
  Seconds(6);

  auto* menu = engine().FindObjectOfType<FakeMenu>();
  auto* level = engine().FindObjectOfType<FakeLevel>();
  EXPECT_EQ(game->Currency - coins, c.coins_added);
  // Scenes other than the menu have no FakeMenu, so a null pointer counts as zero notices. The
  // level is treated the same way below.
  EXPECT_EQ(menu ? menu->earned : 0, c.earned_notices);
  EXPECT_EQ(menu ? menu->no_ad : 0, c.no_ad_notices);
  EXPECT_EQ(level ? level->doubled : 0, c.doubled);
  EXPECT_EQ(Requests(AdFormat::RewardedVideo, after_show).size(), c.loads_after_end);
  if (c.coins_added) {
    // Paid and saved at once.
    platform::PreferenceStore stored(harness_.DataDir() / "prefs.json", engine().Log());
    // A second store reads the file from disk, so the check fails if the new balance was changed
    // in memory and not saved.
    stored.Load();
    EXPECT_EQ(stored.GetInt("Curreny"), game->Currency);
  }
}

// A watched video pays 300 coins in the menu and one doubling in the level. Closing early pays
// nothing and starts no further load. Without fill the show asks for two loads instead of one, and
// the menu alone gets a notice. In the last two rows nobody is paid, yet the finished video is
// still followed by a fresh load.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, RewardedVideoTest,
    ::testing::Values(
        VideoCase{"menu_watched", Where::Menu, true, Watch::ToTheEnd, 300, 1, 0, 0, 1, 1},
        VideoCase{"menu_closed_early", Where::Menu, true, Watch::ClosedEarly, 0, 0, 0, 0, 1, 0},
        VideoCase{"menu_no_video", Where::Menu, false, Watch::ToTheEnd, 0, 0, 1, 0, 2, 0},
        VideoCase{"level_watched", Where::Level, true, Watch::ToTheEnd, 0, 0, 0, 1, 1, 1},
        VideoCase{"level_closed_early", Where::Level, true, Watch::ClosedEarly, 0, 0, 0, 0, 1, 0},
        VideoCase{"level_no_video", Where::Level, false, Watch::ToTheEnd, 0, 0, 0, 0, 2, 0},
        VideoCase{"level_outside_gameplay", Where::LevelSceneNotGamePlay, true, Watch::ToTheEnd, 0, 0, 0, 0, 1, 1},
        VideoCase{"loading_scene", Where::LoadingOnly, true, Watch::ToTheEnd, 0, 0, 0, 0, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

class RewardedHandlersTest : public AdsFixture {};

TEST_F(RewardedHandlersTest, OnlyTheRewardedEventDoesAnything) {
  Load("Loading");
  Load("MainMenu");
  Seconds(1);
  AdsManager& ads = Manager();
  auto& video = *ads.rewardBasedVideo;
  const std::size_t before = sdk().Requests().size();
  const int coins = GameManager::Instance()->Currency;
  // These six events are called by hand and must change neither the coins nor the requests; in
  // particular, closing or failing does not start another load.
  ads.HandleRewardBasedVideoLoaded(video, {});
  ads.HandleRewardBasedVideoFailedToLoad(video, {"No fill"});
  ads.HandleRewardBasedVideoOpened(video, {});
  ads.HandleRewardBasedVideoStarted(video, {});
  ads.HandleRewardBasedVideoClosed(video, {});
  ads.HandleRewardBasedVideoLeftApplication(video, {});
  EXPECT_EQ(sdk().Requests().size(), before);
  EXPECT_EQ(GameManager::Instance()->Currency, coins);
  // The event carries an amount of 1, but the coins grow by MENU_VIDEO_REWARD: the manager's own
  // amount counts, not the one reported.
  ads.HandleRewardBasedVideoRewarded(video, {"coins", 1});
  EXPECT_EQ(GameManager::Instance()->Currency, coins + AdsManager::MENU_VIDEO_REWARD);
  EXPECT_EQ(engine().FindObjectOfType<FakeMenu>()->earned, 1);
  EXPECT_EQ(Requests(AdFormat::RewardedVideo, before).size(), 1u);
}

TEST_F(RewardedHandlersTest, AGoneManagerHearsNothing) {
  Load("Loading");
  Seconds(1);
  // Holding the video separately keeps it available after its manager is gone, so its handler
  // counts can still be read.
  auto video = Manager().rewardBasedVideo;
  engine().Destroy(Manager().Object());
  // The destruction gets a frame to complete. A handler left attached after that could call into
  // an object that no longer exists.
  Frames(1);
  EXPECT_EQ(video->OnAdRewarded.HandlerCount(), 0u);
  EXPECT_EQ(video->OnAdClosed.HandlerCount(), 0u);
}

}  // namespace
