// The cross-promotion icon and pop-up in the real menu scene, fed by a local HTTPS server;
// and the menu without any feed at all.
#include "crosspromo/cp_manager.h"
#include "crosspromo/cp_popup_ad.h"
#include "menu_fixture.h"
#include "platform/net/http_client.h"
#include "platform/net/https_test_server.h"
#include "platform/ui/pointer_router.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/widgets.h"

namespace {

using menu_test::MenuFeed;
using menu_test::MenuFixture;
using testing_support::HttpsTestServer;

const std::string kIcon = "/Canvas/MainMenuPanel/CrossPromoIcon";
const std::string kPopUp = "/Canvas/CrossPromoPopUp";
const std::string kRallyStore = "https://store.cargohaul.example/details?id=com.example.rally";
const std::string kHarbourStore = "https://store.cargohaul.example/details?id=com.example.harbour";
constexpr const char* kOwnPackage = "com.cargohaul.truckdriving";

std::string Feed(const std::string& package, const std::string& store, const std::string& picture) {
  return "<ads><ad><adpackagename>" + std::string(kOwnPackage) +
         "</adpackagename><adstorelink>https://store.cargohaul.example/self</adstorelink>"
         "<adimagelink>https://store.cargohaul.example/self.png</adimagelink></ad>"
         "<ad><adpackagename>" + package + "</adpackagename><adstorelink>" + store +
         "</adstorelink><adimagelink>" + picture + "</adimagelink></ad></ads>";
}

// A menu with a way to the mode choice, where the pop-up opens.
class ModeChoiceMenu : public MenuFixture {
 protected:
  using MenuFixture::MenuFixture;
  void ToModes() {
    Tap("/Canvas/MainMenuPanel/Play");
    Settle();
    Tap("/Canvas/TruckSelectionPanel/PlayTruck");
    Settle();
    ASSERT_EQ(ShownPanel(), "ModeSelectionPanel");
  }
};

// The server starts before the fixture boots the game, which needs its address.
struct ServerFirst {
  HttpsTestServer server;
};

class MenuCrossPromo : protected ServerFirst, public ModeChoiceMenu {
 protected:
  MenuCrossPromo()
      : ModeChoiceMenu(platform::FillPolicy::Always(), {}, MenuFeed{server.Host(), server.CaFile().string()}) {
    server.Put("/cp/xmls/googleiconadcp.xml",
               Feed("com.example.rally", kRallyStore, server.Url("/pictures/rally-icon.png")));
    server.Put("/cp/xmls/googlepopupadcp.xml",
               Feed("com.example.harbour", kHarbourStore, server.Url("/pictures/harbour.png")));
    server.Put("/pictures/rally-icon.png", testing_support::MakePng(128, 128, {30, 160, 150}));
    server.Put("/pictures/harbour.png", testing_support::MakePng(320, 180, {230, 120, 30}));
  }

  CPPopUpAd& PopUp() { return *At(kPopUp).GetComponent<CPPopUpAd>(); }

  // Opens the menu and waits until both views have their pictures.
  void OpenMenuWithFeed() {
    OpenMenu();
    Seconds(2.0);  // the manager waits 2 s before it downloads
    ASSERT_TRUE(FramesUntil([&] { return Active(kIcon + "/AdButton") && PopUp().IsAdLoaded; }));
  }

  bool PopUpShown() { return Active(kPopUp + "/Holder"); }
  // What a press at the centre of the object would reach, at 1920x1080.
  std::string PressReaches(const std::string& path) {
    const platform::UiFrame frame = platform::BuildUiFrame(engine(), {1920.0f, 1080.0f});
    const platform::UiNode* node = frame.Find(At(path));
    if (!node) return "(not laid out)";
    const auto target =
        platform::PointerRouter::HitTest(frame, frame.ToScreen(*node, node->to_canvas.Apply(node->box.Center())));
    return target ? target.object->Path() : "(nothing)";
  }
  bool Background() { return At(kPopUp + "/Background").GetComponent<platform::UiImage>()->Enabled(); }
};

TEST_F(MenuCrossPromo, IconArrivesAndItsClickOpensTheStoreOnce) {
  OpenMenuWithFeed();
  EXPECT_FALSE(At(kIcon + "/AdButton").GetComponent<platform::UiImage>()->sprite.empty());
  // The menu's pop-up waits for the first mode choice.
  EXPECT_FALSE(PopUpShown());
  EXPECT_FALSE(Background());

  Tap(kIcon + "/AdButton");
  ASSERT_EQ(OpenedUrls().size(), 1u);
  EXPECT_EQ(OpenedUrls()[0], kRallyStore);  // never the game's own entry
  EXPECT_FALSE(Active(kIcon));
  Seconds(1.0);
  EXPECT_FALSE(Active(kIcon));
}

TEST_F(MenuCrossPromo, FirstModeChoiceOfAVisitOpensThePopUpBehindACountdown) {
  OpenMenuWithFeed();
  ToModes();
  EXPECT_EQ(engine().Log().Count("show"), 0u);

  EXPECT_EQ(PressReaches("/Canvas/ModeSelectionPanel/City"), "/Canvas/ModeSelectionPanel/City")
      << "the hidden pop-up must not block the menu";
  Tap("/Canvas/ModeSelectionPanel/Hill");
  EXPECT_EQ(engine().Log().Count("show"), 1u);
  EXPECT_TRUE(PopUpShown());
  EXPECT_TRUE(Background());
  EXPECT_EQ(Text(kPopUp + "/Holder/Close/CountDown"), "3");
  EXPECT_FALSE(Active(kPopUp + "/Holder/Close/Cross"));
  Settle();
  EXPECT_EQ(ShownPanel(), "HillLevelsPanel") << "the level panel slides in under the pop-up";
  EXPECT_EQ(PressReaches(kPopUp + "/Holder/Picture"), kPopUp + "/Holder/Picture");
  EXPECT_EQ(PressReaches("/Canvas/HillLevelsPanel/Back"), kPopUp + "/Background") << "the menu is blocked";

  Tap(kPopUp + "/Holder/Close");  // held back: nothing happens
  EXPECT_TRUE(PopUpShown());
  EXPECT_EQ(Text(kPopUp + "/Holder/Close/CountDown"), "2");
  Seconds(1.0);
  EXPECT_EQ(Text(kPopUp + "/Holder/Close/CountDown"), "1");
  Seconds(1.1);
  EXPECT_TRUE(Active(kPopUp + "/Holder/Close/Cross"));
  EXPECT_FALSE(Active(kPopUp + "/Holder/Close/CountDown"));

  Tap(kPopUp + "/Holder/Close");
  EXPECT_FALSE(Active(kPopUp));
  EXPECT_TRUE(OpenedUrls().empty()) << "closing opens no store page";
  EXPECT_EQ(PressReaches("/Canvas/HillLevelsPanel/Back"), "/Canvas/HillLevelsPanel/Back");
  // Closing asks the manager for a fresh pick, so the picture is fetched again.
  EXPECT_TRUE(FramesUntil([&] {
    std::size_t pictures = 0;
    for (const auto& path : server.Requests()) pictures += path == "/pictures/harbour.png";
    return pictures == 2;
  }));

  // Later mode choices in the same visit leave it closed.
  Tap("/Canvas/HillLevelsPanel/Back");
  Settle();
  Tap("/Canvas/ModeSelectionPanel/Offroad");
  Settle();
  EXPECT_EQ(engine().Log().Count("show"), 1u);
  EXPECT_EQ(ShownPanel(), "OffroadLevelsPanel");
}

TEST_F(MenuCrossPromo, NextVisitShowsThePopUpAgainAndItsClickOpensTheStore) {
  OpenMenuWithFeed();
  ToModes();
  Tap("/Canvas/ModeSelectionPanel/City");
  ASSERT_TRUE(PopUpShown());
  Tap(kPopUp + "/Holder/Picture");  // works during the countdown
  EXPECT_FALSE(Active(kPopUp));
  ASSERT_EQ(OpenedUrls().size(), 1u);
  EXPECT_EQ(OpenedUrls()[0], kHarbourStore);

  // A new visit: the manager kept its picture, so the view is loaded at once.
  OpenMenu();
  EXPECT_TRUE(PopUp().IsAdLoaded);
  EXPECT_FALSE(PopUpShown());
  ToModes();
  Tap("/Canvas/ModeSelectionPanel/Parking");
  EXPECT_TRUE(PopUpShown());
  EXPECT_EQ(engine().Log().Count("show"), 2u);
  EXPECT_EQ(CPManager::Instance()->IsIconAdXmlLoaded(), true);
  std::size_t documents = 0;
  for (const auto& path : server.Requests()) documents += path.starts_with("/cp/xmls/");
  EXPECT_EQ(documents, 2u) << "the feed is fetched once per run";
}

// No feed: the server cannot be reached. The failure is logged and the menu plays on bare.
using MenuWithoutFeed = ModeChoiceMenu;

TEST_F(MenuWithoutFeed, ShowsNoCrossPromotionAndPlaysOn) {
  OpenMenu();
  Seconds(2.0);
  auto refused = [&] {
    std::size_t lines = 0;  // one per document
    for (const auto& line : engine().Log().Lines()) lines += line.starts_with("Failed to connect to 127.0.0.1 port 1");
    return lines == 2;
  };
  ASSERT_TRUE(FramesUntil(refused));
  Seconds(1.0);
  EXPECT_FALSE(Active(kIcon + "/AdButton"));
  EXPECT_FALSE(Active(kPopUp + "/Holder"));

  ToModes();
  Tap("/Canvas/ModeSelectionPanel/Hill");
  Settle();
  EXPECT_EQ(engine().Log().Count("show"), 0u);
  EXPECT_EQ(ShownPanel(), "HillLevelsPanel");
}

// A build with the feed turned off (an empty crossPromoHost): said once, nothing fetched.
class MenuWithFeedOff : protected ServerFirst, public ModeChoiceMenu {
 protected:
  MenuWithFeedOff() : ModeChoiceMenu(platform::FillPolicy::Always(), {}, MenuFeed{"", ""}) {}
};

TEST_F(MenuWithFeedOff, FetchesNothingAndSaysSoOnce) {
  OpenMenu();
  Seconds(5.0);
  ToModes();
  Tap("/Canvas/ModeSelectionPanel/Hill");
  Settle();
  EXPECT_EQ(ShownPanel(), "HillLevelsPanel");
  engine().LoadScene("MainMenu");  // another menu visit
  Seconds(5.0);
  EXPECT_EQ(engine().Log().Count("Cross Promotion Off: no crossPromoHost, nothing is fetched"), 1u);
  EXPECT_EQ(platform::HttpClient::Of(engine()).InFlight(), 0u);
  for (const auto& line : engine().Log().Lines()) EXPECT_EQ(line.find("https://"), std::string::npos) << line;
  EXPECT_FALSE(Active(kIcon + "/AdButton"));
  EXPECT_FALSE(Active(kPopUp + "/Holder"));
  EXPECT_TRUE(CPManager::Instance()->IconAdXmlFileLink.empty());
}

}  // namespace
