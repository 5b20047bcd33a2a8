/*
 * Reduces a parsed feed to one store link and one image link, or to nothing. Own entries are
 * gathered first, then removed from the caller's document, and the draw is made from what remains,
 * so a second call on the same document starts without them.
 */
#include "crosspromo/ad_choice.h"

#include <vector>

#include "platform/engine/log.h"
#include "platform/net/xml.h"
#include "platform/os/random_source.h"

std::optional<FeedAd> ChooseAd(platform::XmlDocument& feed, std::string_view own_package,
                               platform::RandomSource& random, platform::LogSink& log, const AdChoiceLines& lines) {
  std::vector<platform::XmlElement> ads = feed.ElementsNamed("ad");
  if (ads.empty()) {
    log.Write(lines.NoAdNode);
    return std::nullopt;
  }

  std::vector<platform::XmlElement> own;
  for (const auto& ad : ads) {
    const platform::XmlElement package = ad.FirstChild("adpackagename");
    // A single entry lacking this child rejects the whole feed, before anything has been removed.
    if (!package) {
      log.Write("Cross Promotion Ad Node Without adpackagename");
      return std::nullopt;
    }
    if (package.TextIs(own_package)) own.push_back(ad);
  }
  // Last first: an own entry nested inside another own entry goes before its ancestor frees it.
  for (auto it = own.rbegin(); it != own.rend(); ++it) feed.Remove(*it);

  // Removing an entry also removes any "ad" nested inside it, so collect afresh.
  ads = feed.ElementsNamed("ad");
  if (ads.empty()) {
    if (!lines.NoneLeftAfterOwn.empty()) log.Write(lines.NoneLeftAfterOwn);
    return std::nullopt;
  }

  // Relies on Range leaving out its upper bound: with 3 entries, Range(0, 3) has to give 0, 1 or
  // 2.
  const platform::XmlElement chosen = ads[static_cast<std::size_t>(random.Range(0, static_cast<int>(ads.size())))];
  const platform::XmlElement store = chosen.FirstChild("adstorelink");
  const platform::XmlElement image = chosen.FirstChild("adimagelink");
  // An incomplete pick is not redrawn, even if other entries are complete.
  if (!store) {
    log.Write("Cross Promotion Ad Node Without adstorelink");
    return std::nullopt;
  }
  if (!image) {
    log.Write("Cross Promotion Ad Node Without adimagelink");
    return std::nullopt;
  }
  return FeedAd{store.Text(), image.Text()};
}
