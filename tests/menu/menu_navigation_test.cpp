// The menu shell: start-up, the panel graph and its cameras, the arrival from a level's
// next-level button, notifications, the coin label, consent, links and exit.
#include "ads/ads_manager.h"
#include "gameplay/play_ui.h"
#include "menu_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/widgets.h"
#include "sound/sound_manager.h"

using menu_test::MenuFixture;

namespace {

// Button names in this file leave out this prefix, and Go and the panel-graph test put it back.
constexpr const char* kPanels = "/Canvas/";

// Go is for walking through panels, since it waits for the slide to end. Tap is used where clicks
// are counted or where an overlay opens or closes at once.
class MenuNavigation : public MenuFixture {
 protected:
  // The rig on the stand: its truck (1-based) and trailer, bought beforehand.
  void StartWithRig(int truck, int trailer = 1) {
    // The first truck and the first trailer are open from the start, so only higher numbers need
    // their lock cleared.
    if (truck > 1) SetKey("Truck" + std::to_string(truck) + "IsLocked", 0);
    if (trailer > 1) SetKey("Trailer" + std::to_string(trailer) + "IsLocked", 0);
    // The stored selection counts from 0 while the lock keys count from 1: truck 3 clears
    // Truck3IsLocked and stores 2.
    SetKey("SelectedTruck", truck - 1);
    SetKey("SelectedTrailer", trailer - 1);
    // The values are written before the restart so that the menu finds them at start-up, as it
    // would on a new run of the game.
    Restart();
    OpenMenu();
  }
  void Go(const std::string& button) {
    Tap(kPanels + button);
    Settle();
  }
  // Both cameras are examined, so this is false if both are active or neither is, and likewise for
  // MenuCamera.
  bool ShowroomCamera() { return Active("/RotatingCamera") && !Active("/AnimatedCamera"); }
  bool MenuCamera() { return Active("/AnimatedCamera") && !Active("/RotatingCamera"); }
  // AdsManager must have been created by the boot scene before this is called.
  bool AdsMoveOn() { return AdsManager::Instance()->MoveOnAfterAd(); }
};

// Every edge of the panel graph, with the camera each panel uses.
struct Edge {
  // The name becomes the test's suffix, so it has to be unique in the table and use characters
  // GoogleTest accepts in a test name.
  const char* name;
  int truck;                       // truck on the stand (1-based)
  std::vector<std::string> route;  // buttons that reach the starting panel
  std::string press;               // the button under test
  std::string to;                  // panel shown afterwards
  bool showroom_camera;
};

class PanelGraph : public MenuNavigation, public ::testing::WithParamInterface<Edge> {};

TEST_P(PanelGraph, SlidesToItsPanelWithItsCamera) {
  const Edge& edge = GetParam();
  // The truck decides which edges exist: trucks 1 and 2 go straight to mode selection, while 3, 4
  // and 5 pass through the trailer showroom.
  StartWithRig(edge.truck);
  for (const auto& step : edge.route) Go(step);
  // Only the last press is counted. No frame passes inside ClicksOf, so the panels are compared
  // after the Settle that follows.
  int clicks = ClicksOf([&] { Tap(kPanels + edge.press); });
  Settle();
  EXPECT_EQ(ShownPanel(), edge.to);
  EXPECT_EQ(ShowroomCamera(), edge.showroom_camera);
  EXPECT_EQ(MenuCamera(), !edge.showroom_camera);
  EXPECT_EQ(clicks, 1);
}

const std::string kPlay = "MainMenuPanel/Play";
const std::string kTruckPlay = "TruckSelectionPanel/PlayTruck";
const std::string kTrailerPlay = "TrailerSelectionPanel/PlayTrailer";
const std::string kHill = "ModeSelectionPanel/Hill";

// Each route has to suit its truck. Back5WithTractor needs three presses to reach mode selection,
// Back5WithSmallTruck only two, and the same Back button then leads to different panels.
INSTANTIATE_TEST_SUITE_P(
    Menu, PanelGraph,
    ::testing::Values(
        Edge{"HomePlay", 1, {}, kPlay, "TruckSelectionPanel", true},
        Edge{"Back1FromTruckShowroom", 1, {kPlay}, "TruckSelectionPanel/Back", "MainMenuPanel", false},
        Edge{"SmallTruckSkipsTrailers", 2, {kPlay}, kTruckPlay, "ModeSelectionPanel", false},
        Edge{"TractorOpensTrailers", 3, {kPlay}, kTruckPlay, "TrailerSelectionPanel", true},
        Edge{"Back4FromTrailerShowroom", 4, {kPlay, kTruckPlay}, "TrailerSelectionPanel/Back", "TruckSelectionPanel",
             true},
        Edge{"TrailerPlay", 5, {kPlay, kTruckPlay}, kTrailerPlay, "ModeSelectionPanel", false},
        Edge{"Back5WithSmallTruck", 1, {kPlay, kTruckPlay}, "ModeSelectionPanel/Back", "TruckSelectionPanel", true},
        Edge{"Back5WithTractor", 3, {kPlay, kTruckPlay, kTrailerPlay}, "ModeSelectionPanel/Back",
             "TrailerSelectionPanel", true},
        Edge{"ModeOpensItsLevels", 1, {kPlay, kTruckPlay}, "ModeSelectionPanel/City", "CityLevelsPanel", false},
        Edge{"Back6FromLevels", 1, {kPlay, kTruckPlay, kHill}, "HillLevelsPanel/Back", "ModeSelectionPanel", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuNavigation, Back5WithATractorPutsTheTrailerBackOnTheStand) {
  // This stores truck index 2 and trailer index 1, which are Truck3 and Trailer2.
  StartWithRig(3, 2);
  Go(kPlay);
  Go(kTruckPlay);
  Go(kTrailerPlay);
  EXPECT_TRUE(Active("/Showroom/Models/Trailers/Trailer2")) << "the trailer stays on the stand in mode selection";
  Go("ModeSelectionPanel/Back");
  EXPECT_TRUE(Active("/Showroom/Models/Trailers/Trailer2"));
  // The two model groups take turns on the stand, so the truck must be hidden while the trailer
  // shows.
  EXPECT_FALSE(Active("/Showroom/Models/Trucks/Truck3"));
  // The Play button shows because this trailer was unlocked beforehand.
  EXPECT_TRUE(Active("/Canvas/TrailerSelectionPanel/PlayTrailer"));
}

// Codes that move nothing: 2 only closes settings, 6 without a mode, and unknown codes.
TEST_F(MenuNavigation, BackCodesThatMoveNoPanel) {
  OpenMenu();
  // Starting in the truck showroom makes a wrong move visible, since both the panel and the camera
  // differ from those of the home screen.
  Go(kPlay);
  Tap("/Canvas/Hud/Settings");
  EXPECT_TRUE(Active("/Canvas/SettingsPanel"));
  // Settings is opened once, before the loop, so only code 2 finds it open; the other codes check
  // that it stays closed. Code 6 comes with no mode flag set, as no mode button has been pressed.
  for (int code : {2, 6, 0, 3, 7, -1, 100}) {
    const int clicks = ClicksOf([&] { Menu().OnBackClick(code); });
    Settle();
    EXPECT_EQ(clicks, 1) << code;
    EXPECT_EQ(ShownPanel(), "TruckSelectionPanel") << code;
    EXPECT_TRUE(ShowroomCamera()) << code;
    EXPECT_FALSE(Active("/Canvas/SettingsPanel")) << code;
  }
}

TEST_F(MenuNavigation, OverlaysOpenAndCloseFromAnyPanel) {
  OpenMenu();
  Go(kPlay);
  EXPECT_EQ(ClicksOf([&] { Tap("/Canvas/Hud/Settings"); }), 1);
  EXPECT_TRUE(Active("/Canvas/SettingsPanel"));
  Tap("/Canvas/SettingsPanel/Box/Close");
  EXPECT_FALSE(Active("/Canvas/SettingsPanel"));
  // The Privacy button belongs to the home panel, so the showroom has to be left first.
  Go("TruckSelectionPanel/Back");
  EXPECT_EQ(ClicksOf([&] { Tap("/Canvas/MainMenuPanel/Privacy"); }), 1);
  EXPECT_TRUE(Active("/Canvas/GdprPanel"));
  EXPECT_EQ(ClicksOf([&] { Tap("/Canvas/GdprPanel/Box/Close"); }), 1);
  EXPECT_FALSE(Active("/Canvas/GdprPanel"));
  EXPECT_EQ(ShownPanel(), "MainMenuPanel");
}

TEST_F(MenuNavigation, StartUpShowsTheStoredTruckAndResetsTheTimeScale) {
  SetKey("Truck4IsLocked", 0);
  // Index 3 is the fourth truck, which is why Truck4 shows below and the selected item's Id is 4.
  SetKey("SelectedTruck", 3);
  Restart();
  engine().Time().SetTimeScale(0.0f);  // as a paused level leaves it
  OpenMenu();
  EXPECT_EQ(engine().Time().TimeScale(), 1.0f);
  EXPECT_EQ(Menu().SelectedTruckIndex, 3);
  for (int i = 1; i <= 5; ++i)
    EXPECT_EQ(Active("/Showroom/Models/Trucks/Truck" + std::to_string(i)), i == 4) << i;
  for (int i = 1; i <= 3; ++i)
    EXPECT_FALSE(Active("/Showroom/Models/Trailers/Trailer" + std::to_string(i))) << "trailers wait for their showroom";
  EXPECT_TRUE(Active("/Canvas/TruckSelectionPanel/PlayTruck"));
  EXPECT_FALSE(Active("/Canvas/TruckSelectionPanel/BuyTruck"));
  EXPECT_EQ(Game().SelectedTruck->Id, 4);
  EXPECT_EQ(Game().SelectedTrailer->Id, 1);
}

// The steps follow one timeline: the loading panel, the ad about a second in, two more seconds of
// waiting after it, then the truck showroom.
TEST_F(MenuNavigation, ArrivalFromTheNextLevelButtonRunsAnInterstitialThenOpensTheShowroom) {
  SetKey("Truck2IsLocked", 0);
  SetKey("SelectedTruck", 1);
  Restart();
  Seconds(0.5);  // the boot scene's interstitial has loaded
  // The flag is set before OpenMenu because the menu decides at start-up which way to arrive.
  PlayUI::SetIsNextLevelButtonClick(true);
  OpenMenu();
  // MoveOnAfterAd is false as soon as the menu has opened this way, and true again after the
  // ordinary arrival at the end of the test.
  EXPECT_FALSE(AdsMoveOn());
  Settle();
  EXPECT_EQ(ShownPanel(), "LoadingPanel");
  EXPECT_TRUE(ShowroomCamera());
  Seconds(1.0);
  EXPECT_TRUE(Sdk().FullScreenAdShowing()) << "the interstitial is on screen";
  Seconds(1.0);
  EXPECT_EQ(ShownPanel(), "LoadingPanel") << "2 s of real time pass after the ad attempt";
  // The flag lasts through the wait and is cleared by the time the showroom opens. If it stayed
  // set, the next arrival would run an interstitial again.
  EXPECT_TRUE(PlayUI::IsNextLevelButtonClick());
  Seconds(2.0);
  EXPECT_EQ(ShownPanel(), "TruckSelectionPanel");
  EXPECT_FALSE(PlayUI::IsNextLevelButtonClick());
  EXPECT_TRUE(Active("/Showroom/Models/Trucks/Truck2"));
  EXPECT_FLOAT_EQ(SoundManager::Instance()->backgroundLoop->volume, 0.3f);

  // Coming back later starts at home, with no interstitial.
  OpenMenu();
  Settle();
  EXPECT_EQ(ShownPanel(), "MainMenuPanel");
  EXPECT_TRUE(AdsMoveOn());
}

TEST_F(MenuNavigation, OrdinaryArrivalShowsHomeWithoutAnInterstitial) {
  OpenMenu();
  // In the arrival by the next-level button the ad shows within about a second of settling, so 4 s
  // are enough to tell that none is coming.
  Seconds(4.0);
  EXPECT_EQ(ShownPanel(), "MainMenuPanel");
  EXPECT_TRUE(MenuCamera());
  EXPECT_FALSE(Sdk().FullScreenAdShowing());
}

// The first notice starts a 3 s wait that ends by hiding the whole popup. The second, shown at 1
// s, therefore goes at 3 s too, after only 2 s on screen.
TEST_F(MenuNavigation, NotificationsShownOneSecondApartHideTogether) {
  OpenMenu();
  Menu().ShowNotification(Menu().NewTruckUnlocked.Get());
  Seconds(1.0);
  Menu().ShowNotification(Menu().EarnedCoins.Get());
  EXPECT_TRUE(Active("/Canvas/PopupPanel/NewTruckUnlocked"));
  EXPECT_TRUE(Active("/Canvas/PopupPanel/EarnedCoins"));
  // This brings the clock to 2.9 s, just before the first hide; the next 0.2 s carry it past 3 s.
  Seconds(1.9);
  EXPECT_TRUE(Active("/Canvas/PopupPanel"));
  Seconds(0.2);
  for (const char* path : {"/Canvas/PopupPanel", "/Canvas/PopupPanel/NewTruckUnlocked",
                           "/Canvas/PopupPanel/EarnedCoins"})
    EXPECT_FALSE(Active(path)) << path;
  Seconds(1.0);  // the second hide has run and found nothing left
  EXPECT_FALSE(Active("/Canvas/PopupPanel"));
}

TEST_F(MenuNavigation, ScaleActionGrowsANotificationToFullSize) {
  OpenMenu();
  platform::SceneObject& notice = At("/Canvas/PopupPanel/NoAd");
  // The notice starts at a fifth of its size, so a call that did nothing would leave x at 0.2 and
  // fail the check.
  notice.SetLocalScale(platform::Vec3(0.2f));
  Menu().ShowNotificationWithScaleActionAt("/Canvas/PopupPanel/NoAd");
  Seconds(0.3);
  EXPECT_FLOAT_EQ(notice.LocalScale().x, 1.0f);
}

TEST_F(MenuNavigation, TheCoinLabelFollowsAChangeOnTheNextFrame) {
  OpenMenu();
  EXPECT_EQ(Text("/Canvas/Hud/Coins/TotalCash"), "100");
  // The argument is added to the balance, not stored as the new one: 100 and 250 make 350.
  Game().UpdateCurrencyStatus(250);
  // The label still has the old amount because it is refreshed by the menu's next frame, not by
  // this call.
  EXPECT_EQ(Text("/Canvas/Hud/Coins/TotalCash"), "100");
  Frames(1);
  EXPECT_EQ(Text("/Canvas/Hud/Coins/TotalCash"), "350");
  // The flag is the signal between the two: the change raises it, and the frame that redraws the
  // label lowers it.
  EXPECT_FALSE(Game().IsCurrencyUpdated);
}

// answer is what the button passes and stored is what must end up under the Gdpr key.
struct ConsentCase {
  const char* answer;
  const char* stored;
};

class ConsentAnswers : public MenuNavigation, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(ConsentAnswers, StoreEitherAnswerAndClose) {
  OpenMenu();
  Menu().OnGdprClick();
  const int clicks = ClicksOf([&] { Menu().RelevantOrIrrelevantAds(GetParam().answer); });
  EXPECT_EQ(engine().Prefs().GetString("Gdpr"), GetParam().stored);
  EXPECT_FALSE(Active("/Canvas/GdprPanel"));
  EXPECT_EQ(clicks, 1);
}

// Consent needs the exact text. A different case, an empty answer or a trailing space is stored as
// ShowIrrelevant, so a garbled answer does not count as agreement.
INSTANTIATE_TEST_SUITE_P(Menu, ConsentAnswers,
                         ::testing::Values(ConsentCase{"ShowRelevant", "ShowRelevant"},
                                           ConsentCase{"ShowIrrelevant", "ShowIrrelevant"},
                                           ConsentCase{"showrelevant", "ShowIrrelevant"},
                                           ConsentCase{"", "ShowIrrelevant"},
                                           ConsentCase{"ShowRelevant ", "ShowIrrelevant"}));

TEST_F(MenuNavigation, TheConsentButtonsStoreTheirAnswers) {
  OpenMenu();
  Tap("/Canvas/MainMenuPanel/Privacy");
  Tap("/Canvas/GdprPanel/Box/NonPersonalised");
  EXPECT_EQ(engine().Prefs().GetString("Gdpr"), "ShowIrrelevant");
  // The panel closes with each answer, so it has to be opened again before the second one, which
  // replaces the first.
  Tap("/Canvas/MainMenuPanel/Privacy");
  Tap("/Canvas/GdprPanel/Box/Personalised");
  EXPECT_EQ(engine().Prefs().GetString("Gdpr"), "ShowRelevant");
}

TEST_F(MenuNavigation, LinksOpenTheirAddressesAndOnlyWebOnes) {
  engine().Prefs().SetString("PrivacyLink", "https://cargohaul.example/privacy-policy.html");
  OpenMenu();
  EXPECT_EQ(ClicksOf([&] { Tap("/Canvas/MainMenuPanel/RateUs"); }), 1);
  EXPECT_EQ(ClicksOf([&] { Tap("/Canvas/MainMenuPanel/MoreGames"); }), 1);
  Tap("/Canvas/MainMenuPanel/Privacy");
  EXPECT_EQ(ClicksOf([&] { Tap("/Canvas/GdprPanel/Box/PrivacyPolicy"); }), 1);
  // ASSERT stops the test here if a link is missing, since the lines below index the list.
  ASSERT_EQ(OpenedUrls().size(), 3u);
  EXPECT_EQ(OpenedUrls()[0], "https://store.cargohaul.example/details?id=com.cargohaul.truckdriving");
  EXPECT_EQ(OpenedUrls()[1], "https://store.cargohaul.example/developer?id=Cargo+Haul+Games");
  EXPECT_EQ(OpenedUrls()[2], "https://cargohaul.example/privacy-policy.html");

  // A stored address that is not a web page is refused, not handed to the desktop.
  for (const char* bad : {"file:///etc/passwd", "", "javascript:alert(1)", "https://x.example/a b"}) {
    // The address is changed while the menu is open, so the handler has to read the store on each
    // press for these values to matter.
    engine().Prefs().SetString("PrivacyLink", bad);
    Menu().OnPrivacyPolicy();
  }
  // The count is still the three from above, so none of the refused addresses reached the opener.
  EXPECT_EQ(OpenedUrls().size(), 3u);
  EXPECT_TRUE(engine().Log().Contains("MainMenu: could not open the privacy page"));
}

TEST_F(MenuNavigation, ExitLogsAndAsksTheAppToQuit) {
  OpenMenu();
  const int clicks = ClicksOf([&] { Tap("/Canvas/MainMenuPanel/Exit"); });
  EXPECT_TRUE(engine().Log().Contains("Exit"));
  // Quitting is only a request that the engine records, which lets the test go on and examine it.
  EXPECT_TRUE(engine().QuitRequested());
  // Unlike the other home buttons tested here, Exit plays no click.
  EXPECT_EQ(clicks, 0);
}

TEST_F(MenuNavigation, TheControllerIsGoneWithItsScene) {
  OpenMenu();
  EXPECT_NE(MainMenu::Instance(), nullptr);
  engine().LoadScene("GamePlay");
  // The frames let the scene change take effect; after it Instance has to be null so that nobody
  // reaches a destroyed menu through it.
  Frames(2);
  EXPECT_EQ(MainMenu::Instance(), nullptr);
}

}  // namespace
