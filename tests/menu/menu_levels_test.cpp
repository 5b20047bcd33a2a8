// Mode and level selection: level marking from the stored progress, the glow and selection
// rules, and Play, which leaves for the level behind an interstitial.
#include "menu_fixture.h"
#include "platform/ui/widgets.h"

using menu_test::MenuFixture;

namespace {

// One row ties together the spellings a mode goes by: name builds the panel path, key_prefix
// builds the stored keys, and code picks the selection field in Selected. For Hill, level 4 is the
// button /Canvas/HillLevelsPanel/Grid/Level4 and the key Level4IsLocked.
struct ModeInfo {
  int code;
  const char* name;
  const char* key_prefix;  // catalogue names of the mode's levels
};
// The tests index this table directly (0 Hill, 1 Offroad, 2 City, 3 Parking), so reordering the
// rows changes which mode they exercise.
const ModeInfo kModes[] = {{1, "Hill", "Level"}, {2, "Offroad", "OffLevel"}, {3, "City", "CityLevel"},
                           {4, "Parking", "ParkingLevel"}};

class Levels : public MenuFixture {
 protected:
  // The fill policy is passed through so that a derived fixture can run the same helpers with no
  // ads to show.
  explicit Levels(platform::FillPolicy fill = platform::FillPolicy::Always()) : MenuFixture(fill) {}
  // Levels count from 1 to 15; City level 7 gives /Canvas/CityLevelsPanel/Grid/Level7.
  std::string Button(const ModeInfo& mode, int n) {
    return std::string("/Canvas/") + mode.name + "LevelsPanel/Grid/Level" + std::to_string(n);
  }
  // The path must name an object that carries a UiButton, because the component is dereferenced
  // without a check.
  bool Interactable(const std::string& button) { return At(button).GetComponent<platform::UiButton>()->interactable; }
  const std::string& Status(const std::string& button) { return Text(button + "/LevelStatus"); }
  bool Glows(const std::string& button) { return Active(button + "/Glow"); }
  // Progress as the level-complete path stores it: levels 1..completed done, the next unlocked.
  void Complete(const ModeInfo& mode, int completed) {
    // The lock key is cleared for one level more than was completed, capped at 15. With completed
    // 3, levels 1 to 4 open; with completed 15 there is no level 16 to open.
    for (int n = 1; n <= completed + 1 && n <= 15; ++n) SetKey(mode.key_prefix + std::to_string(n) + "IsLocked", 0);
    for (int n = 1; n <= completed; ++n) SetKey(mode.key_prefix + std::to_string(n) + "IsCompleted", 1);
  }
  // The default branch serves Parking (code 4), so a new row in kModes needs its own case here or
  // it would read the Parking selection.
  LevelItemRef Selected(const ModeInfo& mode) {
    switch (mode.code) {
      case 1: return Game().SelectedHillLevel;
      case 2: return Game().SelectedOffroadLevel;
      case 3: return Game().SelectedCityLevel;
      default: return Game().SelectedParkingLevel;
    }
  }
  // This relies on a small truck being on the stand, as on a first start. With a tractor such as
  // truck 3 the second tap would open the trailer showroom instead.
  void ToModes() {
    Tap("/Canvas/MainMenuPanel/Play");
    Tap("/Canvas/TruckSelectionPanel/PlayTruck");
  }
};

// Only the Hill button is pressed, yet all four modes are checked, because opening one mode marks
// the levels of every mode.
TEST_F(Levels, FirstStartOnlyLevelOneOfEveryModeIsOpenSelectedAndGlowing) {
  OpenMenu();
  ToModes();
  EXPECT_EQ(ClicksOf([&] { Tap("/Canvas/ModeSelectionPanel/Hill"); }), 1);
  for (const ModeInfo& mode : kModes) {
    EXPECT_TRUE(Interactable(Button(mode, 1))) << mode.name;
    EXPECT_EQ(Status(Button(mode, 1)), "Select") << mode.name;
    EXPECT_TRUE(Glows(Button(mode, 1))) << mode.name;
    for (int n = 2; n <= 15; ++n) {
      EXPECT_FALSE(Interactable(Button(mode, n))) << mode.name << n;
      EXPECT_EQ(Status(Button(mode, n)), "Locked");
      EXPECT_FALSE(Glows(Button(mode, n)));
    }
    // For Hill, status and glow are read above before any frame has run; the padlock is read only
    // after one has.
    Frames(1);
    EXPECT_FALSE(Active(Button(mode, 1) + "/Lock")) << "the padlock goes with the lock";
    EXPECT_TRUE(Active(Button(mode, 2) + "/Lock"));
    ASSERT_NE(Selected(mode), nullptr);
    EXPECT_EQ(Selected(mode)->Id, 1) << mode.name;
  }
  EXPECT_TRUE(Game().IsHillMode);
  // The index counts from 0, so 0 stands for level 1.
  EXPECT_EQ(Menu().MaxCityLevelUnlockedIndex, 0);
}

// Three completed levels leave levels 1 to 4 unlocked, and the highest unlocked one, level 4, is
// what the menu should choose.
TEST_F(Levels, CompletedLevelsAreMarkedAndTheNextOneIsPreselected) {
  Complete(kModes[0], 3);
  Restart();
  OpenMenu();
  ToModes();
  Tap("/Canvas/ModeSelectionPanel/Hill");
  const ModeInfo& hill = kModes[0];
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(Status(Button(hill, n)), "Completed") << n;
  EXPECT_EQ(Status(Button(hill, 4)), "Select");
  EXPECT_TRUE(Glows(Button(hill, 4)));
  EXPECT_FALSE(Interactable(Button(hill, 5)));
  // Index 3 and Id 4 are the same level: the index counts from 0 and the Id from 1.
  EXPECT_EQ(Menu().MaxHillLevelUnlockedIndex, 3);
  EXPECT_EQ(Selected(hill)->Id, 4);
  EXPECT_EQ(Status(Button(kModes[1], 1)), "Select") << "other modes keep their own progress";

  // Picking level 2: only it glows and it is the selection.
  EXPECT_EQ(ClicksOf([&] { Tap(Button(hill, 2)); }), 1);
  for (int n = 1; n <= 15; ++n) EXPECT_EQ(Glows(Button(hill, n)), n == 2) << n;
  EXPECT_EQ(Selected(hill)->Id, 2);
  // IsHillMode is left out because the Hill button pressed earlier has set it.
  EXPECT_FALSE(Game().IsOffroadMode || Game().IsCityMode || Game().IsParkingMode) << "a level sets no mode";

  // Reopening the panel in the same visit: level 4 glows and is chosen again, level 2 keeps its glow.
  Tap("/Canvas/HillLevelsPanel/Back");
  Tap("/Canvas/ModeSelectionPanel/Hill");
  EXPECT_TRUE(Glows(Button(hill, 4)));
  EXPECT_TRUE(Glows(Button(hill, 2)));
  EXPECT_EQ(Selected(hill)->Id, 4);
}

// With every level done there is no next one to unlock, so the choice must stop at index 14, which
// is level 15, instead of running past the grid.
TEST_F(Levels, AllFifteenOpenSelectsTheLast) {
  Complete(kModes[3], 15);
  Restart();
  OpenMenu();
  ToModes();
  Tap("/Canvas/ModeSelectionPanel/Parking");
  const ModeInfo& parking = kModes[3];
  for (int n = 1; n <= 15; ++n) EXPECT_EQ(Status(Button(parking, n)), "Completed") << n;
  EXPECT_TRUE(Glows(Button(parking, 15)));
  EXPECT_EQ(Menu().MaxParkingLevelUnlockedIndex, 14);
  EXPECT_EQ(Selected(parking)->Id, 15);
}

// Hill is visited first so that the Offroad press has an earlier flag to clear; starting with
// Offroad would not show that.
TEST_F(Levels, EachModeButtonSetsOnlyItsFlag) {
  OpenMenu();
  ToModes();
  Settle();
  Tap("/Canvas/ModeSelectionPanel/Hill");
  Settle();
  Tap("/Canvas/HillLevelsPanel/Back");
  Settle();
  Tap("/Canvas/ModeSelectionPanel/Offroad");
  EXPECT_TRUE(Game().IsOffroadMode);
  EXPECT_FALSE(Game().IsHillMode || Game().IsCityMode || Game().IsParkingMode);
  Settle();
  EXPECT_EQ(ShownPanel(), "OffroadLevelsPanel");
  Tap("/Canvas/OffroadLevelsPanel/Back");
  Settle();
  EXPECT_EQ(ShownPanel(), "ModeSelectionPanel");
}

TEST_F(Levels, AModeCodeOutsideTheListMovesNothingButStillMarksLevels) {
  Complete(kModes[2], 2);
  Restart();
  OpenMenu();
  ToModes();
  Settle();
  // The handler is called directly because the code has to be one that kModes does not hold.
  const int clicks = ClicksOf([&] { Menu().OnHillOrOffroadModeClick(9); });
  Settle();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(ShownPanel(), "ModeSelectionPanel");
  EXPECT_FALSE(Game().IsHillMode || Game().IsOffroadMode || Game().IsCityMode || Game().IsParkingMode);
  EXPECT_EQ(Status(Button(kModes[2], 2)), "Completed");
  // Two completed City levels unlock the third, so marking has run for City although no mode was
  // entered.
  EXPECT_EQ(Selected(kModes[2])->Id, 3);
}

TEST_F(Levels, PlayLoadsTheLevelSceneBehindAnInterstitial) {
  OpenMenu();
  // The wait gives the interstitial time to load before Play needs it.
  Seconds(0.5);
  ToModes();
  Tap("/Canvas/ModeSelectionPanel/City");
  Settle();
  // The clock is read before the tap, so the time spent in Settle counts towards the total checked
  // at the end.
  const double pressed = engine().Time().RealTime();
  EXPECT_EQ(ClicksOf([&] { Tap("/Canvas/CityLevelsPanel/Play"); }), 1);
  Settle();
  EXPECT_EQ(ShownPanel(), "LoadingPanel");
  // Settling has to stay short, or the ad could already be gone when the next check looks for it.
  EXPECT_TRUE(engine().Time().RealTime() - pressed < 2.0);
  Seconds(0.6);
  EXPECT_TRUE(Sdk().FullScreenAdShowing());
  engine().Time().SetTimeScale(0.0f);  // real-time waits go on regardless
  double loaded = 0;
  // The cap of 600 frames ends the loop if the scene never changes. The time is taken after each
  // frame, so loaded ends as the time of the first frame that has GamePlay active.
  for (int i = 0; i < 600 && engine().ActiveSceneName() != "GamePlay"; ++i) {
    Frames(1);
    loaded = engine().Time().RealTime();
  }
  ASSERT_EQ(engine().ActiveSceneName(), "GamePlay");
  EXPECT_NEAR(loaded - pressed, 4.0, 0.1) << "1 s to the ad, 1 s on it, then 2 s";
  EXPECT_TRUE(Game().IsCityMode);
  EXPECT_EQ(Game().SelectedCityLevel->Id, 1);
}

class LevelsWithoutAds : public Levels {
 protected:
  LevelsWithoutAds() : Levels(platform::FillPolicy::Never()) {}
};

TEST_F(LevelsWithoutAds, PlayStillLoadsTheLevelWhenNoInterstitialCame) {
  OpenMenu();
  ToModes();
  Tap("/Canvas/ModeSelectionPanel/Hill");
  // There is no Settle after the tap here; the loop below runs the frames and measures the whole
  // wait.
  const double pressed = engine().Time().RealTime();
  Tap("/Canvas/HillLevelsPanel/Play");
  double loaded = 0;
  for (int i = 0; i < 600 && engine().ActiveSceneName() != "GamePlay"; ++i) {
    Frames(1);
    loaded = engine().Time().RealTime();
  }
  ASSERT_EQ(engine().ActiveSceneName(), "GamePlay");
  EXPECT_NEAR(loaded - pressed, 5.0, 0.1) << "three checks about 1 s apart, then 2 s";
  EXPECT_FALSE(Sdk().FullScreenAdShowing());
}

TEST_F(Levels, PlayWithNoModeSetSlidesNothingButStillLoads) {
  OpenMenu();
  // Called from the home panel, before any mode button has set a flag, so there is no level panel
  // to slide away.
  Menu().OnLevelSelectionPlayButtonClick();
  Settle();
  EXPECT_EQ(ShownPanel(), "MainMenuPanel");
  // The load behind an interstitial takes about 4 s, so 5 s on top of settling is enough.
  Seconds(5.0);
  EXPECT_EQ(engine().ActiveSceneName(), "GamePlay");
}

}  // namespace
