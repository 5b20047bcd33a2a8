#pragma once
// An engine wired to a local HTTPS cross-promotion server: the client trusts the server's
// certificate, the settings name it as the feed host, the URL opener records, and the random
// source is seeded. Frames run on the simulated clock while downloads go on in real time.
#include <functional>
#include <string>
#include <vector>

#include "platform/net/http_client.h"
#include "platform/net/https_test_server.h"
#include "platform/os/os_services.h"
#include "support/test_support.h"

namespace testing_support {

inline constexpr const char* kOwnPackage = "com.cargohaul.truckdriving";

// A feed document; each entry is {package, store link, picture path on the server}.
struct FeedEntry {
  std::string package;
  std::string store;
  std::string picture;
};
std::string FeedXml(const std::vector<FeedEntry>& entries);

class CrossPromoWorld {
 public:
  struct Setup {
    std::string host;                 // empty: the test server
    bool feed_off = false;            // no host at all: the feed is turned off
    bool unrelated_ca = false;        // trust a certificate the server's does not chain to
    int total_timeout_ms = 4000;
  };
  CrossPromoWorld() : CrossPromoWorld(Setup{}) {}
  explicit CrossPromoWorld(const Setup& setup);

  platform::Engine& engine() { return harness.engine(); }
  platform::LogSink& log() { return harness.engine().Log(); }
  platform::HttpClient& http() { return *http_; }
  const std::vector<std::string>& Opened() const { return opener_->Opened(); }

  void PutIconFeed(const std::string& xml) const { server.Put("/cp/xmls/googleiconadcp.xml", xml); }
  void PutPopUpFeed(const std::string& xml) const { server.Put("/cp/xmls/googlepopupadcp.xml", xml); }
  // Serves a w x h picture at the path.
  void PutPicture(const std::string& path, int width, int height) const;

  // Ticks frames until the condition holds; false if it never does within the real-time limit.
  bool RunUntil(const std::function<bool()>& condition, double real_seconds = 20.0);
  // The first log line that starts with the prefix, or "".
  std::string LineStartingWith(const std::string& prefix);
  std::size_t LinesStartingWith(const std::string& prefix);
  // The requests for paths that start with the prefix.
  std::size_t RequestsFor(const std::string& prefix) const;

  HttpsTestServer server;
  EngineHarness harness;

 private:
  platform::HttpClient* http_ = nullptr;
  platform::RecordingUrlOpener* opener_ = nullptr;
};

}  // namespace testing_support
