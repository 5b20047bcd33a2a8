/*
 * Builds the engine the ads tests run in. The scene files go into a temporary folder before the
 * harness opens it, then the component types and the ad SDK are registered, so that a later Load
 * can create the scenes' components by type name. Tests then load a scene, act on the manager, and
 * read back what the SDK recorded.
 */
#include "ads_fixture.h"

#include "ads/register_ads.h"
#include "core/register_core.h"
#include "platform/engine/engine.h"
#include "platform/ui/widgets.h"

namespace {

constexpr const char* kLoading = R"({"objects": [
  {"name": "AdsManager", "components": [{"type": "AdsManager",
    "BannerHandler": [
      {"Name": "Top", "Id": "banner-top", "Banner_Sample_Position": "TopCentre",
       "UseBannerSampleSize": true, "Banner_Sample_Sizes": "AdaptiveBannerFullWidth"},
      {"Name": "Corner", "Id": "banner-corner", "Banner_Sample_Position": "BottomLeft",
       "UseBannerSampleSize": false, "BannerWidth": 200, "BannerHeight": 40}],
    "InterstitialAdId": "interstitial-main", "RewardedVideoId": "video-main",
    "AdMayAppearPanel": "/AdsManager/AdMayAppearPanel"}],
   "children": [{"name": "AdMayAppearPanel", "active": false, "components": [{"type": "UiCanvas"}]}]},
  {"name": "GameManager", "components": [{"type": "GameManager"}]}
]})";

}  // namespace

std::filesystem::path AdsFixture::Content() {
  // Both statics last as long as the test process, so the fixtures share one folder and the files
  // are written on the first call.
  static testing_support::TempDir dir;
  static bool written = false;
  if (!written) {
    testing_support::WriteFile(dir.Path() / "scenes" / "Loading.json", kLoading);
    testing_support::WriteFile(dir.Path() / "scenes" / "Bare.json", R"({"objects": []})");
    const char* menu = R"({"objects": [{"name": "Menu", "components": [{"type": "FakeMenu"}]}]})";
    const char* level = R"({"objects": [{"name": "Level", "components": [{"type": "FakeLevel"}]}]})";
    testing_support::WriteFile(dir.Path() / "scenes" / "MainMenu.json", menu);
    testing_support::WriteFile(dir.Path() / "scenes" / "GamePlay.json", level);
    testing_support::WriteFile(dir.Path() / "scenes" / "Other.json", level);
    written = true;
  }
  return dir.Path();
}

AdsFixture::AdsFixture(platform::FillPolicy fill) : harness_(Content()) {
  auto& registry = engine().Registry();
  platform::RegisterUiWidgets(registry);
  RegisterCoreComponents(registry);
  RegisterAdsComponents(registry);
  registry.Register<FakeMenu>("FakeMenu");
  registry.Register<FakeLevel>("FakeLevel");
  platform::AdsOptions options;
  options.fill = fill;
  // InstallAds hands back a reference and the fixture keeps its address; sdk() and Requests() must
  // not be used before this line.
  sdk_ = &platform::InstallAds(engine(), options);
}

void AdsFixture::Load(const std::string& scene) {
  engine().LoadScene(scene);
  // One frame lets the requested load take effect before the name is compared. A failed ASSERT
  // here leaves this helper, but the calling test carries on.
  Frames(1);
  ASSERT_EQ(engine().ActiveSceneName(), scene);
}

// Asking for the instance creates a bare manager when none exists, so in an empty scene this call
// changes the scene.
AdsManager& AdsFixture::Manager() {
  AdsManager* manager = AdsManager::Instance();
  EXPECT_NE(manager, nullptr);
  return *manager;
}

// `from` counts entries of every format, so take it from sdk().Requests().size() before the action
// under test. The result is a copy and does not change when more requests are recorded.
std::vector<platform::RecordedRequest> AdsFixture::Requests(platform::AdFormat format, std::size_t from) const {
  std::vector<platform::RecordedRequest> out;
  const auto& all = sdk_->Requests();
  for (std::size_t i = from; i < all.size(); ++i)
    if (all[i].format == format) out.push_back(all[i]);
  return out;
}
