// The level's endings: failure, and completion with its save, reward, double reward and
// feedback request.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "gameplay/hud_fixture.h"
#include "gameplay/level_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/preference_store.h"
#include "platform/os/os_services.h"
#include "platform/os/url_opener.h"
#include "platform/ui/widgets.h"

namespace hud_test {
namespace {

constexpr const char* kComplete = "/DriveCanvas/LevelCompleteMainPanel/Card";

// One level to complete and the keys that should be written for it. level counts from 1 and must
// not pass 15, the last level, which has no next one.
struct SaveCase {
  const char* name;
  LevelMode mode;
  int level;
  bool next_already_open;
  const char* next_key;       // "<next>IsLocked", written 0; empty: nothing written
  const char* completed_key;  // "<current>IsCompleted"
};

// GoogleTest finds this by the argument's type and prints the case's name instead of its raw
// bytes.
void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

class Saving : public HudFixture, public ::testing::WithParamInterface<SaveCase> {};

INSTANTIATE_TEST_SUITE_P(
    Progress, Saving,
    ::testing::Values(SaveCase{"hill_first", LevelMode::Hill, 1, false, "Level2IsLocked", "Level1IsCompleted"},
                      SaveCase{"offroad_again", LevelMode::Offroad, 5, true, "", ""},
                      SaveCase{"city_first", LevelMode::City, 7, false, "CityLevel8IsLocked", "CityLevel7IsCompleted"},
                      SaveCase{"parking_first", LevelMode::Parking, 14, false, "ParkingLevel15IsLocked",
                               "ParkingLevel14IsCompleted"},
                      SaveCase{"hill_last", LevelMode::Hill, 15, false, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Compares the preferences before and after completion, then the level items, then the saved file.
// The expectations split at level 15, which has no next level to unlock.
TEST_P(Saving, CompletionUnlocksTheNextLevelOfTheModeAndPays) {
  const SaveCase& c = GetParam();
  Open({.mode = c.mode, .level = c.level});
  GameManager& game = Game();
  const std::vector<LevelItemRef>& list = c.mode == LevelMode::Hill      ? game.HillLevelsDataList
                                          : c.mode == LevelMode::Offroad ? game.OffroadLevelsDataList
                                          : c.mode == LevelMode::City    ? game.CityLevelsDataList
                                                                         : game.ParkingLevelsDataList;
  const LevelItem& current = *list[static_cast<std::size_t>(c.level - 1)];
  // Opened before the snapshot below, so this write is not taken for one made by completion.
  if (c.next_already_open) engine().Prefs().SetInt(list[static_cast<std::size_t>(c.level)]->Name + "IsLocked", 0);
  // The coins are paid in each case, so their entry is left out to make the remaining keys
  // comparable.
  auto without_coins = [&] {
    nlohmann::json j = engine().Prefs().ToJson();
    j.erase("Curreny");
    return j;
  };
  const nlohmann::json keys_before = without_coins();
  const int coins = game.Currency;
  StartEngine();
  Hud().LevelComplete();

  EXPECT_EQ(game.Currency - coins, 500);
  if (*c.next_key) {
    EXPECT_EQ(StoredInt(c.next_key), 0);
    EXPECT_EQ(StoredInt(c.completed_key), 1);
  } else if (c.level < 15) {
    EXPECT_EQ(without_coins(), keys_before) << "no key written";
  }
  if (c.level < 15) {
    EXPECT_FALSE(list[static_cast<std::size_t>(c.level)]->IsLocked);
    EXPECT_TRUE(current.IsCompleted);
    // A zero-based index, so it equals the number of the level just finished: after level 7 it is
    // 7, the entry of level 8.
    EXPECT_EQ(Hud().NextLevelIndex, c.level);
  } else {
    EXPECT_FALSE(current.IsCompleted) << "the last level changes no flag";
    EXPECT_EQ(without_coins(), keys_before) << "no key written";
  }
  // On disk at once.
  platform::PreferenceStore stored(engine().Prefs().File(), engine().Log());
  // A second store knows only what the file holds, so the match shows that completion itself saved
  // the values.
  stored.Load();
  EXPECT_EQ(stored.ToJson(), engine().Prefs().ToJson());
}

// Level 2 is used because level 1 would also bring up the feedback panel: 1 % 3 is 1, while 2 % 3
// is 2.
TEST_F(HudFixture, CompletionShowsTheRewardTheOfferAndStopsTheGame) {
  Open({.level = 2});
  StartEngine();
  Frames(2);
  Hud().LevelComplete();
  EXPECT_TRUE(Game().IsGameEnded);
  EXPECT_EQ(TimeScale(), 0.0f);
  EXPECT_EQ(engine().GetSystem<platform::AudioSystem>()->ListenerVolume(), 0.0f);
  EXPECT_FALSE(Active(kPlay));
  EXPECT_FALSE(Active("/DriveCanvas/MobileDrag"));
  EXPECT_TRUE(Active(kComplete + std::string("/DoubleRewardPanel")));
  EXPECT_FALSE(Active(kComplete + std::string("/LevelCompletePanel")));
  EXPECT_EQ(Text(kComplete + std::string("/DoubleRewardPanel/Reward/RewardTextOnRewardPanel")), "500");
  EXPECT_EQ(Text(kComplete + std::string("/DoubleRewardPanel/Doubled/DoubleRewardTextOnRewardPanel")), "1000");
  // Read while its panel is still hidden: Text needs the object to exist, not to be active.
  EXPECT_EQ(Text(kComplete + std::string("/LevelCompletePanel/Earned/RewardText")), "500");
  EXPECT_FALSE(Active("/DriveCanvas/FeedbackPanel")) << "level 2 asks for no rating";

  // The offer closed: the level-complete view with its ways out.
  EXPECT_EQ(ClicksOf([&] { Tap(kComplete + std::string("/DoubleRewardPanel/NoThanks")); }), 1);
  EXPECT_TRUE(Active(kComplete + std::string("/LevelCompletePanel")));
  EXPECT_FALSE(Active(kComplete + std::string("/DoubleRewardPanel")));
  EXPECT_TRUE(Active(kComplete + std::string("/LevelCompletePanel/Next")));
}

// The reward is 500 at completion and 500 more for the video, 1000 in all. The later calls must
// start no ad request and pay nothing.
TEST_F(HudFixture, TheRewardedVideoDoublesTheRewardOnce) {
  Open();
  StartEngine();
  const int coins = Game().Currency;
  Hud().LevelComplete();
  Seconds(0.5);  // the video has loaded
  Tap(kComplete + std::string("/DoubleRewardPanel/DoubleReward"));
  // The time scale has been 0 since completion, so the ad's progress must not depend on it.
  Seconds(6);  // the video plays to its reward
  EXPECT_TRUE(Hud().IsRewardGiven);
  EXPECT_EQ(Game().Currency - coins, 1000);
  EXPECT_EQ(Text(kComplete + std::string("/LevelCompletePanel/Earned/RewardText")), "1000");
  EXPECT_EQ(Text(kComplete + std::string("/DoubleRewardPanel/Reward/RewardTextOnRewardPanel")), "1000");
  EXPECT_TRUE(Active(kComplete + std::string("/LevelCompletePanel")));
  EXPECT_FALSE(Active(kComplete + std::string("/DoubleRewardPanel")));

  // Neither the button nor a second reward event pays again.
  const std::size_t requests = Sdk().Requests().size();
  // One call takes the button's path and one the ad event's, and the wait leaves time for a second
  // video to pay if one were started.
  Hud().OnDoubleRewardClick();
  Hud().GiveDoubleReward();
  Seconds(6);
  EXPECT_EQ(Sdk().Requests().size(), requests);
  EXPECT_EQ(Game().Currency - coins, 1000);
}

// The event arrives with the level still running, when there is no reward to double; neither the
// coins nor the flag may change.
TEST_F(HudFixture, ARewardEventBeforeCompletionPaysNothing) {
  Open();
  StartEngine();
  const int coins = Game().Currency;
  Hud().GiveDoubleReward();
  EXPECT_EQ(Game().Currency, coins);
  EXPECT_FALSE(Hud().IsRewardGiven);
}

// The expected levels are 1, 4, 7, 10 and 13: 4 % 3 is 1, while 6 % 3 is 0. Each pass opens the
// level again, so the ending of the pass before does not carry over.
TEST_F(HudFixture, FeedbackAfterEveryThirdLevelFromTheFirst) {
  for (int level = 1; level <= 15; ++level) {
    SCOPED_TRACE(level);
    Open({.level = level});
    Hud().LevelComplete();
    EXPECT_EQ(Active("/DriveCanvas/FeedbackPanel"), level % 3 == 1);
  }
}

TEST_F(HudFixture, RateUsOpensTheStorePageAndCloses) {
  Open();
  Hud().LevelComplete();
  ASSERT_TRUE(Active("/DriveCanvas/FeedbackPanel"));
  EXPECT_EQ(ClicksOf([&] { Tap("/DriveCanvas/FeedbackPanel/Card/Rate"); }), 1);
  EXPECT_FALSE(Active("/DriveCanvas/FeedbackPanel"));
  // A cast to a reference throws if the engine has another kind of opener, so the test fails here
  // rather than reading a list that does not exist.
  auto& opener = dynamic_cast<platform::RecordingUrlOpener&>(platform::OsServices::Of(engine()).Opener());
  ASSERT_EQ(opener.Opened().size(), 1u);
  EXPECT_EQ(opener.Opened()[0], platform::OsServices::Of(engine()).Settings().Get("storeDetailsUrl"));
}

// first is the ending called first, held as a member pointer so that one test body serves both;
// panel is what it must show.
struct EndingCase {
  const char* name;
  void (PlayUI::*first)();
  const char* panel;
};

class Endings : public HudFixture, public ::testing::WithParamInterface<EndingCase> {};

INSTANTIATE_TEST_SUITE_P(
    FirstWins, Endings,
    ::testing::Values(EndingCase{"fail", &PlayUI::LevelFail, "/DriveCanvas/LevelFailPanel"},
                      EndingCase{"complete", &PlayUI::LevelComplete, "/DriveCanvas/LevelCompleteMainPanel"}),
    [](const auto& info) { return std::string(info.param.name); });

// Calls one ending and then both, so the first is repeated as well as contradicted. The limit is 5
// seconds so that the 6 second wait at the end runs past it.
TEST_P(Endings, TheFirstEndingIsTheOnlyOne) {
  const EndingCase& c = GetParam();
  Open({.seconds = 5});
  StartEngine();
  const int coins = Game().Currency;
  (Hud().*c.first)();
  EXPECT_TRUE(Active(c.panel));
  EXPECT_EQ(TimeScale(), 0.0f);
  // Whatever the first ending paid, the later calls must not add to it.
  const int paid = Game().Currency - coins;
  Hud().LevelFail();
  Hud().LevelComplete();
  engine().Time().SetTimeScale(1.0f);  // even with time running the timer ends nothing more
  Seconds(6);
  EXPECT_FALSE(Active("/DriveCanvas/TimesUpPanel"));
  EXPECT_EQ(Active("/DriveCanvas/LevelFailPanel"), std::string(c.name) == "fail");
  EXPECT_EQ(Active("/DriveCanvas/LevelCompleteMainPanel"), std::string(c.name) == "complete");
  EXPECT_EQ(Game().Currency - coins, paid);
}

}  // namespace
}  // namespace hud_test
