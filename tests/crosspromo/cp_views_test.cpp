/*
 * Drives the pop-up and icon views through scenes built in code, with the real manager and a test
 * server behind them. The manager gets the feeds and the pop-up picture; a view notices in its
 * per-frame work that its data is there, takes over link and picture, and then opens by itself or
 * waits to be opened. A click passes the link to the engine's address opener and hides the view,
 * while closing hides it and asks for the next pick. The fixture fills the server first, so a test
 * that needs another feed must replace it before the manager downloads.
 */
#include <gtest/gtest.h>

#include "crosspromo/cp_icon_ad.h"
#include "crosspromo/cp_manager.h"
#include "crosspromo/cp_popup_ad.h"
#include "crosspromo/cross_promo_world.h"
#include "crosspromo/popup_menu_hook.h"
#include "platform/engine/engine.h"
#include "platform/render/base/image.h"
#include "platform/ui/widgets.h"

namespace {

using platform::SceneObject;
using platform::UiButton;
using platform::UiImage;
using platform::UiText;
using testing_support::CrossPromoWorld;
using testing_support::FeedXml;
using testing_support::kOwnPackage;

// The pop-up as a menu scene lays it out.
struct PopUpView {
  // The background sits beside the holder, not inside it, so the two are hidden separately. Close
  // icon and countdown text are both children of the close button, which lets the view swap one
  // for the other while the button stays active.
  PopUpView(platform::Engine& engine, bool not_closable, bool wait_for_countdown, float countdown = 3.0f) {
    SceneObject& root = engine.CreateObject("PopUp");
    SceneObject& bg = engine.CreateObject("Bg", &root);
    SceneObject& holder = engine.CreateObject("Holder", &root);
    SceneObject& picture = engine.CreateObject("Picture", &holder);
    SceneObject& close = engine.CreateObject("CloseBtn", &holder);
    SceneObject& icon = engine.CreateObject("CloseIcon", &close);
    SceneObject& count = engine.CreateObject("CountDown", &close);
    bg.AddComponent<UiImage>();
    picture.AddComponent<UiImage>();
    picture.AddComponent<UiButton>();
    close.AddComponent<UiButton>();
    icon.AddComponent<UiImage>();
    text = &count.AddComponent<UiText>();
    view = &root.AddComponent<CPPopUpAd>();
    view->BgImage = bg.GetComponent<UiImage>();
    view->AdHolder = &holder;
    view->AdImage = picture.GetComponent<UiImage>();
    view->IsNotCloseAbleAd = not_closable;
    view->IsWaitForCountDownToCloseAd = wait_for_countdown;
    view->CountDownTime = countdown;
    view->CloseBtn = &close;
    view->CloseIcon = &icon;
    view->CountDownText = text;
  }
  // Checks the whole parent chain, so the pop-up also counts as hidden when its root is switched
  // off and the holder itself is still active.
  bool Shown() const { return view->AdHolder->ActiveInHierarchy(); }
  bool Background() const { return view->BgImage->Enabled(); }
  bool CloseButton() const { return view->CloseBtn->ActiveSelf(); }
  bool CloseIconShown() const { return view->CloseIcon->ActiveSelf(); }
  bool CountingDown() const { return text->Object().ActiveSelf(); }

  // Plain pointers to components that belong to the engine's objects; they must not be used once
  // the pop-up's object has been destroyed.
  CPPopUpAd* view;
  UiText* text;
};

// A stand-in for the menu's mode buttons: the one step the menu runs for every mode code.
class ModeButtons : public platform::Component {
 public:
  platform::Ref<CPPopUpAd> cppopUpAd;
  // Belongs to one menu instance, so a newly created menu starts with false and may show the
  // pop-up again.
  bool IsPopUpAdShown = false;
  void OnHillOrOffroadModeClick(int /*Mode*/) { ShowPopUpAdOnModeChoice(cppopUpAd.Get(), IsPopUpAdShown); }
};

class CrossPromoViews : public ::testing::Test {
 protected:
  // Each feed carries the own entry next to one foreign ad, so the random pick has a single
  // possible result and tests can expect fixed links and sizes.
  void SetUp() override {
    w.PutIconFeed(FeedXml({{kOwnPackage, "https://store/self", w.server.Url("/self.png")},
                           {"com.other.icon", "https://store/icon", w.server.Url("/icon.png")}}));
    w.PutPopUpFeed(FeedXml({{"com.other.pop", "https://store/pop", w.server.Url("/pop.png")},
                            {kOwnPackage, "https://store/self", w.server.Url("/self.png")}}));
    w.PutPicture("/icon.png", 24, 24);
    w.PutPicture("/pop.png", 96, 54);
    w.PutPicture("/self.png", 8, 8);
  }
  // Uses EXPECT because the ASSERT macros return without a value and so do not compile in a
  // function that returns a reference.
  CPManager& ReadyManager() {
    CPManager* manager = CPManager::Instance();
    EXPECT_TRUE(w.RunUntil([&] { return manager->IsPopUpAdReady(); }));
    return *manager;
  }
  bool Loaded(PopUpView& p) {
    return w.RunUntil([&] { return p.view->IsAdLoaded; });
  }
  CrossPromoWorld w;
};

// The first two flags are inputs; the last three are what the pop-up should do with them.
struct Variant {
  const char* name;
  bool not_closable;
  bool wait;
  bool opens_by_itself;
  bool background;
  bool close_button;
};

void PrintTo(const Variant& c, std::ostream* os) { *os << c.name; }

class PopUpVariants : public CrossPromoViews, public ::testing::WithParamInterface<Variant> {};

TEST_P(PopUpVariants, OpenAsTheirFlagsSay) {
  const Variant& v = GetParam();
  PopUpView p(w.engine(), v.not_closable, v.wait);
  // This frame starts the view, which must hide itself while no ad is loaded.
  w.harness.Frames(1);
  EXPECT_FALSE(p.Shown());
  EXPECT_FALSE(p.Background());
  ReadyManager();
  ASSERT_TRUE(Loaded(p));
  EXPECT_EQ(p.view->AdStoreLink, "https://store/pop");
  // The sprite is a key into the engine's image store, so the picture is looked up there to prove
  // that the right pixels were registered.
  const auto* picture = platform::Images(w.engine()).Find(p.view->AdImage->sprite);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->width, 96);
  EXPECT_EQ(p.Shown(), v.opens_by_itself);
  EXPECT_EQ(p.CloseButton(), v.close_button);
  // The countdown variant stays hidden after loading until something opens it, so the test does
  // that before checking the background.
  if (!v.opens_by_itself) p.view->OpenPopUpAd();
  EXPECT_TRUE(p.Shown());
  EXPECT_EQ(p.Background(), v.background);
  // With both flags set, not closable wins: the view has to clear its countdown flag, or it would
  // wait for a close button that is hidden.
  EXPECT_FALSE(p.view->IsWaitForCountDownToCloseAd && v.not_closable);
}

INSTANTIATE_TEST_SUITE_P(Cases, PopUpVariants,
                         ::testing::Values(Variant{"Closable", false, false, true, true, true},
                                           Variant{"Countdown", false, true, false, true, true},
                                           Variant{"NotClosable", true, false, true, false, false},
                                           Variant{"NotClosableIgnoresCountdown", true, true, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The number of texts is also the number of whole seconds for which closing is held back.
struct Countdown {
  const char* name;
  float seconds;
  std::vector<std::string> shown;  // one text per second
};

void PrintTo(const Countdown& c, std::ostream* os) { *os << c.name; }

class PopUpCountdown : public CrossPromoViews, public ::testing::WithParamInterface<Countdown> {};

TEST_P(PopUpCountdown, HoldsTheCloseButtonBackInRealTime) {
  const Countdown& c = GetParam();
  PopUpView p(w.engine(), false, true, c.seconds);
  ReadyManager();
  ASSERT_TRUE(Loaded(p));
  w.engine().Time().SetTimeScale(0.0f);  // a paused game does not stop the countdown
  p.view->OpenPopUpAd();

  std::vector<std::string> shown;
  // The text drops by one per second and the hold ends when nothing positive is left. From 2.5 it
  // shows 2.5, 1.5 and 0.5, so closing is released after three seconds, not after two and a half.
  // From 0 there are no steps, and the close button works as soon as the pop-up opens.
  for (std::size_t second = 0; second < c.shown.size(); ++second) {
    EXPECT_TRUE(p.CountingDown());
    EXPECT_FALSE(p.CloseIconShown());
    EXPECT_FALSE(p.view->IsClickableNow);
    shown.push_back(p.text->text);
    p.view->OnAdClose();  // ignored while held back
    EXPECT_TRUE(p.Shown());
    // The last step stops at 0.95 s to show that closing is still blocked, then 0.05 s more
    // completes the second. This pins the release to the final fraction instead of merely some
    // time before it.
    w.harness.Seconds(second + 1 < c.shown.size() ? 1.0 : 0.95);
  }
  if (!c.shown.empty()) {
    EXPECT_FALSE(p.view->IsClickableNow);
    w.harness.Seconds(0.05);
  }
  EXPECT_EQ(shown, c.shown);
  EXPECT_TRUE(p.view->IsClickableNow);
  EXPECT_TRUE(p.CloseIconShown());
  EXPECT_FALSE(p.CountingDown());

  // Taken before closing, because the close itself triggers the next pick. The feed has one
  // foreign ad, so that pick has to request the same picture again.
  const std::size_t picks = w.RequestsFor("/pop.png");
  p.view->OnAdClose();
  EXPECT_FALSE(p.Shown());
  EXPECT_FALSE(p.Background());
  EXPECT_FALSE(p.view->Object().ActiveSelf());
  EXPECT_TRUE(w.Opened().empty());
  w.engine().Time().SetTimeScale(1.0f);
  EXPECT_TRUE(w.RunUntil([&] { return w.RequestsFor("/pop.png") > picks; }));  // the next pick is under way
}

INSTANTIATE_TEST_SUITE_P(Cases, PopUpCountdown,
                         ::testing::Values(Countdown{"Default", 3.0f, {"3", "2", "1"}},
                                           Countdown{"Fractional", 2.5f, {"2.5", "1.5", "0.5"}},
                                           Countdown{"Zero", 0.0f, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CrossPromoViews, AClickOnThePictureWorksDuringTheCountdown) {
  PopUpView p(w.engine(), false, true);
  ReadyManager();
  ASSERT_TRUE(Loaded(p));
  p.view->OpenPopUpAd();
  w.harness.Frames(2);
  ASSERT_FALSE(p.view->IsClickableNow);
  p.view->OnAdClick();
  // The countdown guards closing alone; a click on the picture goes through while IsClickableNow
  // is still false.
  EXPECT_EQ(w.Opened(), std::vector<std::string>{"https://store/pop"});
  EXPECT_FALSE(p.Shown());
  EXPECT_FALSE(p.view->Object().ActiveSelf());
}

TEST_F(CrossPromoViews, StoreLinksThatAreNotWebAddressesStayClosed) {
  // Replaces the fixture's feed, which works because no manager exists yet and nothing has been
  // downloaded.
  w.PutPopUpFeed(FeedXml({{"com.other.pop", "file:///etc/passwd", w.server.Url("/pop.png")}}));
  PopUpView p(w.engine(), false, false);
  ReadyManager();
  ASSERT_TRUE(Loaded(p));
  p.view->OnAdClick();
  EXPECT_TRUE(w.Opened().empty());
  EXPECT_TRUE(w.log().Contains("Not opening \"file:///etc/passwd\": only http and https addresses are opened"));
  // The refused link does not keep the pop-up open: the click dismisses it either way.
  EXPECT_FALSE(p.view->Object().ActiveSelf());
}

TEST_F(CrossPromoViews, ReadyWithoutAPictureStaysHidden) {
  CPManager& manager = ReadyManager();
  // Leaves the manager reporting ready with no picture behind it, so the view must test for the
  // picture itself and not rely on readiness.
  manager.PopUpAdTexture.reset();  // as after a later picture failed to decode
  PopUpView p(w.engine(), false, false);
  w.harness.Frames(5);
  EXPECT_FALSE(p.view->IsAdLoaded);
  EXPECT_FALSE(p.Shown());
}

TEST_F(CrossPromoViews, AnotherMenuVisitIsLoadedTheFrameAfterItStarts) {
  ReadyManager();
  PopUpView p(w.engine(), false, true);
  // The data is already there, but the first frame only starts the view; loading is left to the
  // next one.
  w.harness.Frames(1);  // Start
  EXPECT_FALSE(p.view->IsAdLoaded);
  w.harness.Frames(1);
  EXPECT_TRUE(p.view->IsAdLoaded);
}

TEST_F(CrossPromoViews, TheMenuOpensThePopUpOncePerVisit) {
  PopUpView p(w.engine(), false, true);
  auto& menu = w.engine().CreateObject("Menu").AddComponent<ModeButtons>();
  menu.cppopUpAd = p.view;

  menu.OnHillOrOffroadModeClick(1);  // not loaded yet: nothing
  // The flag must stay false when there was nothing to show, or the later click in this visit
  // would be ignored.
  EXPECT_FALSE(menu.IsPopUpAdShown);
  ReadyManager();
  ASSERT_TRUE(Loaded(p));
  EXPECT_FALSE(p.Shown());

  menu.OnHillOrOffroadModeClick(9);  // any code runs the check
  EXPECT_EQ(w.log().Count("show"), 1u);
  EXPECT_TRUE(menu.IsPopUpAdShown);
  EXPECT_TRUE(p.Shown());
  EXPECT_TRUE(p.CountingDown());
  w.harness.Seconds(1.0);
  menu.OnHillOrOffroadModeClick(2);
  EXPECT_EQ(w.log().Count("show"), 1u);
  // One second into a countdown from 3 the text is 2. A second opening would have put it back to
  // 3.
  EXPECT_EQ(p.text->text, "2");  // no second countdown started

  // The next visit: a fresh menu and pop-up.
  w.engine().Destroy(menu.Object());
  w.engine().Destroy(p.view->Object());
  // Both objects are destroyed and a frame passes before their replacements are built. The manager
  // outlives them, so the new pop-up loads from it.
  w.harness.Frames(1);
  PopUpView next(w.engine(), false, true);
  auto& next_menu = w.engine().CreateObject("Menu").AddComponent<ModeButtons>();
  next_menu.cppopUpAd = next.view;
  ASSERT_TRUE(Loaded(next));
  next_menu.OnHillOrOffroadModeClick(3);
  // The log spans both visits, so the total is one line for each.
  EXPECT_EQ(w.log().Count("show"), 2u);
  EXPECT_TRUE(next.Shown());
}

// The icon as a scene lays it out: the view and its button.
struct IconView {
  // The view sits on the root and the button is a child, so hiding the button leaves the view's
  // own object active and able to show it later.
  explicit IconView(platform::Engine& engine) {
    SceneObject& root = engine.CreateObject("IconAd");
    SceneObject& button_object = engine.CreateObject("Button", &root);
    image = &button_object.AddComponent<UiImage>();
    button = &button_object.AddComponent<UiButton>();
    view = &root.AddComponent<CPIconAd>();
    view->MyAdBtn = &button_object;
  }
  bool Shown() const { return view->MyAdBtn->ActiveSelf(); }
  CPIconAd* view;
  UiImage* image;
  UiButton* button;
};

TEST_F(CrossPromoViews, TheIconShowsAnotherGameAndOpensItsStorePage) {
  IconView icon(w.engine());
  w.harness.Frames(1);
  EXPECT_FALSE(icon.Shown());
  ASSERT_TRUE(w.RunUntil([&] { return icon.Shown(); }));
  EXPECT_EQ(icon.view->AdStoreLink, "https://store/icon");
  const auto* picture = platform::Images(w.engine()).Find(icon.image->sprite);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->width, 24);
  EXPECT_EQ(CPManager::Instance()->GetIconAdXml().ElementsNamed("ad").size(), 1u);  // own entry removed

  // The click goes through the button, and the test attaches no handler, so this also proves that
  // the view connected itself.
  EXPECT_TRUE(icon.button->Click());
  EXPECT_EQ(w.Opened(), std::vector<std::string>{"https://store/icon"});
  EXPECT_FALSE(icon.Shown());
  EXPECT_FALSE(icon.view->Object().ActiveSelf());
}

// The line doubles as the signal to wait for; when it is empty, the loaded document is awaited
// instead.
struct IconFailure {
  const char* name;
  std::function<std::string(CrossPromoWorld&)> feed;
  std::string line;  // empty: nothing logged
};

void PrintTo(const IconFailure& c, std::ostream* os) { *os << c.name; }

class IconFailures : public CrossPromoViews, public ::testing::WithParamInterface<IconFailure> {};

TEST_P(IconFailures, TheIconStaysHidden) {
  const IconFailure& f = GetParam();
  // Begins with the PNG signature, so it looks like a picture by its first bytes and fails only
  // when it is decoded.
  w.server.Put("/garbage.png", "\x89PNG\r\n\x1a\n broken");
  w.PutIconFeed(f.feed(w));
  IconView icon(w.engine());
  CPManager* manager = CPManager::Instance();
  if (f.line.empty()) {
    ASSERT_TRUE(w.RunUntil([&] { return manager->IsIconAdXmlLoaded(); }));
  } else {
    ASSERT_TRUE(w.RunUntil([&] { return w.log().Contains(f.line); })) << f.line;
  }
  // Nothing marks the moment when an icon is not shown, so a few frames pass before the checks.
  w.harness.Frames(10);
  EXPECT_FALSE(icon.Shown());
  EXPECT_TRUE(icon.image->sprite.empty());
  // Counts lines from the icon's own choice: one when that is the expected failure, none when the
  // picture fails or only the own entry was there.
  EXPECT_EQ(w.LinesStartingWith("Cross Promotion Icon"), f.line.starts_with("Cross Promotion Icon") ? 1u : 0u);
}

// Having only the own entry is silent for the icon, while a feed with no ad at all is logged. The
// two picture rows get past the choice and fail later, and the button must stay hidden with no
// sprite set.
INSTANTIATE_TEST_SUITE_P(
    Cases, IconFailures,
    ::testing::Values(
        IconFailure{"OnlyOwnEntry",
                    [](CrossPromoWorld& w) {
                      return FeedXml({{kOwnPackage, "https://store/self", w.server.Url("/self.png")}});
                    },
                    ""},
        IconFailure{"NoAdNode", [](CrossPromoWorld&) { return std::string("<ads/>"); },
                    "Cross Promotion Icon Ad Xml File Found But No Ad Node Found"},
        IconFailure{"PictureDoesNotDecode",
                    [](CrossPromoWorld& w) {
                      return FeedXml({{"com.other", "https://store/o", w.server.Url("/garbage.png")}});
                    },
                    "Texture Not Found"},
        IconFailure{"PictureMissing",
                    [](CrossPromoWorld& w) {
                      return FeedXml({{"com.other", "https://store/o", w.server.Url("/missing.png")}});
                    },
                    "HTTP/1.1 404 Not Found"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
