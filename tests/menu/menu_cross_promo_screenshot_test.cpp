// The cross-promotion icon on the home screen and the pop-up over the level panel, drawn on
// the software renderer with pictures from a local HTTPS server. With CARGOHAUL_SCREENSHOT_DIR
// set, the pictures are written there to be looked at.
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "crosspromo/cp_popup_ad.h"
#include "menu_fixture.h"
#include "platform/net/https_test_server.h"
#include "platform/render/render_system.h"
#include "platform/render/screenshot.h"
#include "platform/ui/ui_layout.h"

namespace {

using menu_test::MenuFeed;
using menu_test::MenuFixture;
using menu_test::MenuWindow;
using testing_support::HttpsTestServer;
using testing_support::Rgb;

constexpr int kWidth = 1280, kHeight = 720;
constexpr Rgb kIconColor{30, 160, 150};
constexpr Rgb kPictureColor{230, 120, 30};

// The bases of a class are built in the order they are listed, so holding the server in one listed
// ahead of MenuFixture has it running before its host and certificate file are read for the
// MenuFeed argument.
struct ServerFirst {
  HttpsTestServer server;
};

class CrossPromoScreenshots : private ServerFirst, public MenuFixture {
 protected:
  // MenuFixture boots the game inside its own constructor, so the documents below are put up after
  // the boot. That is soon enough because the feed is fetched only once the menu is open.
  CrossPromoScreenshots()
      : MenuFixture(platform::FillPolicy::Always(), MenuWindow{kWidth, kHeight},
                    MenuFeed{server.Host(), server.CaFile().string()}) {
    // The shared head stops inside the open adimagelink element; each document adds its own
    // picture address and the closing tags.
    const std::string feed_head = "<ads><ad><adpackagename>com.example.rally</adpackagename>"
                                  "<adstorelink>https://store.cargohaul.example/rally</adstorelink><adimagelink>";
    server.Put("/cp/xmls/googleiconadcp.xml", feed_head + server.Url("/icon.png") + "</adimagelink></ad></ads>");
    server.Put("/cp/xmls/googlepopupadcp.xml", feed_head + server.Url("/full.png") + "</adimagelink></ad></ads>");
    server.Put("/icon.png", testing_support::MakePng(64, 64, kIconColor));
    server.Put("/full.png", testing_support::MakePng(320, 180, kPictureColor));
  }

  // Runs one frame first, so the picture includes whatever the last tap or wait changed.
  platform::Image Capture() {
    Frames(1);
    return engine().GetSystem<platform::RenderSystem>()->Capture(engine());
  }

  // The colour at the centre of the object's box on the screen.
  platform::Color CentreOf(const platform::Image& image, const std::string& path) {
    // Laying out at the image's own size makes screen positions equal pixel positions in the
    // image.
    const platform::UiFrame frame = platform::BuildUiFrame(engine(), {float(image.width), float(image.height)});
    const platform::UiNode* node = frame.Find(At(path));
    if (!node) throw std::runtime_error(path + " is not drawn");
    // Two steps: the node's transform takes the box centre to the canvas, then the frame takes it
    // to the screen.
    const platform::Vec2 at = frame.ToScreen(*node, node->to_canvas.Apply(node->box.Center()));
    return image.At(static_cast<int>(at.x), static_cast<int>(at.y));
  }

  void Keep(const platform::Image& image, const std::string& name) {
    const char* dir = std::getenv("CARGOHAUL_SCREENSHOT_DIR");
    if (!dir) return;
    std::string error;
    EXPECT_TRUE(platform::WritePng(image, std::filesystem::path(dir) / (name + ".png"), &error)) << error;
  }
};

// The tolerance of 0.05 is about 13 steps of 255: a wanted red of 30 is 0.118 and passes from
// 0.068 to 0.168.
void ExpectColor(const platform::Color& got, Rgb want, const std::string& what) {
  EXPECT_NEAR(got.r, want.r / 255.0f, 0.05f) << what;
  EXPECT_NEAR(got.g, want.g / 255.0f, 0.05f) << what;
  EXPECT_NEAR(got.b, want.b / 255.0f, 0.05f) << what;
}

TEST_F(CrossPromoScreenshots, IconOnTheHomeScreenAndPopUpOverTheLevels) {
  OpenMenu();
  Seconds(2.0);
  auto* popup = At("/Canvas/CrossPromoPopUp").GetComponent<CPPopUpAd>();
  // The limit is 60 seconds of real time, since both pictures come over a real connection.
  ASSERT_TRUE(FramesUntil(
      [&] { return Active("/Canvas/MainMenuPanel/CrossPromoIcon/AdButton") && popup->IsAdLoaded; }, 60.0));
  Settle();

  const platform::Image home = Capture();
  Keep(home, "cross-promo-icon");
  ExpectColor(CentreOf(home, "/Canvas/MainMenuPanel/CrossPromoIcon/AdButton"), kIconColor, "the icon shows");

  for (const char* button : {"MainMenuPanel/Play", "TruckSelectionPanel/PlayTruck", "ModeSelectionPanel/Hill"}) {
    Tap(std::string("/Canvas/") + button);
    Settle();
  }
  const platform::Image shown = Capture();
  Keep(shown, "cross-promo-popup");
  ExpectColor(CentreOf(shown, "/Canvas/CrossPromoPopUp/Holder/Picture"), kPictureColor, "the picture shows");
  EXPECT_TRUE(Active("/Canvas/CrossPromoPopUp/Holder/Close/CountDown"));

  // The countdown starts at 3, so 3.1 seconds carries it just past its end and the cross replaces
  // the number.
  Seconds(3.1);
  const platform::Image closable = Capture();
  Keep(closable, "cross-promo-popup-closable");
  EXPECT_TRUE(Active("/Canvas/CrossPromoPopUp/Holder/Close/Cross"));
}

}  // namespace
