#pragma once
// The cross-promotion feed format and the rule that picks one ad from a feed document.
//
// Every element named "ad", at any depth, is one advertised game; its data is the whole text
// of its first "adpackagename", "adstorelink" and "adimagelink" child elements. The app's own
// entries (exact package identifier) are removed from the document for good, and one of the
// others is chosen uniformly at random.
#include <optional>
#include <string>
#include <string_view>

namespace platform {
class LogSink;
class RandomSource;
class XmlDocument;
}  // namespace platform

struct FeedAd {
  std::string StoreLink;
  std::string ImageLink;
};

// The lines a caller logs when the document yields nothing.
struct AdChoiceLines {
  std::string_view NoAdNode;          // the document has no "ad" element
  std::string_view NoneLeftAfterOwn;  // only the app's own entries; empty: log nothing
};

std::optional<FeedAd> ChooseAd(platform::XmlDocument& feed, std::string_view own_package,
                               platform::RandomSource& random, platform::LogSink& log, const AdChoiceLines& lines);
