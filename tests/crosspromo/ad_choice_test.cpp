/*
 * Checks how one ad is picked from a parsed feed: entries for the app's own package are deleted
 * from the document, then one of the remaining ads is drawn at random. The tests parse a small
 * feed, ask for a choice, and look at the result, the log and the ads left in the document. The
 * choice edits the document it is given, so later calls on the same document see what earlier ones
 * left.
 */
#include <gtest/gtest.h>

#include <map>

#include "crosspromo/ad_choice.h"
#include "platform/engine/log.h"
#include "platform/net/xml.h"
#include "platform/os/random_source.h"

namespace {

constexpr const char* kOwn = "com.cargohaul.truckdriving";
constexpr const char* kNoAd = "no ad line";
constexpr const char* kNoneLeft = "none left line";

std::string Ad(const std::string& package, const std::string& store, const std::string& inner = "") {
  return "<ad><adpackagename>" + package + "</adpackagename><adstorelink>" + store +
         "</adstorelink><adimagelink>https://cp/" + store + ".png</adimagelink>" + inner + "</ad>";
}

// Keeps the document, random state and log alive between Choose calls. Members are constructed
// before the constructor body runs, so doc can be parsed there although it is declared further
// down.
struct Chooser {
  explicit Chooser(const std::string& xml) { EXPECT_TRUE(doc.Parse(xml)) << xml; }
  std::optional<FeedAd> Choose() { return ChooseAd(doc, kOwn, random, log, {kNoAd, kNoneLeft}); }
  platform::XmlDocument doc;
  platform::RandomSource random{99};
  platform::LogSink log;
};

TEST(AdChoice, ChoosesUniformlyAmongTheOtherGames) {
  Chooser c("<ads>" + Ad("com.other.one", "one") + Ad(kOwn, "self") + Ad("com.other.two", "two") + "</ads>");
  std::map<std::string, int> counts;
  constexpr int kDraws = 20000;
  for (int i = 0; i < kDraws; ++i) {
    auto ad = c.Choose();
    ASSERT_TRUE(ad);
    ++counts[ad->StoreLink];
  }
  EXPECT_EQ(counts.size(), 2u);
  // Each game is due 10000 of the 20000 draws, give or take 400. A fair split has a standard
  // deviation of about 71, so it passes easily, while 11000 to 9000 fails.
  EXPECT_NEAR(counts["one"], kDraws / 2, kDraws * 0.02);
  EXPECT_NEAR(counts["two"], kDraws / 2, kDraws * 0.02);
  EXPECT_EQ(c.doc.ElementsNamed("ad").size(), 2u);  // the own entry is gone for good
  EXPECT_TRUE(c.log.Lines().empty());
}

TEST(AdChoice, FindsNestedAdsAndReadsTheirWholeText) {
  // Markup inside a link counts as its text: the link is "https://store/x".
  Chooser c("<root><section><list><ad><adpackagename>p</adpackagename><adstorelink>https://store/<b>x</b>"
            "</adstorelink><adimagelink>https://cp/i.png</adimagelink></ad></list></section>" +
            Ad(kOwn, "self") + "</root>");
  for (int i = 0; i < 20; ++i) {
    auto ad = c.Choose();
    ASSERT_TRUE(ad);
    EXPECT_EQ(ad->StoreLink, "https://store/x");
    EXPECT_EQ(ad->ImageLink, "https://cp/i.png");
  }
}

TEST(AdChoice, RemovesOnlyTheExactOwnIdentifier) {
  Chooser c("<ads>" + Ad(kOwn, "self") + Ad("com.CargoHaul.TruckDriving", "case") +
            Ad(std::string(kOwn) + " ", "space") + "</ads>");
  for (int i = 0; i < 50; ++i) {
    auto ad = c.Choose();
    ASSERT_TRUE(ad);
    EXPECT_NE(ad->StoreLink, "self");
  }
  EXPECT_EQ(c.doc.ElementsNamed("ad").size(), 2u);
}

TEST(AdChoice, OwnEntriesNestedInOwnEntriesAreRemovedSafely) {
  Chooser c("<ads>" + Ad(kOwn, "outer", Ad(kOwn, "inner", Ad("com.other", "deep"))) + Ad("com.other", "kept") +
            "</ads>");
  auto ad = c.Choose();
  ASSERT_TRUE(ad);
  // Removing the outer own entry takes its whole subtree along, even the foreign ad "deep" inside
  // it, so "kept" is the one candidate left.
  EXPECT_EQ(ad->StoreLink, "kept");
  EXPECT_EQ(c.doc.ElementsNamed("ad").size(), 1u);
}

struct NoAdCase {
  const char* name;
  std::string xml;
  std::string line;
  std::size_t ads_left;
};

void PrintTo(const NoAdCase& c, std::ostream* os) { *os << c.name; }

class AdChoiceNoAd : public ::testing::TestWithParam<NoAdCase> {};

TEST_P(AdChoiceNoAd, LogsAndChoosesNothing) {
  const NoAdCase& p = GetParam();
  Chooser c(p.xml);
  EXPECT_FALSE(c.Choose());
  EXPECT_EQ(c.log.Lines().size(), 1u);
  EXPECT_TRUE(c.log.Contains(p.line)) << (c.log.Lines().empty() ? "" : c.log.Lines().front());
  EXPECT_EQ(c.doc.ElementsNamed("ad").size(), p.ads_left);
}

// Element names are case sensitive, so Ad and advert do not count as ad. In NoPackageName the
// first ad is complete, yet the broken one beside it still makes the call return nothing, and both
// stay in the document. An attribute does not stand in for the child element.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdChoiceNoAd,
    ::testing::Values(
        NoAdCase{"NoAdElement", "<ads><Ad/><advert/></ads>", kNoAd, 0},
        NoAdCase{"OnlyOwnEntry", "<ads>" + Ad(kOwn, "self") + "</ads>", kNoneLeft, 0},
        NoAdCase{"OwnTwice", "<ads>" + Ad(kOwn, "a") + "<x>" + Ad(kOwn, "b") + "</x></ads>", kNoneLeft, 0},
        NoAdCase{"NoPackageName", "<ads>" + Ad("com.other", "a") + "<ad><adstorelink>s</adstorelink></ad></ads>",
                 "Cross Promotion Ad Node Without adpackagename", 2},
        NoAdCase{"PackageNameOnlyAsAttribute", "<ads><ad adpackagename='com.other'/></ads>",
                 "Cross Promotion Ad Node Without adpackagename", 1},
        NoAdCase{"NoStoreLink", "<ads><ad><adpackagename>p</adpackagename><adimagelink>i</adimagelink></ad></ads>",
                 "Cross Promotion Ad Node Without adstorelink", 1},
        NoAdCase{"NoImageLink", "<ads><ad><adpackagename>p</adpackagename><adstorelink>s</adstorelink></ad></ads>",
                 "Cross Promotion Ad Node Without adimagelink", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AdChoice, IconViewLogsNothingWhenOnlyItsOwnEntryIsLeft) {
  platform::XmlDocument doc;
  ASSERT_TRUE(doc.Parse("<ads>" + Ad(kOwn, "self") + "</ads>"));
  platform::RandomSource random(1);
  platform::LogSink log;
  // With an empty second message, running out of foreign ads is a silent outcome instead of a
  // logged one.
  EXPECT_FALSE(ChooseAd(doc, kOwn, random, log, {kNoAd, {}}));
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
