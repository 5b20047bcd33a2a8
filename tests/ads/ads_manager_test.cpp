/*
 * Checks the ads manager through the requests that the SDK records and the state of its banners,
 * panel and wait flag. Tests load the "Loading" scene for a configured manager or "Bare" for one
 * made on demand, let simulated time pass so that loads get their answers, then act and compare.
 * The count of requests before an action separates its loads from the start-up ones. Parameterised
 * suites cover the consent answers and the timing of the interstitial sequence.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ads/ad_consent.h"
#include "ads/ads_manager.h"
#include "ads_fixture.h"
#include "platform/ads/banner_view.h"
#include "platform/ads/interstitial_ad.h"
#include "platform/ads/rewarded_video_ad.h"
#include "platform/engine/engine.h"

namespace {

using platform::AdFormat;
using platform::AdRequest;
using platform::AdRequestBuilder;
using platform::FillPolicy;

// Requests are compared whole with this one, so an extra that the manager leaves out, adds or
// changes makes the tests fail.
AdRequest Personalised() {
  return AdRequestBuilder()
      .SetBirthday(platform::Date{1985, 1, 1})
      .TagForChildDirectedTreatment(false)
      .AddExtra("max_ad_content_rating", "MA")
      .Build();
}
AdRequest NonPersonalised() { return AdRequestBuilder().AddExtra("npa", "1").Build(); }

// ---- consent-aware requests ----------------------------------------------------------------

struct ConsentCase {
  const char* name;
  std::optional<std::string> stored;  // nothing: no "Gdpr" key
  bool personalised;
};

class ConsentTest : public AdsFixture, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(ConsentTest, EveryStartUpRequestCarriesExactlyTheConsentExtras) {
  const ConsentCase& c = GetParam();
  // The answer has to be stored before the scene loads, because the manager sends its first
  // requests during start-up.
  if (c.stored) engine().Prefs().SetString("Gdpr", *c.stored);
  Load("Loading");
  // Two banner slots, the interstitial and the rewarded video, each asked for once.
  ASSERT_EQ(sdk().Requests().size(), 4u);
  const AdRequest expected = c.personalised ? Personalised() : NonPersonalised();
  for (const auto& r : sdk().Requests()) {
    SCOPED_TRACE(std::string(platform::AdFormatName(r.format)) + " " + r.ad_unit_id);
    // Comparing the JSON text puts both requests in readable form into a failure message.
    EXPECT_EQ(r.request.ToJson(), expected.ToJson());
  }
  // A missing answer is written as personalised, in memory only.
  EXPECT_EQ(engine().Prefs().GetString("Gdpr"), c.stored.value_or("ShowRelevant"));
  if (!c.stored) {
    // The data folder's file must not hold the key, which shows that the default was set without
    // being saved.
    EXPECT_EQ(testing_support::ReadFile(harness_.DataDir() / "prefs.json").find("Gdpr"), std::string::npos);
  }
}

// The answer is matched with its case: "showrelevant" gives non-personalised requests, while a
// missing key counts as personalised.
INSTANTIATE_TEST_SUITE_P(Answers, ConsentTest,
                         ::testing::Values(ConsentCase{"ShowRelevant", "ShowRelevant", true},
                                           ConsentCase{"ShowIrrelevant", "ShowIrrelevant", false},
                                           ConsentCase{"absent", std::nullopt, true},
                                           ConsentCase{"other_case", "showrelevant", false},
                                           ConsentCase{"empty", "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

class AdsManagerTest : public AdsFixture {};

TEST_F(AdsManagerTest, AChangedAnswerAppliesFromTheNextLoad) {
  engine().Prefs().SetString("Gdpr", "ShowRelevant");
  Load("Loading");
  engine().Prefs().SetString("Gdpr", "ShowIrrelevant");
  // Everything recorded from this index on comes from the two calls below, not from start-up.
  const std::size_t from = sdk().Requests().size();
  Manager().InitInterstitial();
  // Despite its name this call replaces slot 0 alone, which is why one banner request is expected
  // although the scene has two slots.
  Manager().DestroyAllBanners();
  const auto later = Requests(AdFormat::Interstitial, from);
  ASSERT_EQ(later.size(), 1u);
  EXPECT_EQ(later[0].request, NonPersonalised());
  ASSERT_EQ(Requests(AdFormat::Banner, from).size(), 1u);
  EXPECT_EQ(Requests(AdFormat::Banner, from)[0].request, NonPersonalised());
  // Without a start index, element 0 is the start-up load. It keeps the extras it was built with,
  // since a changed answer does not reach back to earlier requests.
  EXPECT_EQ(Requests(AdFormat::Interstitial)[0].request, Personalised());
}

// ---- the interstitial sequence -----------------------------------------------------------

struct SequenceCase {
  const char* name;
  bool fill;
  float time_scale;
  double ends_after;                 // seconds of real time from the call
  std::vector<double> loads_after;   // fresh interstitial loads, seconds from the call
};

class SequenceTest : public AdsFixture, public ::testing::WithParamInterface<SequenceCase> {
 protected:
  // GoogleTest sets the parameter before it constructs the fixture, so GetParam() can already
  // choose the fill policy here.
  SequenceTest() : AdsFixture(GetParam().fill ? FillPolicy::Always() : FillPolicy::Never()) {}
};

TEST_P(SequenceTest, ReleasesWaitersOnTime) {
  const SequenceCase& c = GetParam();
  Load("Loading");
  EXPECT_FALSE(Manager().MoveOnAfterAd());  // false at creation
  Seconds(1);  // the start-up interstitial has its answer
  // A scale of zero stops game time. The expected times stay the same in those rows, which holds
  // only if the sequence waits in real time.
  engine().Time().SetTimeScale(c.time_scale);
  platform::SceneObject* panel = engine().FindByPath("/AdsManager/AdMayAppearPanel");
  ASSERT_NE(panel, nullptr);
  const std::size_t from = sdk().Requests().size();
  const platform::Micros start = engine().Time().RealNow();

  // The call itself clears the flag and opens the panel. Both are checked before any frame runs,
  // so a caller that waits on the flag cannot see an old true value.
  Manager().ShowInterstitial();
  EXPECT_FALSE(Manager().MoveOnAfterAd());
  EXPECT_TRUE(panel->ActiveSelf());
  while (!Manager().MoveOnAfterAd() && engine().Time().RealNow() - start < platform::SecondsToMicros(10)) Frames(1);

  // The loop above looks at the flag once per frame, so the measured time can be late by part of a
  // frame. The tolerance of 1.5 / 60 is 0.025 s, one and a half frames at 60 a second. Its
  // ten-second limit turns a flag that never rises into a failure instead of a hang.
  const double took = platform::MicrosToSeconds(engine().Time().RealNow() - start);
  EXPECT_NEAR(took, c.ends_after, 1.5 / 60);
  EXPECT_FALSE(panel->ActiveSelf());
  const auto loads = Requests(AdFormat::Interstitial, from);
  ASSERT_EQ(loads.size(), c.loads_after.size());
  for (std::size_t i = 0; i < loads.size(); ++i) {
    // Both times are real time, so the offsets are also right in the rows where game time stands
    // still.
    EXPECT_NEAR(platform::MicrosToSeconds(loads[i].real_time - start), c.loads_after[i], 1.5 / 60);
    EXPECT_EQ(loads[i].ad_unit_id, "interstitial-main");
  }
  // The ad stays up until the player closes it; the sequence does not wait for that.
  EXPECT_EQ(engine().FindByPath("/AdSdk/Interstitial Ad") != nullptr, c.fill);
}

// With an ad there is one fresh load at 1 s and the waiters are released at 2 s. Without one,
// loads follow at 1, 2 and 3 s and the release comes together with the last, at 3 s. Each pair
// runs with game time moving and stopped.
INSTANTIATE_TEST_SUITE_P(
    Fill, SequenceTest,
    ::testing::Values(SequenceCase{"with_ad", true, 1.0f, 2.0, {1.0}},
                      SequenceCase{"with_ad_time_stopped", true, 0.0f, 2.0, {1.0}},
                      SequenceCase{"without_ad", false, 1.0f, 3.0, {1.0, 2.0, 3.0}},
                      SequenceCase{"without_ad_time_stopped", false, 0.0f, 3.0, {1.0, 2.0, 3.0}}),
    [](const auto& info) { return std::string(info.param.name); });

class NoFillTest : public AdsFixture {
 protected:
  NoFillTest() : AdsFixture(FillPolicy::Never()) {}
};

TEST_F(NoFillTest, TheSequenceRunsOnAcrossASceneChange) {
  Load("Loading");
  Manager().ShowInterstitial();
  // The manager is kept across loads and the panel is its child, so the running sequence and the
  // path used below both outlive the scene.
  Load("Bare");
  Seconds(3);
  EXPECT_TRUE(Manager().MoveOnAfterAd());
  EXPECT_FALSE(engine().FindByPath("/AdsManager/AdMayAppearPanel")->ActiveSelf());
}

TEST_F(NoFillTest, AManagerWithoutPanelReleasesWaitersAllTheSame) {
  Load("Bare");
  AdsManager& made = Manager();  // made on demand: no slots, ids or panel
  made.ShowInterstitial();
  EXPECT_FALSE(made.MoveOnAfterAd());
  // Without an ad the sequence takes 3 s; the extra 0.05 s is three frames at 60 a second, so the
  // check does not fall on the very frame of the release.
  Seconds(3.05);
  EXPECT_TRUE(made.MoveOnAfterAd());
}

// ---- banner slots ------------------------------------------------------------------------

TEST_F(AdsManagerTest, StartUpGivesEverySlotAHiddenLoadingBanner) {
  Load("Loading");
  auto& slots = Manager().BannerHandler;
  ASSERT_EQ(slots.size(), 2u);
  const auto banner_loads = Requests(AdFormat::Banner);
  ASSERT_EQ(banner_loads.size(), 2u);
  EXPECT_EQ(banner_loads[0].ad_unit_id, "banner-top");
  EXPECT_EQ(banner_loads[1].ad_unit_id, "banner-corner");
  // Gives the loads time to be answered. Until then IsLoaded would be false, and the check for a
  // hidden banner would prove nothing.
  Seconds(1);
  for (auto& slot : slots) {
    ASSERT_TRUE(slot.AdBanner);
    EXPECT_TRUE(slot.AdBanner->IsLoaded());
    EXPECT_FALSE(slot.AdBanner->IsVisible());
  }
  // This message is what a manager without slots logs at start-up, so it must be absent here.
  EXPECT_FALSE(engine().Log().Contains("No Banner"));
}

TEST_F(AdsManagerTest, ShowHideAndDestroyFollowTheSlotRules) {
  Load("Loading");
  // A banner becomes visible once it is both shown and loaded. Waiting here lets the checks below
  // see the effect of each call at once.
  Seconds(1);
  auto& slots = Manager().BannerHandler;
  // These copies still refer to the original banners after a slot has been given a new one, so the
  // old banner can be asked whether it was destroyed.
  auto first = slots[0].AdBanner;
  auto second = slots[1].AdBanner;

  Manager().ShowSingleBanner();
  EXPECT_TRUE(first->IsVisible());
  EXPECT_FALSE(second->IsVisible());
  Manager().HideSingleBanner();
  EXPECT_FALSE(first->IsVisible());
  Manager().ShowBanner(1);
  EXPECT_TRUE(second->IsVisible());

  // Indexes outside the list change nothing.
  const std::size_t before = sdk().Requests().size();
  // With two slots the valid indexes are 0 and 1: -1 lies below the range, 2 is the first value
  // past it and 100 is far outside.
  for (int index : {-1, 2, 100}) {
    Manager().ShowBanner(index);
    Manager().HideBanner(index);
    Manager().DestroyBanner(index);
  }
  EXPECT_EQ(sdk().Requests().size(), before);
  EXPECT_EQ(slots[0].AdBanner, first);
  EXPECT_FALSE(first->IsVisible());
  EXPECT_TRUE(second->IsVisible());

  // Destroy replaces slot 0 only, with a fresh hidden banner that is loading.
  Manager().ShowSingleBanner();
  Manager().DestroyAllBanners();
  EXPECT_TRUE(first->IsDestroyed());
  ASSERT_TRUE(slots[0].AdBanner);
  EXPECT_NE(slots[0].AdBanner, first);
  EXPECT_FALSE(slots[0].AdBanner->IsShown());
  EXPECT_EQ(slots[1].AdBanner, second);
  EXPECT_TRUE(second->IsVisible());
  const auto fresh = Requests(AdFormat::Banner, before);
  ASSERT_EQ(fresh.size(), 1u);
  EXPECT_EQ(fresh[0].ad_unit_id, "banner-top");
  Seconds(1);
  EXPECT_TRUE(slots[0].AdBanner->IsLoaded());
  EXPECT_FALSE(slots[0].AdBanner->IsVisible());
}

// The first manager survives the scene changes, so loading "Loading" again puts a second one
// beside it. The test holds the first one's ads and the request count, and expects all of them
// unchanged afterwards.
TEST_F(AdsManagerTest, ASecondManagerDestroysItselfAndTheFirstKeepsItsAds) {
  Load("Loading");
  Seconds(1);
  AdsManager& first = Manager();
  first.ShowSingleBanner();
  auto banner = first.BannerHandler[0].AdBanner;
  auto interstitial = first.Interstitial;
  auto video = first.rewardBasedVideo;
  const std::size_t requests = sdk().Requests().size();

  Load("Bare");
  Load("Loading");  // brings its own copy
  // A further frame lets the copy's removal finish before managers are counted.
  Frames(1);

  EXPECT_EQ(AdsManager::Instance(), &first);
  EXPECT_EQ(engine().FindObjectsOfType<AdsManager>().size(), 1u);
  EXPECT_EQ(first.BannerHandler[0].AdBanner, banner);
  EXPECT_TRUE(banner->IsVisible());
  EXPECT_EQ(first.Interstitial, interstitial);
  EXPECT_TRUE(interstitial->IsLoaded());
  EXPECT_EQ(first.rewardBasedVideo, video);
  EXPECT_EQ(sdk().Requests().size(), requests);  // the copy never touched the SDK
  // The copy's video handlers never attached: one reward pays once.
  EXPECT_EQ(video->OnAdRewarded.HandlerCount(), 1u);
}

TEST_F(AdsManagerTest, InstanceMakesABareManagerWhenNoneExists) {
  Load("Bare");
  AdsManager& made = Manager();
  EXPECT_EQ(made.Object().Name(), "AdsManager");
  EXPECT_TRUE(made.Object().KeptAcrossLoads());
  EXPECT_TRUE(engine().Log().Contains("No Banner"));
  EXPECT_TRUE(made.BannerHandler.empty());
  // With no slots, showing and destroying must do nothing: no request is sent and no index is read
  // from the empty list.
  made.ShowSingleBanner();
  made.DestroyAllBanners();
  EXPECT_TRUE(Requests(AdFormat::Banner).empty());
  EXPECT_EQ(AdsManager::Instance(), &made);
  Load("Loading");  // the configured copy comes too late and goes
  EXPECT_EQ(AdsManager::Instance(), &made);
}

}  // namespace
