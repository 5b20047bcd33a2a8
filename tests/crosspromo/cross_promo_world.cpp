/*
 * Stands up an engine whose HTTP client and OS services are set up against a local HTTPS server,
 * and lets tests feed and observe it. The constructor installs both; a test then puts a feed and
 * pictures on the server and ticks frames with RunUntil. Results are read back from the engine's
 * log and the server's request list.
 */
#include "crosspromo/cross_promo_world.h"

#include <chrono>
#include <thread>

namespace testing_support {

// The strings go in unescaped, so entries must not hold a raw & or <.
std::string FeedXml(const std::vector<FeedEntry>& entries) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ads>\n";
  for (const auto& e : entries)
    xml += "  <ad>\n    <adpackagename>" + e.package + "</adpackagename>\n    <adstorelink>" + e.store +
           "</adstorelink>\n    <adimagelink>" + e.picture + "</adimagelink>\n  </ad>\n";
  return xml + "</ads>\n";
}

CrossPromoWorld::CrossPromoWorld(const Setup& setup) {
  platform::HttpOptions options;
  options.ca_file = (setup.unrelated_ca ? server.UnrelatedCaFile() : server.CaFile()).string();
  options.total_timeout = std::chrono::milliseconds(setup.total_timeout_ms);
  http_ = &platform::HttpClient::Install(engine(), options);

  platform::BuildSettings settings;
  settings.Set("packageIdentifier", kOwnPackage);
  // feed_off wins even when a host is also given.
  settings.Set("crossPromoHost", setup.feed_off ? "" : setup.host.empty() ? server.Host() : setup.host);
  auto opener = std::make_unique<platform::RecordingUrlOpener>(log());
  // Taken before the move below gives the opener away, so Opened() can still read it; this pointer
  // does not own it.
  opener_ = opener.get();
  platform::OsServices::Install(engine(), std::move(settings), std::move(opener), platform::RandomSource(1234));
}

void CrossPromoWorld::PutPicture(const std::string& path, int width, int height) const {
  server.Put(path, MakePng(width, height));
}

bool CrossPromoWorld::RunUntil(const std::function<bool()>& condition, double real_seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(real_seconds);
  while (!condition()) {
    // Checked after the condition, so even a zero limit tests the condition once.
    if (std::chrono::steady_clock::now() > deadline) return false;
    harness.Frames(1);
    // Gives the downloads real time; without it the simulated clock would race ahead of them.
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return true;
}

std::string CrossPromoWorld::LineStartingWith(const std::string& prefix) {
  for (const auto& line : log().Lines())
    if (line.starts_with(prefix)) return line;
  return {};
}

std::size_t CrossPromoWorld::LinesStartingWith(const std::string& prefix) {
  std::size_t count = 0;
  for (const auto& line : log().Lines()) count += line.starts_with(prefix);
  return count;
}

std::size_t CrossPromoWorld::RequestsFor(const std::string& prefix) const {
  std::size_t count = 0;
  for (const auto& path : server.Requests()) count += path.starts_with(prefix);
  return count;
}

}  // namespace testing_support
