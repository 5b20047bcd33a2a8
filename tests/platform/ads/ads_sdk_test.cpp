/*
 * Drives the ads SDK inside a test engine by stepping frames, and checks what a game can observe:
 * recorded requests, events, log lines and the scene objects that draw the ads. The fixture
 * installs the SDK without initialising it, so a test that needs answers calls Initialise, loads,
 * and steps time past the half-second fill latency before showing anything. Answers and events
 * arrive as frames run, not inside LoadAd or Show, so the checks on them follow a step. The
 * installation tests at the end build their own engines.
 */
#include "platform/ads/ads_sdk.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/banner_view.h"
#include "platform/ads/interstitial_ad.h"
#include "platform/ads/rewarded_video_ad.h"
#include "platform/engine/engine.h"
#include "platform/ui/widgets.h"
#include "support/test_support.h"

namespace {

using namespace platform;
using testing_support::EngineHarness;

AdRequest Npa() { return AdRequestBuilder().AddExtra("npa", "1").Build(); }

class AdsSdkTest : public ::testing::Test {
 protected:
  AdsSdkTest() : harness_(Content()), sdk_(InstallAds(harness_.engine(), Options())) {}

  // The folder is a function-local static, so it is made once and outlives each fixture's engine.
  // The scene written into it is the one that the scene-load tests switch to by the name Other.
  static std::filesystem::path Content() {
    static testing_support::TempDir dir;
    testing_support::WriteFile(dir.Path() / "scenes" / "Other.json", R"({"objects": [{"name": "Thing"}]})");
    return dir.Path();
  }
  static AdsOptions Options() {
    AdsOptions options;
    // The steps used in the tests follow from these values: 0.6 s passes the 0.5 s fill latency,
    // and 0.2 s passes the 0.1 s initialisation. Changing one means checking the other.
    options.fill = FillPolicy::Always(SecondsToMicros(0.5));
    options.init_latency = SecondsToMicros(0.1);
    options.video_seconds = 5.0;
    return options;
  }
  // ASSERT_TRUE returns from this helper alone, so a failed initialisation marks the test as
  // failed but its body still runs on.
  void Initialise() {
    bool done = false;
    sdk_.Initialize([&](const InitializationStatus&) { done = true; });
    harness_.Seconds(0.2);
    ASSERT_TRUE(done);
  }
  Engine& engine() { return harness_.engine(); }
  double Now() { return engine().Time().RealTime(); }
  void Frames(int n) { harness_.Frames(n); }
  void Seconds(double s) { harness_.Seconds(s); }
  // Gives null when nothing lives at the path, so callers click only while the overlay that holds
  // the button is on screen.
  UiButton* Button(const std::string& path) {
    auto* object = engine().FindByPath(path);
    return object ? object->GetComponent<UiButton>() : nullptr;
  }

  // Must stay declared before sdk_: members are initialised in declaration order, and InstallAds
  // needs the finished engine.
  EngineHarness harness_;
  AdsSdk& sdk_;
};

TEST_F(AdsSdkTest, RecordsEveryLoadWithFormatIdAndRequest) {
  Initialise();
  auto banner = sdk_.CreateBanner("banner-1", AdSize::Banner(), AdPosition::Top);
  auto inter = sdk_.CreateInterstitial("inter-1");
  auto video = sdk_.RewardedVideo();
  banner->LoadAd(Npa());
  inter->LoadAd(AdRequestBuilder().SetBirthday({1985, 1, 1}).Build());
  video->LoadAd(Npa(), "video-1");
  // No frame has run since the loads, so a request is recorded inside LoadAd itself, together with
  // whether it will be filled. The assertion stops the test before the indexing below could read
  // past the end.
  ASSERT_EQ(sdk_.Requests().size(), 3u);
  EXPECT_EQ(sdk_.Requests()[0].format, AdFormat::Banner);
  EXPECT_EQ(sdk_.Requests()[1].format, AdFormat::Interstitial);
  EXPECT_EQ(sdk_.Requests()[2].format, AdFormat::RewardedVideo);
  EXPECT_EQ(sdk_.Requests()[0].ad_unit_id, "banner-1");
  // The shared video object gets its ad unit from LoadAd, while banners and interstitials get
  // theirs when created.
  EXPECT_EQ(sdk_.Requests()[2].ad_unit_id, "video-1");
  // Npa builds a new request on each call, so this compares contents, not identity.
  EXPECT_EQ(sdk_.Requests()[0].request, Npa());
  EXPECT_EQ(sdk_.Requests()[1].request.Birthday(), (Date{1985, 1, 1}));
  EXPECT_TRUE(sdk_.Requests()[1].filled);
  EXPECT_EQ(sdk_.RewardedVideo(), video);  // one shared object
}

TEST_F(AdsSdkTest, AnswersAfterTheLatencyOnTheMainThreadNeverInsideTheCall) {
  Initialise();
  auto inter = sdk_.CreateInterstitial("inter-1");
  std::vector<double> loaded_at;
  bool off_main = false;
  const auto main_id = std::this_thread::get_id();
  // The returned subscription has to be kept in a variable, because the handler is detached as
  // soon as the subscription is destroyed.
  auto sub = inter->OnAdLoaded.Subscribe([&](InterstitialAd&, const AdEventArgs&) {
    loaded_at.push_back(Now());
    off_main = off_main || std::this_thread::get_id() != main_id;
  });
  const double asked = Now();
  inter->LoadAd(Npa());
  EXPECT_TRUE(loaded_at.empty());
  EXPECT_FALSE(inter->IsLoaded());
  // 0.45 s falls short of the 0.5 s latency; the further 0.1 s makes 0.55 s and passes it. The
  // answer can only be seen when a frame runs, hence the tolerance of a sixtieth of a second
  // below.
  Seconds(0.45);
  EXPECT_TRUE(loaded_at.empty());
  Seconds(0.1);
  ASSERT_EQ(loaded_at.size(), 1u);
  EXPECT_NEAR(loaded_at[0] - asked, 0.5, 1.0 / 60);
  EXPECT_TRUE(inter->IsLoaded());
  EXPECT_FALSE(off_main);
}

TEST_F(AdsSdkTest, LoadsWaitForInitialisation) {
  auto inter = sdk_.CreateInterstitial("inter-1");
  inter->LoadAd(Npa());
  // Two seconds is four times the fill latency, so the load is being held back and is not merely
  // late.
  Seconds(2);
  EXPECT_FALSE(inter->IsLoaded());
  EXPECT_TRUE(engine().Log().Contains("ads: load requested before Initialize; it is answered once the SDK is initialised"));
  // This steps only 0.2 s, less than the 0.5 s fill latency, so the held load must be answered
  // without serving a new latency after initialisation.
  Initialise();
  EXPECT_TRUE(inter->IsLoaded());
}

TEST_F(AdsSdkTest, FillPolicyAndAdUnitDecideTheAnswer) {
  struct Case {
    const char* name;
    FillPolicy policy;
    const char* ad_unit;
    bool loaded;
    const char* message;
  };
  // The empty id is paired with a policy that always fills, which shows that the id check
  // overrules the policy.
  const Case cases[] = {
      {"always", FillPolicy::Always(0), "inter-1", true, ""},
      {"never", FillPolicy::Never(0), "inter-1", false, "No fill"},
      {"empty id", FillPolicy::Always(0), "", false, "Invalid ad unit id: empty"},
  };
  Initialise();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sdk_.SetFillPolicy(c.policy);
    auto inter = sdk_.CreateInterstitial(c.ad_unit);
    std::string failure;
    int loaded_events = 0;
    auto a = inter->OnAdLoaded.Subscribe([&](InterstitialAd&, const AdEventArgs&) { ++loaded_events; });
    auto b = inter->OnAdFailedToLoad.Subscribe(
        [&](InterstitialAd&, const AdFailedToLoadEventArgs& e) { failure = e.message; });
    inter->LoadAd(Npa());
    // Even with zero latency the answer needs a frame, since it is not given inside LoadAd.
    Frames(1);
    EXPECT_EQ(inter->IsLoaded(), c.loaded);
    EXPECT_EQ(loaded_events, c.loaded ? 1 : 0);
    EXPECT_EQ(failure, c.message);
    EXPECT_EQ(sdk_.Requests().back().filled, c.loaded);
  }
}

TEST_F(AdsSdkTest, TheNewestLoadOfAnObjectAnswersForIt) {
  Initialise();
  auto video = sdk_.RewardedVideo();
  int loaded = 0, failed = 0;
  auto a = video->OnAdLoaded.Subscribe([&](RewardedVideoAd&, const AdEventArgs&) { ++loaded; });
  auto b = video->OnAdFailedToLoad.Subscribe([&](RewardedVideoAd&, const AdFailedToLoadEventArgs&) { ++failed; });
  video->LoadAd(Npa(), "video-1");
  // The policy changes while the first load is still waiting. After 1 s both 0.5 s latencies have
  // passed, yet only the second load's "no fill" arrives: the newer load replaces the older
  // answer, although both stay on record as requests.
  sdk_.SetFillPolicy(FillPolicy::Never(SecondsToMicros(0.5)));
  video->LoadAd(Npa(), "video-1");
  Seconds(1);
  EXPECT_EQ(loaded, 0);
  EXPECT_EQ(failed, 1);
  EXPECT_FALSE(video->IsLoaded());
  EXPECT_EQ(sdk_.Requests().size(), 2u);
}

TEST_F(AdsSdkTest, BannerStartsShownAppearsOnceLoadedAndHides) {
  Initialise();
  auto banner = sdk_.CreateBanner("banner-1", AdSize::Banner(), AdPosition::Top);
  SceneObject* strip = banner->Strip();
  ASSERT_NE(strip, nullptr);
  // IsShown is the game's wish and is true from creation. The strip becomes active only when that
  // wish and a loaded ad come together.
  EXPECT_TRUE(banner->IsShown());
  EXPECT_FALSE(strip->ActiveSelf());  // nothing loaded yet
  banner->LoadAd(Npa());
  Seconds(0.6);
  EXPECT_TRUE(banner->IsVisible());
  EXPECT_TRUE(strip->ActiveInHierarchy());
  banner->Hide();
  EXPECT_FALSE(strip->ActiveInHierarchy());
  banner->Show();
  EXPECT_TRUE(strip->ActiveInHierarchy());

  // A strip on a canvas above the game, 320x50 dp at the top centre.
  auto* canvas = strip->Parent()->GetComponent<UiCanvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_GE(canvas->sortOrder, 1000);
  // One dp is three canvas units here, so 320x50 dp becomes 960x150. The canvas is 1920x1080 with
  // y growing upwards, which puts the top edge at 1080 and the centre at x 960.
  const auto box = strip->GetComponent<UiRect>()->CanvasBox();
  EXPECT_FLOAT_EQ(box.Size().x, 960.0f);
  EXPECT_FLOAT_EQ(box.Size().y, 150.0f);
  EXPECT_FLOAT_EQ(box.max.y, 1080.0f);
  EXPECT_FLOAT_EQ(box.Center().x, 960.0f);
  EXPECT_NE(strip->GetComponent<UiImage>(), nullptr);
  ASSERT_NE(strip->FindChild("Label"), nullptr);
  EXPECT_EQ(strip->FindChild("Label")->GetComponent<UiText>()->text, "Test Ad  320x50");
}

TEST_F(AdsSdkTest, BannerSitsWhereItsPositionSays) {
  struct Case {
    AdPosition position;
    AdSize size;
    float min_x, min_y, max_x, max_y;
  };
  // The boxes are in canvas units, three to a dp. MediumRectangle measures 900x750 units; centred
  // on (960, 540) it spans x 510 to 1410 and y 165 to 915. The adaptive height is 54 * 3 = 162. No
  // ad is loaded in this test, so the layout must be right before the strip is active.
  const Case cases[] = {
      {AdPosition::TopLeft, AdSize::Banner(), 0, 930, 960, 1080},
      {AdPosition::TopRight, AdSize::LargeBanner(), 960, 780, 1920, 1080},
      {AdPosition::Bottom, AdSize::Banner(), 480, 0, 1440, 150},
      {AdPosition::BottomLeft, AdSize::Custom(100, 20), 0, 0, 300, 60},
      {AdPosition::BottomRight, AdSize::Banner(), 960, 0, 1920, 150},
      {AdPosition::Center, AdSize::MediumRectangle(), 510, 165, 1410, 915},
      // Adaptive: the screen's width; 15 % of a 360 dp high screen is 54 dp.
      {AdPosition::Top, AdSize::AnchoredAdaptiveFullWidth(), 0, 1080 - 162, 1920, 1080},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.position));
    auto banner = sdk_.CreateBanner("b", c.size, c.position);
    const auto box = banner->Strip()->GetComponent<UiRect>()->CanvasBox();
    EXPECT_FLOAT_EQ(box.min.x, c.min_x);
    EXPECT_FLOAT_EQ(box.min.y, c.min_y);
    EXPECT_FLOAT_EQ(box.max.x, c.max_x);
    EXPECT_FLOAT_EQ(box.max.y, c.max_y);
  }
  // A zero width is refused when the banner is created, not at its first load.
  EXPECT_THROW(sdk_.CreateBanner("b", AdSize::Custom(0, 50), AdPosition::Top), std::invalid_argument);
}

TEST_F(AdsSdkTest, DestroyedOrDroppedBannersLeaveTheScreen) {
  Initialise();
  auto kept = sdk_.CreateBanner("kept", AdSize::Banner(), AdPosition::Top);
  auto destroyed = sdk_.CreateBanner("destroyed", AdSize::Banner(), AdPosition::Top);
  auto dropped = sdk_.CreateBanner("dropped", AdSize::Banner(), AdPosition::Top);
  // A Ref tests false once its object is gone, so it can be checked after the destruction, where a
  // raw pointer would dangle. Both are taken now, while the strips still exist.
  Ref<SceneObject> destroyed_strip = destroyed->Strip();
  Ref<SceneObject> dropped_strip = dropped->Strip();
  destroyed->Destroy();
  // This was the last handle, and letting go of it must clear the strip just as Destroy does.
  dropped.reset();
  Frames(1);
  EXPECT_FALSE(destroyed_strip);
  EXPECT_FALSE(dropped_strip);
  EXPECT_NE(kept->Strip(), nullptr);
  destroyed->Show();
  EXPECT_TRUE(engine().Log().Contains("error: ads: banner Show after Destroy (ad unit \"destroyed\") ignored"));
}

TEST_F(AdsSdkTest, BannersSurviveSceneLoads) {
  Initialise();
  auto banner = sdk_.CreateBanner("banner-1", AdSize::Banner(), AdPosition::Top);
  banner->LoadAd(Npa());
  Seconds(0.6);
  engine().LoadSceneNow("Other");
  Frames(1);
  ASSERT_NE(banner->Strip(), nullptr);
  EXPECT_TRUE(banner->Strip()->ActiveInHierarchy());
  // Finding Thing shows that the new scene really was loaded, so the strip's survival above means
  // something.
  EXPECT_NE(engine().Find("Thing"), nullptr);
}

TEST_F(AdsSdkTest, InterstitialShowsAnOverlayUntilThePlayerClosesIt) {
  Initialise();
  auto inter = sdk_.CreateInterstitial("inter-1");
  std::vector<std::string> events;
  auto a = inter->OnAdOpening.Subscribe([&](InterstitialAd&, const AdEventArgs&) { events.push_back("opening"); });
  auto b = inter->OnAdClosed.Subscribe([&](InterstitialAd&, const AdEventArgs&) { events.push_back("closed"); });
  auto c = inter->OnAdLeavingApplication.Subscribe(
      [&](InterstitialAd&, const AdEventArgs&) { events.push_back("left"); });

  inter->Show();  // not loaded: nothing
  EXPECT_FALSE(inter->IsShowing());
  EXPECT_TRUE(engine().Log().Contains("ads: interstitial \"inter-1\" shown before it loaded; nothing shown"));

  inter->LoadAd(Npa());
  Seconds(0.6);
  inter->Show();
  EXPECT_TRUE(inter->IsShowing());
  EXPECT_FALSE(inter->IsLoaded());  // an interstitial shows once
  EXPECT_TRUE(sdk_.FullScreenAdShowing());
  SceneObject* overlay = engine().FindByPath("/AdSdk/Interstitial Ad");
  ASSERT_NE(overlay, nullptr);
  // The overlay has to sort above the banners to cover them.
  EXPECT_GT(overlay->GetComponent<UiCanvas>()->sortOrder, sdk_.Options().banner_sort_order);
  EXPECT_TRUE(events.empty());  // delivered with the next frame
  Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"opening"}));

  // The game may drop its handle: the ad stays until closed.
  std::weak_ptr<InterstitialAd> weak = inter;
  // With the handle gone, the weak pointer shows that the SDK side keeps the ad alive while it is
  // on screen. It must have expired once the ad is closed, so that hold has to end with the
  // overlay.
  inter.reset();
  Seconds(10);
  ASSERT_FALSE(weak.expired());
  Button("/AdSdk/Interstitial Ad/Card/Learn More")->Click();
  Button("/AdSdk/Interstitial Ad/Close")->Click();
  // The clicks only queue their events. These frames let them be delivered in click order and let
  // the overlay go.
  Frames(2);
  EXPECT_EQ(engine().FindByPath("/AdSdk/Interstitial Ad"), nullptr);
  EXPECT_EQ(events, (std::vector<std::string>{"opening", "left", "closed"}));
  EXPECT_FALSE(sdk_.FullScreenAdShowing());
  EXPECT_TRUE(weak.expired());
}

TEST_F(AdsSdkTest, OneFullScreenAdAtATime) {
  Initialise();
  auto first = sdk_.CreateInterstitial("a");
  auto second = sdk_.CreateInterstitial("b");
  first->LoadAd(Npa());
  second->LoadAd(Npa());
  Seconds(0.6);
  first->Show();
  second->Show();
  EXPECT_FALSE(second->IsShowing());
  // A refused Show must not use up the loaded ad, so the game can show it later.
  EXPECT_TRUE(second->IsLoaded());  // not spent
  // There are no banners in this test, so the single canvas is the first ad's overlay; the refused
  // Show must not leave one behind.
  EXPECT_EQ(engine().FindObjectsOfType<UiCanvas>().size(), 1u);
}

TEST_F(AdsSdkTest, OverlaysSurviveSceneLoadsAndRunAtTimeScaleZero) {
  Initialise();
  auto video = sdk_.RewardedVideo();
  std::vector<std::string> events;
  auto rewarded = video->OnAdRewarded.Subscribe([&](RewardedVideoAd&, const Reward& r) {
    events.push_back("rewarded " + r.type);
  });
  video->LoadAd(Npa(), "video-1");
  Seconds(0.6);
  // At scale zero game time stands still, so the countdown can finish only if it runs on real
  // time.
  engine().Time().SetTimeScale(0.0f);
  video->Show();
  engine().LoadSceneNow("Other");
  // Just over the 5 s video length, so the reward falls inside this step even though the scene
  // changed after Show.
  Seconds(5.1);
  EXPECT_EQ(events, (std::vector<std::string>{"rewarded coins"}));
}

// One way of watching a video, with the full list of events it must raise, in order. A missing
// "rewarded" is part of the expectation.
struct VideoCase {
  const char* name;
  double close_after;  // < 0: watch to the end
  bool learn_more;
  std::vector<std::string> events;
};

class RewardedVideoTest : public AdsSdkTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(RewardedVideoTest, RaisesItsEventsInOrder) {
  const VideoCase& c = GetParam();
  Initialise();
  auto video = sdk_.RewardedVideo();
  std::vector<std::string> events;
  std::vector<double> times;
  auto log = [&](const char* name) {
    events.push_back(name);
    times.push_back(Now());
  };
  // Holds the subscriptions until the test ends; dropping one earlier would silence its handler
  // and shorten the log.
  std::vector<Subscription> subs;
  subs.push_back(video->OnAdLoaded.Subscribe([&](RewardedVideoAd&, const AdEventArgs&) { log("loaded"); }));
  subs.push_back(video->OnAdOpening.Subscribe([&](RewardedVideoAd&, const AdEventArgs&) { log("opening"); }));
  subs.push_back(video->OnAdStarted.Subscribe([&](RewardedVideoAd&, const AdEventArgs&) { log("started"); }));
  subs.push_back(video->OnAdRewarded.Subscribe([&](RewardedVideoAd&, const Reward&) { log("rewarded"); }));
  subs.push_back(video->OnAdClosed.Subscribe([&](RewardedVideoAd&, const AdEventArgs&) { log("closed"); }));
  subs.push_back(video->OnAdLeavingApplication.Subscribe([&](RewardedVideoAd&, const AdEventArgs&) { log("left"); }));

  video->LoadAd(Npa(), "video-1");
  Seconds(0.6);
  engine().Time().SetTimeScale(0.0f);  // the game stands still; the video does not
  const double shown = Now();
  video->Show();
  ASSERT_NE(engine().FindByPath("/AdSdk/Rewarded Video Ad"), nullptr);
  Frames(1);
  auto* status = engine().FindByPath("/AdSdk/Rewarded Video Ad/Card/Status")->GetComponent<UiText>();
  // Slightly less than 5 s remain after one frame, yet the text must still say 5, so the countdown
  // does not round down to 4.
  EXPECT_EQ(status->text, "Reward in 5 s");
  if (c.learn_more) Button("/AdSdk/Rewarded Video Ad/Card/Learn More")->Click();
  if (c.close_after >= 0) {
    // Closing at 2 s comes before the 5 s end, which is why that case lists no reward.
    Seconds(c.close_after);
    Button("/AdSdk/Rewarded Video Ad/Close")->Click();
  }
  // Runs past the end of the video, which must then close without a click.
  Seconds(6);
  EXPECT_EQ(events, c.events);
  EXPECT_EQ(engine().FindByPath("/AdSdk/Rewarded Video Ad"), nullptr);
  EXPECT_FALSE(video->IsShowing());
  if (c.close_after < 0) {
    // The last entry is "closed". Clicking Learn More must not pause the countdown, so the
    // left_app case is held to the same 5 s, give or take two frames at 60 a second.
    EXPECT_NEAR(times.back() - shown, 5.0, 2.0 / 60);
  }
}

// The case names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Views, RewardedVideoTest,
    ::testing::Values(VideoCase{"watched", -1, false, {"loaded", "opening", "started", "rewarded", "closed"}},
                      VideoCase{"closed_early", 2.0, false, {"loaded", "opening", "started", "closed"}},
                      VideoCase{"left_app", -1, true, {"loaded", "opening", "started", "left", "rewarded", "closed"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsSdkTest, RefusesCallsFromOtherThreads) {
  bool threw = false;
  // The exception has to be caught inside the thread, as one that escapes a thread function ends
  // the process. Joining before the check makes the plain bool readable here without a race.
  std::thread([&] {
    try {
      sdk_.CreateInterstitial("x");
    } catch (const std::logic_error& e) {
      threw = std::string(e.what()).find("main thread") != std::string::npos;
    }
  }).join();
  EXPECT_TRUE(threw);
}

TEST(AdsInstall, OnePerEngineAndAClearErrorWithoutOne) {
  EngineHarness harness;
  try {
    Ads(harness.engine());
    ADD_FAILURE() << "no error";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("InstallAds"), std::string::npos);
  }
  // FindAds answers null where Ads throws, so code that can do without ads can ask first.
  EXPECT_EQ(FindAds(harness.engine()), nullptr);
  AdsSdk& sdk = InstallAds(harness.engine());
  EXPECT_EQ(&Ads(harness.engine()), &sdk);
  EXPECT_THROW(InstallAds(harness.engine()), std::logic_error);
}

// The engine is destroyed at the inner closing brace while both handles live on. Later calls and
// the handles' own destruction must cope without it; there are no expectations because reaching
// the end is the result.
TEST(AdsInstall, HandlesMayOutliveTheEngine) {
  std::shared_ptr<InterstitialAd> inter;
  std::shared_ptr<BannerView> banner;
  {
    EngineHarness harness;
    AdsSdk& sdk = InstallAds(harness.engine());
    inter = sdk.CreateInterstitial("x");
    banner = sdk.CreateBanner("y", AdSize::Banner(), AdPosition::Top);
  }
  inter->LoadAd(Npa());
  inter->Show();
  banner->Show();
  banner.reset();
  inter.reset();
}

}  // namespace
