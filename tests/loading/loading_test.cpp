/*
 * Runs the Loading scene from the consent question to the menu and checks what it stores, shows
 * and carries on. An answer, or one stored earlier, starts the bar; when it has filled, the scene
 * waits, runs an ad sequence on every pass but the first, and loads the menu. Each test gets an
 * engine with the game installed but no scene loaded, so it can set preferences or restart with
 * another ad fill first. The expected times are sums of these stages in real time, so changing one
 * wait in the scene moves several of them. The later tests cover the managers that live on across
 * scene loads, the sound and the layout.
 */
#include <gtest/gtest.h>

#include "ads/ads_manager.h"
#include "core/game_manager.h"
#include "game/game_setup.h"
#include "loading/loading_game.h"
#include "loading/privacy_and_gdpr_panel.h"
#include "platform/ads/ads_sdk.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/os/os_services.h"
#include "platform/ui/font.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/widgets.h"
#include "sound/sound_manager.h"
#include "support/test_support.h"

using namespace platform;
using testing_support::EngineHarness;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

// The real Loading scene and build settings, with a stand-in menu so the hand-over is seen
// without the menu's own start-up.
class LoadingScene : public ::testing::Test {
 protected:
  LoadingScene() {
    std::filesystem::create_directories(content_.Path() / "scenes");
    std::filesystem::copy_file(testing_support::ContentDir() / "scenes/Loading.json",
                               content_.Path() / "scenes/Loading.json");
    std::filesystem::copy_file(testing_support::ContentDir() / "settings.json", content_.Path() / "settings.json");
    WriteFile(content_.Path() / "scenes/MainMenu.json", R"({"objects": [{"name": "Menu"}]})");
    // The content folder must be complete before the engine is pointed at it. Boot then installs
    // the game but loads no scene; that is left to each test.
    harness_ = std::make_unique<EngineHarness>(content_.Path());
    Boot();
  }

  // Needed for every new engine, including after a restart, since registered components and
  // installed systems belong to the engine. The fill policy decides whether ad requests are
  // answered, and it can only be chosen here.
  void Boot(FillPolicy fill = FillPolicy::Always()) {
    RegisterAllComponents(engine());
    GameSetupOptions setup;
    setup.audio.output = AudioOutput::Loopback;
    setup.audio.make_clips_at_start = false;
    setup.ads.fill = fill;
    InstallGame(engine(), setup);
  }
  void Restart(FillPolicy fill = FillPolicy::Always()) {
    harness_->Restart();
    Boot(fill);
  }

  // Fetched through the harness on each call, so it stays right after a restart or a replaced
  // harness. A reference kept across either would not.
  Engine& engine() { return harness_->engine(); }
  SceneObject* At(const std::string& path) { return engine().FindByPath(path); }
  // A path that is not found counts as not active.
  bool Active(const std::string& path) { return At(path) && At(path)->ActiveInHierarchy(); }
  void Click(const std::string& path) {
    ASSERT_NE(At(path), nullptr) << path;
    ASSERT_TRUE(At(path)->GetComponent<UiButton>()->Click()) << path;
  }
  // Seconds of real time until the menu is loaded (at most `limit`).
  double SecondsUntilMenu(double limit = 30) {
    // Measured in real time, so it goes on counting with the time scale at 0. If the menu never
    // comes, the result is about `limit`, which then fails the caller's comparison.
    const double start = engine().Time().RealTime();
    while (engine().ActiveSceneName() != "MainMenu" && engine().Time().RealTime() - start < limit) harness_->Frames(1);
    return engine().Time().RealTime() - start;
  }
  std::size_t Interstitials() {
    std::size_t n = 0;
    // Counts requests made to the ad SDK, not ads shown. The comparison adds 1 for each
    // interstitial and 0 for the rest.
    for (auto& r : FindAds(engine())->Requests()) n += r.format == AdFormat::Interstitial;
    return n;
  }
  float Fill() { return At("/Canvas/BaseBar/Fill")->GetComponent<UiImage>()->fillAmount; }

  // Declared before the harness, so it is destroyed after it: the engine is gone before its
  // content folder is.
  TempDir content_;
  std::unique_ptr<EngineHarness> harness_;
};

constexpr const char* kPanel = "/Canvas/GdprPanel";
constexpr const char* kNonPersonalised = "/Canvas/GdprPanel/Box/NonPersonalised";
constexpr const char* kPersonalised = "/Canvas/GdprPanel/Box/Personalised";

}  // namespace

TEST_F(LoadingScene, FirstRunAsksAndStoresTheDefaultsBeforeAnyAnswer) {
  engine().LoadSceneNow("Loading");
  harness_->Seconds(3);
  EXPECT_TRUE(Active(kPanel));
  EXPECT_FALSE(Active("/Canvas/BaseBar")) << "loading waits for the answer";
  auto& prefs = engine().Prefs();
  // The default is written as soon as the question appears, so a game closed without an answer
  // still has a value. A tap only replaces it.
  EXPECT_EQ(prefs.GetString("Gdpr"), "ShowRelevant");
  EXPECT_EQ(prefs.GetInt("OneTime"), 1);
  EXPECT_EQ(prefs.GetString("PrivacyLink"), OsServices::Of(engine()).Settings().Get("privacyPolicyUrl"));
}

TEST_F(LoadingScene, EachAnswerIsStoredAndStartsLoading) {
  const std::pair<const char*, const char*> cases[] = {{kNonPersonalised, "ShowIrrelevant"},
                                                       {kPersonalised, "ShowRelevant"}};
  for (auto [button, stored] : cases) {
    SCOPED_TRACE(button);
    harness_.reset();  // one engine at a time
    // The reset above matters because make_unique builds the new harness before the assignment
    // destroys the old one, so for a moment there would be two engines.
    harness_ = std::make_unique<EngineHarness>(content_.Path());
    Boot();
    engine().LoadSceneNow("Loading");
    harness_->Frames(1);
    Click(button);
    EXPECT_EQ(engine().Prefs().GetString("Gdpr"), stored);
    EXPECT_FALSE(Active(kPanel)) << "the answer buttons go with the first tap";
    EXPECT_TRUE(Active("/Canvas/BaseBar"));
    harness_->Seconds(2.5);
    // 2.5 s is 25 steps of 0.1 s, and 25 x 0.02 = 0.5. The tolerance of 0.03 allows for one step
    // more or less. At this rate the bar is full after 50 steps, or 5 s.
    EXPECT_NEAR(Fill(), 0.5f, 0.03f) << "the bar fills 0.02 every 0.1 s";
  }
}

TEST_F(LoadingScene, FirstPassShowsTheBannerButNoInterstitialLaterPassesWaitForOne) {
  engine().LoadSceneNow("Loading");
  harness_->Frames(1);
  Click(kNonPersonalised);
  const double first = SecondsUntilMenu();
  // 5 s for the bar, then waits of 1 s and 3 s: 9 s in all, with no ad stage.
  EXPECT_NEAR(first, 5.0 + 1.0 + 3.0, 0.25);
  EXPECT_EQ(Interstitials(), 1u) << "only the ads manager's start-up load";
  EXPECT_FALSE(GameManager::Instance()->IsGameFirstLoop);
  EXPECT_TRUE(Active("/AdSdk/Banners/Banner cargohaul-banner-top")) << "the banner stays over the menu";
  auto* music = SoundManager::Instance()->backgroundLoop.Get();
  ASSERT_NE(music, nullptr);
  EXPECT_FLOAT_EQ(music->volume, 0.3f);

  // Back from a level: the scene's copies of the singletons go, an interstitial is shown.
  engine().LoadScene("Loading");
  // LoadScene does not switch at once as LoadSceneNow does. The two frames let the load happen and
  // the second copies of the managers go before they are counted.
  harness_->Frames(2);
  EXPECT_FALSE(Active(kPanel)) << "the question is asked once per installation";
  EXPECT_EQ(engine().FindObjectsOfType<GameManager>().size(), 1u);
  EXPECT_EQ(engine().FindObjectsOfType<SoundManager>().size(), 1u);
  const double later = SecondsUntilMenu();
  EXPECT_GE(Interstitials(), 2u);
  // 12 s: the 9 s of the first pass, about 2 s for the ad sequence and 1 s more.
  EXPECT_NEAR(later, 5.0 + 1.0 + 2.0 + 1.0 + 3.0, 0.5) << "the sequence with an ad takes about 2 s";
}

TEST_F(LoadingScene, WithoutFillTheSequenceEndsOnItsOwn) {
  // The constructor has already booted with ads filled, so the engine is restarted to install the
  // other policy.
  Restart(FillPolicy::Never());
  GameManager* gm = nullptr;
  engine().LoadSceneNow("Loading");
  harness_->Frames(1);
  Click(kNonPersonalised);
  // This first pass is run only to get past it, and its time is ignored; the ad sequence comes
  // with the second.
  SecondsUntilMenu();
  gm = GameManager::Instance();
  ASSERT_NE(gm, nullptr);
  engine().LoadScene("Loading");
  harness_->Frames(1);
  // 13 s: one more than with an ad, because the sequence runs for about 3 s before giving up.
  EXPECT_NEAR(SecondsUntilMenu(), 5.0 + 1.0 + 3.0 + 1.0 + 3.0, 0.5) << "about 3 s without an ad";
}

TEST_F(LoadingScene, SecondStartSkipsTheQuestionAndRunsEvenFromAPausedGame) {
  // Stands for an earlier run in which the question was already asked.
  engine().Prefs().SetInt("OneTime", 1);
  engine().Time().SetTimeScale(0);  // as a paused level leaves it
  engine().LoadSceneNow("Loading");
  // No frame has run yet, so loading the scene has itself set the time scale back to 1.
  EXPECT_FLOAT_EQ(engine().Time().TimeScale(), 1.0f);
  EXPECT_FALSE(Active(kPanel));
  EXPECT_TRUE(Active("/Canvas/BaseBar"));
  // Stopped again after the scene's own reset. The total must still be the 9 s of a first pass,
  // which it could not be if any stage waited in game time.
  engine().Time().SetTimeScale(0);  // every wait is a real-time wait
  EXPECT_NEAR(SecondsUntilMenu(), 9.0, 0.25);
}

TEST_F(LoadingScene, AStoredPrivacyLinkIsNeverReplaced) {
  engine().Prefs().SetString("PrivacyLink", "https://example.org/old-policy");
  engine().LoadSceneNow("Loading");
  EXPECT_EQ(engine().Prefs().GetString("PrivacyLink"), "https://example.org/old-policy");
  // The consent panel's own button opens the scene's address, not the stored one.
  Click("/Canvas/GdprPanel/Box/PrivacyPolicy");
  // The cast is unchecked and relies on the harness having installed the recording opener, which
  // notes addresses instead of opening them.
  auto& opener = static_cast<RecordingUrlOpener&>(OsServices::Of(engine()).Opener());
  ASSERT_EQ(opener.Opened().size(), 1u);
  EXPECT_EQ(opener.Opened()[0], OsServices::Of(engine()).Settings().Get("privacyPolicyUrl"));
}

TEST_F(LoadingScene, PrivacyPanelStoresAnAnswerAndClosesInEveryCase) {
  // Only the exact text "ShowRelevant" is stored as such. The match is case-sensitive, so
  // "showrelevant" ends as "ShowIrrelevant", the more private choice.
  const std::pair<const char*, const char*> cases[] = {
      {"ShowRelevant", "ShowRelevant"}, {"ShowIrrelevant", "ShowIrrelevant"}, {"showrelevant", "ShowIrrelevant"}, {"", "ShowIrrelevant"}};
  engine().LoadSceneNow("Loading");
  auto& holder = engine().CreateObject("Privacy");
  // The panel is a child of the object holding the component, so closing it leaves the component's
  // own object active and able to open it again.
  auto& panel_object = engine().CreateObject("Panel", &holder);
  auto& panel = holder.AddComponent<PrivacyAndGdprPanel>();
  panel.PrivacyAndGdprPanelObj = &panel_object;
  for (auto [answer, stored] : cases) {
    SCOPED_TRACE(answer);
    panel.OpenPrivacyPanel();
    EXPECT_TRUE(panel_object.ActiveSelf());
    panel.RelevantOrIrrelevantAds(answer);
    EXPECT_EQ(engine().Prefs().GetString("Gdpr"), stored);
    EXPECT_FALSE(panel_object.ActiveSelf());
  }
  engine().Prefs().SetString("PrivacyLink", "https://example.org/policy");
  // This panel opens the stored link, unlike the consent panel, which opens the address from the
  // settings.
  panel.OpenPrivacyPolicy();
  auto& opener = static_cast<RecordingUrlOpener&>(OsServices::Of(engine()).Opener());
  EXPECT_EQ(opener.Opened().back(), "https://example.org/policy");
}

// The manager carried from here plays every button's click for the rest of the run.
TEST_F(LoadingScene, CarriesASoundManagerThatPlaysClicks) {
  engine().LoadSceneNow("Loading");
  harness_->Frames(1);
  SoundManager* sound = SoundManager::Instance();
  ASSERT_NE(sound, nullptr);
  auto* effects = sound->GetComponent<AudioSource>();
  ASSERT_NE(effects, nullptr) << "one-shot effects play on the manager's own object";
  auto* audio = engine().GetSystem<AudioSystem>();
  ASSERT_NE(audio, nullptr);
  sound->PlayButtonClickSound();
  sound->PlayButtonClickSound();
  // Both clicks were started without a frame between them, so two sounds playing means the second
  // did not cut off the first.
  EXPECT_EQ(audio->PlayingOneShots(*effects), 2);
  EXPECT_FALSE(engine().Log().Contains("SoundManager has no AudioSource for effects"));
}

// The reverse beep is heard from PlayReverseBeep to StopReverseBeep only, never from the start.
TEST_F(LoadingScene, TheReverseBeepIsSilentUntilAskedFor) {
  engine().LoadSceneNow("Loading");
  SoundManager* sound = SoundManager::Instance();
  ASSERT_NE(sound, nullptr);
  sound->backgroundLoop->mute = true;  // only what is not music is left to hear
  auto* audio = engine().GetSystem<AudioSystem>();
  ASSERT_NE(audio, nullptr);
  auto loudness = [&] {
    harness_->Seconds(1.0);  // a whole beep period, past the gain ramps
    // The window is one second of samples, the same length as the wait before it, so each reading
    // covers the state set just before the call and not the earlier one.
    return audio->RecentRms(audio->SampleRate());
  };
  EXPECT_LT(loudness(), 1e-4) << "silence at start";
  sound->PlayReverseBeep();
  EXPECT_GT(loudness(), 0.01);
  sound->StopReverseBeep();
  EXPECT_LT(loudness(), 1e-4);
}

// The panel that says an ad may appear: it lives with the manager, across scene loads.
TEST_F(LoadingScene, TheAdMayAppearPanelShowsWhileAnInterstitialMayAppear) {
  engine().LoadSceneNow("Loading");
  harness_->Frames(1);
  AdsManager* ads = AdsManager::Instance();
  ASSERT_NE(ads, nullptr);
  SceneObject* panel = ads->AdMayAppearPanel.Get();
  ASSERT_NE(panel, nullptr) << "set in the scene";
  EXPECT_EQ(panel->Path(), "/AdsManager/AdMayAppearPanel");
  EXPECT_FALSE(panel->ActiveInHierarchy());
  auto* canvas = panel->GetComponent<UiCanvas>();
  ASSERT_NE(canvas, nullptr);
  // The order from back to front is the game's canvas, this panel, then the ad. A new canvas or a
  // changed sort order has to keep to it.
  EXPECT_GT(canvas->sortOrder, At("/Canvas")->GetComponent<UiCanvas>()->sortOrder) << "over the game's screens";
  EXPECT_LT(canvas->sortOrder, FindAds(engine())->Options().overlay_sort_order) << "under the ad itself";

  ads->ShowInterstitial();
  harness_->Frames(1);
  EXPECT_TRUE(panel->ActiveInHierarchy());
  EXPECT_EQ(At("/AdsManager/AdMayAppearPanel/Text")->GetComponent<UiText>()->text, "An ad may appear");
  engine().LoadScene("MainMenu");  // the sequence runs on across a scene change
  harness_->Frames(2);
  // The same object as before the scene change, not a new one made in its place.
  EXPECT_EQ(ads->AdMayAppearPanel.Get(), panel);
  EXPECT_TRUE(panel->ActiveInHierarchy());
  // Longer than the sequence takes with an ad (about 2 s) or without (about 3 s), so it must have
  // ended by now and taken the panel with it.
  harness_->Seconds(3.5);
  EXPECT_TRUE(ads->MoveOnAfterAd());
  EXPECT_FALSE(panel->ActiveInHierarchy());
}

// The consent box sits below the title: no part of the title peeks out over its edge.
TEST_F(LoadingScene, TheTitleStaysClearOfTheConsentBox) {
  engine().LoadSceneNow("Loading");
  harness_->Frames(1);
  ASSERT_TRUE(Active(kPanel));
  const Font font(kDefaultFontFile);
  // Two sizes at 16:9, one narrower at 4:3 and one wider at about 2.37:1, since the layout can
  // shift with the shape of the screen as well as its size.
  for (Vec2 screen : {Vec2(1920, 1080), Vec2(1280, 720), Vec2(1024, 768), Vec2(2560, 1080)}) {
    const UiFrame frame = BuildUiFrame(engine(), screen);
    // Returns the smallest and largest screen corners of an object. With `glyphs` it measures the
    // laid-out letters instead of the node's box, because text need not fill its box or stay
    // inside it.
    auto corners = [&](const std::string& path, bool glyphs) {
      const UiNode* node = frame.Find(*At(path));
      Vec2 lo(1e9f), hi(-1e9f);
      auto add = [&](Vec2 a, Vec2 b) {
        // The bounds start inside out, so the first point replaces both. Taking the minimum and
        // maximum after the conversion to screen coordinates keeps them right even if an axis is
        // flipped on the way.
        for (Vec2 p : {a, b}) {
          const Vec2 s = frame.ToScreen(*node, node->to_canvas.Apply(p));
          lo = glm::min(lo, s);
          hi = glm::max(hi, s);
        }
      };
      if (!glyphs) add(node->box.min, node->box.max);
      else {
        const auto& t = *At(path)->GetComponent<UiText>();
        for (const auto& q : LayoutText(font, t.text, t.fontSize, node->box, t.align).quads) add(q.min, q.max);
      }
      return std::pair{lo, hi};
    };
    const auto [title_lo, title_hi] = corners("/Canvas/Title", true);
    const auto [box_lo, box_hi] = corners("/Canvas/GdprPanel/Box", false);
    // Screen y grows downwards: the title's lowest edge must lie above the top of the box, and the
    // bottom of the box within the screen's height.
    EXPECT_LT(title_hi.y, box_lo.y) << "at " << screen.x << "x" << screen.y;
    EXPECT_LE(box_hi.y, screen.y) << "the box stays on the screen";
  }
}
