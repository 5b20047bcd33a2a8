// The SDK's banners and overlays as the player sees them: real pixels from the software
// renderer. Screens are 640x360, a third of the 1920x1080 reference canvas.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/ads/ads_sdk.h"
#include "platform/ads/banner_view.h"
#include "platform/ads/interstitial_ad.h"
#include "platform/ads/rewarded_video_ad.h"
#include "platform/render/screenshot.h"
#include "render_fixture.h"

namespace {

using namespace platform;
using render_testing::Brightness;
using render_testing::RenderFixture;

class AdsRenderTest : public ::testing::Test {
 protected:
  AdsRenderTest() : sdk_(InstallAds(f_.engine(), Options())) {
    sdk_.Initialize(nullptr);
    f_.harness().Frames(1);
  }
  static AdsOptions Options() {
    AdsOptions o;
    o.fill = FillPolicy::Always(0);
    o.init_latency = 0;
    return o;
  }
  Image Capture(const char* name) {
    Image image = f_.Capture(2);
    // CARGOHAUL_SHOTS=folder keeps the pictures for a look.
    if (const char* dir = std::getenv("CARGOHAUL_SHOTS")) {
      std::string error;
      EXPECT_TRUE(WritePng(image, std::string(dir) + "/" + name + ".png", &error)) << error;
    }
    return image;
  }

  RenderFixture f_{640, 360};
  AdsSdk& sdk_;
};

TEST_F(AdsRenderTest, ABannerIsALightStripWhereItsPositionSays) {
  auto top = sdk_.CreateBanner("top", AdSize::Banner(), AdPosition::Top);
  auto corner = sdk_.CreateBanner("corner", AdSize::Banner(), AdPosition::BottomRight);
  top->LoadAd(AdRequestBuilder().Build());
  corner->LoadAd(AdRequestBuilder().Build());
  corner->Hide();
  const Image shown = Capture("banner_top");
  // 320x50 dp at a third of the reference scale: x 160..480, y 0..50 from the top.
  EXPECT_GT(Brightness(shown, 170, 6), 0.8f);
  EXPECT_GT(Brightness(shown, 470, 44), 0.8f);
  EXPECT_LT(Brightness(shown, 150, 25), 0.3f);  // left of the strip
  EXPECT_LT(Brightness(shown, 320, 60), 0.3f);  // under it
  EXPECT_LT(Brightness(shown, 630, 350), 0.3f);  // the hidden corner banner
  // The label is dark text in the strip's middle.
  bool dark_text = false;
  for (int x = 250; x < 390 && !dark_text; ++x) dark_text = Brightness(shown, x, 25, 0) < 0.5f;
  EXPECT_TRUE(dark_text);

  corner->Show();
  top->Hide();
  const Image swapped = Capture("banner_corner");
  EXPECT_GT(Brightness(swapped, 630, 350), 0.8f);
  EXPECT_LT(Brightness(swapped, 170, 6), 0.3f);
}

TEST_F(AdsRenderTest, AnInterstitialCoversTheScreenAndTheBanner) {
  auto banner = sdk_.CreateBanner("top", AdSize::Banner(), AdPosition::Top);
  banner->LoadAd(AdRequestBuilder().Build());
  auto inter = sdk_.CreateInterstitial("inter");
  inter->LoadAd(AdRequestBuilder().Build());
  f_.harness().Frames(1);
  inter->Show();
  const Image image = Capture("interstitial");
  EXPECT_LT(Brightness(image, 170, 6), 0.15f);   // the banner is under the shade
  EXPECT_LT(Brightness(image, 20, 340), 0.15f);  // shade
  EXPECT_GT(Brightness(image, 552, 18), 0.8f);   // the Close button, top right
  const float card = Brightness(image, 150, 180);
  EXPECT_GT(card, 0.1f);
  EXPECT_LT(card, 0.3f);
}

TEST_F(AdsRenderTest, ARewardedVideoCountsDown) {
  auto video = sdk_.RewardedVideo();
  video->LoadAd(AdRequestBuilder().Build(), "video");
  f_.harness().Frames(1);
  video->Show();
  const Image image = Capture("rewarded_video");
  EXPECT_GT(Brightness(image, 552, 18), 0.8f);
  // The countdown line is bright amber text across the card's lower half.
  bool amber = false;
  for (int x = 260; x < 380 && !amber; ++x) {
    const Color c = render_testing::MeanColor(image, x, 214, 0);
    amber = c.r > 0.7f && c.g > 0.45f && c.b < 0.4f;
  }
  EXPECT_TRUE(amber);
}

}  // namespace
