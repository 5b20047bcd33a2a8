/*
 * Runs the cross promotion manager against a test server and checks what it fetches, exposes and
 * logs. The first call to Instance creates the manager; after two seconds of game time it requests
 * the icon and the pop-up document. A parsed pop-up document leads on to a random pick, then to
 * the download of that ad's picture, and only then to the ready state, while the icon document is
 * just kept for the views. Feeds and pictures therefore have to be on the server before the
 * simulated time is advanced, and results are awaited with RunUntil.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "crosspromo/cp_manager.h"
#include "crosspromo/cross_promo_world.h"
#include "platform/engine/engine.h"

namespace {

using testing_support::CrossPromoWorld;
using testing_support::FeedXml;
using testing_support::kOwnPackage;

constexpr const char* kIconPath = "/cp/xmls/googleiconadcp.xml";
constexpr const char* kPopUpPath = "/cp/xmls/googlepopupadcp.xml";

// Both documents have been answered, one way or another.
bool BothAnswered(CrossPromoWorld& w) {
  // Both halves are needed: nothing is in flight before the download starts either, so the request
  // count shows that it has begun.
  return w.RequestsFor("/cp/xmls/") >= 2 && w.http().InFlight() == 0;
}

TEST(CPManager, LoadsBothDocumentsAndThePopUpPicture) {
  CrossPromoWorld w;
  w.PutIconFeed(FeedXml({{"com.other.icon", "https://store/icon", w.server.Url("/icon.png")}}));
  w.PutPopUpFeed(FeedXml({{"com.other.one", "https://store/one", w.server.Url("/one.png")},
                          {kOwnPackage, "https://store/self", w.server.Url("/self.png")},
                          {"com.other.two", "https://store/two", w.server.Url("/two.png")}}));
  w.PutPicture("/one.png", 64, 32);
  w.PutPicture("/two.png", 64, 32);

  CPManager* manager = CPManager::Instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->Object().Name(), "CPManager");
  EXPECT_TRUE(manager->Object().KeptAcrossLoads());
  EXPECT_EQ(manager->IconAdXmlFileLink, w.server.Url(kIconPath));
  EXPECT_EQ(manager->PopUpAdXmlFileLink, w.server.Url(kPopUpPath));

  w.harness.Seconds(1.9);
  EXPECT_EQ(w.RequestsFor("/"), 0u);  // nothing before 2 s of game time

  // The two documents arrive independently, so one being finished says nothing about the other.
  // Pop-up readiness also covers the picture, which is requested after its document.
  ASSERT_TRUE(w.RunUntil([&] { return manager->IsPopUpAdReady() && manager->IsIconAdXmlLoaded(); }));
  EXPECT_TRUE(manager->IsPopUpXmlLoaded);
  ASSERT_NE(manager->GetPopUpAdImage(), nullptr);
  EXPECT_EQ(manager->GetPopUpAdImage()->width, 64);
  EXPECT_TRUE(manager->GetPopUpAdStoreLink() == "https://store/one" ||
              manager->GetPopUpAdStoreLink() == "https://store/two")
      << manager->GetPopUpAdStoreLink();
  // The pick has already removed the own entry, leaving two of three ads. The own picture is not
  // requested because the removal comes before the draw.
  EXPECT_EQ(manager->PopUpAdXml.ElementsNamed("ad").size(), 2u);
  EXPECT_EQ(manager->GetIconAdXml().ElementsNamed("ad").size(), 1u);
  EXPECT_EQ(w.RequestsFor("/self.png"), 0u);
  EXPECT_EQ(w.RequestsFor(kIconPath), 1u);
  EXPECT_EQ(w.RequestsFor(kPopUpPath), 1u);
}

// One way in which both documents fail alike. The fields after line have defaults, so a row spells
// out only the settings it changes.
struct DocumentFailure {
  const char* name;
  std::optional<std::string> body;  // served for both documents; none: 404
  bool stall = false;               // both documents stall
  std::string line;       // logged once per document (as a prefix)
  int total_timeout_ms = 4000;
  bool closed_port = false;
  bool unrelated_ca = false;
};

void PrintTo(const DocumentFailure& c, std::ostream* os) { *os << c.name; }

class CPManagerDocumentFailure : public ::testing::TestWithParam<DocumentFailure> {};

TEST_P(CPManagerDocumentFailure, LogsAndShowsNothing) {
  const DocumentFailure& p = GetParam();
  // The timeout, host and certificate choice go into the world's constructor, so they must be
  // settled before it is built.
  CrossPromoWorld::Setup setup;
  setup.total_timeout_ms = p.total_timeout_ms;
  if (p.closed_port) setup.host = "127.0.0.1:" + std::to_string(testing_support::ClosedPort());
  setup.unrelated_ca = p.unrelated_ca;
  CrossPromoWorld w(setup);
  // A body that is present but empty is still served, unlike no body at all, which ends in a 404.
  if (p.body) {
    w.PutIconFeed(*p.body);
    w.PutPopUpFeed(*p.body);
  }
  if (p.stall) {
    w.server.Put(std::string(kIconPath) + ".stall", "");
    w.server.Put(std::string(kPopUpPath) + ".stall", "");
  }
  CPManager* manager = CPManager::Instance();
  // Each document logs its own failure, so the wait is for two matching lines; one would let the
  // test go on while the other request was still open.
  ASSERT_TRUE(w.RunUntil([&] { return w.LinesStartingWith(p.line) >= 2; })) << w.LineStartingWith("");
  w.harness.Frames(5);
  EXPECT_FALSE(manager->IsIconAdXmlLoaded());
  EXPECT_FALSE(manager->IsPopUpXmlLoaded);
  EXPECT_FALSE(manager->IsPopUpAdReady());
  EXPECT_EQ(manager->GetPopUpAdImage(), nullptr);
  EXPECT_EQ(w.http().InFlight(), 0u);

  // No retry until the next start of the app.
  w.harness.Seconds(10);
  // Ten more seconds is five times the start delay, so a repeated download would have added
  // further lines by now.
  EXPECT_EQ(w.LinesStartingWith(p.line), 2u);
}

// The oversized body holds 1048577 spaces, one more than 1 MiB (1048576), and its tags add another
// 11 bytes. It is well-formed, so size alone is what gets it refused. The stalled case shortens
// the total timeout from 4000 to 600 ms to end soon. An empty body and a blank one take different
// paths: the first is reported as empty, the second reaches the parser and fails there.
INSTANTIATE_TEST_SUITE_P(
    Cases, CPManagerDocumentFailure,
    ::testing::Values(
        DocumentFailure{"EmptyBody", "", false, "Xml Is Empty"},
        DocumentFailure{"Malformed", "<ads><ad><adpackagename>x</ad>", false,
                        "Cross Promotion Xml Not Parsed: https://"},
        DocumentFailure{"BlankBody", "  \n", false, "Cross Promotion Xml Not Parsed: https://"},
        DocumentFailure{"NotFound", std::nullopt, false, "HTTP/1.1 404 Not Found"},
        DocumentFailure{"OverSizeLimit", "<ads>" + std::string(1048577, ' ') + "</ads>", false,
                        "Response body of https://"},
        DocumentFailure{"Stalls", std::nullopt, true, "Operation timed out after", 600},
        DocumentFailure{"Unreachable", std::nullopt, false, "Failed to connect to 127.0.0.1 port", 4000, true},
        DocumentFailure{"CertificateDoesNotVerify", "<ads/>", false, "SSL certificate problem", 4000, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The feed is a function because picture addresses contain the server's host, which is known only
// once the world exists.
struct PopUpFailure {
  const char* name;
  std::function<std::string(CrossPromoWorld&)> feed;
  std::string line;
};

void PrintTo(const PopUpFailure& c, std::ostream* os) { *os << c.name; }

class CPManagerPopUpFailure : public ::testing::TestWithParam<PopUpFailure> {};

TEST_P(CPManagerPopUpFailure, LogsAndStaysNotReady) {
  const PopUpFailure& p = GetParam();
  CrossPromoWorld w;
  w.server.Put("/garbage.png", "GIF89a this is not really a picture");
  w.PutPopUpFeed(p.feed(w));
  CPManager* manager = CPManager::Instance();
  ASSERT_TRUE(w.RunUntil([&] { return w.LinesStartingWith(p.line) >= 1; })) << w.LineStartingWith("");
  // A few extra frames give a wrongly accepted picture the chance to show up before the checks.
  w.harness.Frames(5);
  EXPECT_FALSE(manager->IsPopUpAdReady());
  EXPECT_EQ(manager->GetPopUpAdImage(), nullptr);
}

// The first three rows fail while choosing an ad, the last three while fetching or decoding the
// picture of an ad that was chosen properly. Expected lines are prefixes, so NoAdNode can use the
// shorter start of the message that OnlyOwnEntry spells out.
INSTANTIATE_TEST_SUITE_P(
    Cases, CPManagerPopUpFailure,
    ::testing::Values(
        PopUpFailure{"OnlyOwnEntry",
                     [](CrossPromoWorld& w) {
                       return FeedXml({{kOwnPackage, "https://store/self", w.server.Url("/self.png")}});
                     },
                     "Cross Promotion Full Screen Ad Xml File Found But No Ad Node Found. Either Xml Is Empty Or "
                     "Emptied becuase of same game vs ad game"},
        PopUpFailure{"NoAdNode", [](CrossPromoWorld&) { return std::string("<ads><game/></ads>"); },
                     "Cross Promotion Full Screen Ad Xml File Found But No Ad Node Found"},
        PopUpFailure{"MissingChild",
                     [](CrossPromoWorld&) { return std::string("<ads><ad><adstorelink>x</adstorelink></ad></ads>"); },
                     "Cross Promotion Ad Node Without adpackagename"},
        PopUpFailure{"PictureDoesNotDecode",
                     [](CrossPromoWorld& w) {
                       return FeedXml({{"com.other", "https://store/o", w.server.Url("/garbage.png")}});
                     },
                     "Texture Not Found"},
        PopUpFailure{"PictureMissing",
                     [](CrossPromoWorld& w) {
                       return FeedXml({{"com.other", "https://store/o", w.server.Url("/missing.png")}});
                     },
                     "HTTP/1.1 404 Not Found"},
        PopUpFailure{"PictureOverPlainHttp",
                     [](CrossPromoWorld& w) {
                       return FeedXml({{"com.other", "https://store/o", "http://" + w.server.Host() + "/x.png"}});
                     },
                     "Not fetching \"http://"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CPManager, ASecondManagerDestroysItselfAndNeverDownloads) {
  CrossPromoWorld w;
  w.PutIconFeed(FeedXml({}));
  w.PutPopUpFeed(FeedXml({}));
  CPManager* first = CPManager::Instance();
  auto& copy_object = w.engine().CreateObject("Scene CPManager");
  // The manager from Instance already exists, so this one is the duplicate and its whole object
  // has to be gone after one frame.
  copy_object.AddComponent<CPManager>();
  w.harness.Frames(1);
  EXPECT_EQ(w.engine().Find("Scene CPManager"), nullptr);
  EXPECT_EQ(CPManager::Instance(), first);

  ASSERT_TRUE(w.RunUntil([&] { return BothAnswered(w) && first->IsIconAdXmlLoaded(); }));
  // Three seconds exceed the two second delay, so a download started by the duplicate would raise
  // the count from 2 to 4.
  w.harness.Seconds(3);
  EXPECT_EQ(w.RequestsFor("/cp/xmls/"), 2u);
}

TEST(CPManager, DownloadWaitsWhileTimeStandsStill) {
  CrossPromoWorld w;
  // A feed without ads still counts as loaded once it parses, which is what the final wait relies
  // on.
  w.PutIconFeed(FeedXml({}));
  w.PutPopUpFeed(FeedXml({}));
  CPManager* manager = CPManager::Instance();
  w.engine().Time().SetTimeScale(0.0f);
  w.harness.Seconds(5);
  EXPECT_EQ(w.RequestsFor("/"), 0u);
  w.engine().Time().SetTimeScale(1.0f);
  // The five seconds at time scale zero must not count: 1.9 s after resuming, the delay of 2 s is
  // still running.
  w.harness.Seconds(1.9);
  EXPECT_EQ(w.RequestsFor("/"), 0u);
  ASSERT_TRUE(w.RunUntil([&] { return manager->IsIconAdXmlLoaded(); }));
}

TEST(CPManager, LoadPopUpAdBeforeTheDocumentDoesNothing) {
  CrossPromoWorld w;
  CPManager* manager = CPManager::Instance();
  manager->LoadPopUpAd();
  w.harness.Frames(3);
  // Calling too early is a quiet no-op: no log line, no request and no link.
  EXPECT_TRUE(w.log().Lines().empty());
  EXPECT_EQ(w.http().InFlight(), 0u);
  EXPECT_TRUE(manager->GetPopUpAdStoreLink().empty());
}

// A new pick replaces the link at once and the picture only when the new one has arrived.
TEST(CPManager, ANewPickSwapsTheLinkFirstAndThePictureOnArrival) {
  CrossPromoWorld w;
  w.PutIconFeed(FeedXml({}));
  w.PutPopUpFeed(FeedXml({{"com.a", "https://store/a", w.server.Url("/a.png")},
                          {"com.b", "https://store/b", w.server.Url("/b.png")}}));
  w.PutPicture("/a.png", 10, 10);
  w.PutPicture("/b.png", 20, 20);
  // If the first random pick is b, its stalled picture cannot make the manager ready, so the first
  // picture to arrive is a's.
  w.server.Put("/b.png.stall", "");  // b's picture is slow at first
  CPManager* manager = CPManager::Instance();
  // LoadPopUpAd does nothing before the document is loaded, so without this wait the loop below
  // would spin forever. Each call draws again at random, hence the loops until the wanted link
  // comes up.
  ASSERT_TRUE(w.RunUntil([&] { return manager->IsPopUpXmlLoaded; }));
  while (manager->GetPopUpAdStoreLink() != "https://store/a") manager->LoadPopUpAd();
  ASSERT_TRUE(w.RunUntil([&] { return manager->IsPopUpAdReady(); }));
  EXPECT_EQ(manager->GetPopUpAdImage()->width, 10);

  w.server.Remove("/b.png.stall");
  while (manager->GetPopUpAdStoreLink() != "https://store/b") manager->LoadPopUpAd();
  // No frame has run since the pick, so the new picture cannot have arrived; the width of 10 is
  // still a's.
  EXPECT_EQ(manager->GetPopUpAdImage()->width, 10);  // the previous picture with the new link
  ASSERT_TRUE(w.RunUntil([&] { return manager->GetPopUpAdImage()->width == 20; }));
  EXPECT_TRUE(manager->IsPopUpAdReady());
}

}  // namespace
