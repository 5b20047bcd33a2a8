#pragma once
// HTTPS client. Transfers run on libcurl's multi interface on a worker thread, so a TLS
// handshake never stalls a frame; finished transfers are handed to their requests on the main
// thread by Poll(), which the engine calls once per frame in its input phase.
//
// Only https addresses are fetched and only https redirects followed; certificates are always
// verified (against the system bundle, or a CA file the options name). Bodies past their limit
// and transfers past their timeouts fail with a plain error text.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/engine/engine_system.h"
#include "platform/net/http_request.h"
#include "platform/net/image_decode.h"

namespace platform {

class Engine;

struct HttpOptions {
  std::string ca_file;  // PEM bundle to trust instead of the system's; empty: the system's
  std::chrono::milliseconds connect_timeout{10'000};
  std::chrono::milliseconds total_timeout{30'000};
  std::size_t max_document_bytes = std::size_t{1} << 20;
  std::size_t max_picture_bytes = std::size_t{8} << 20;
  ImageLimits picture_limits;
  int max_redirects = 5;
};

namespace detail {
class HttpWorker;
}

class HttpClient final : public EngineSystem {
 public:
  explicit HttpClient(HttpOptions options = {});
  ~HttpClient() override;
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // The engine's client, installing one with default options if it has none.
  static HttpClient& Of(Engine& engine);
  static HttpClient& Install(Engine& engine, HttpOptions options);

  const HttpOptions& Options() const { return options_; }

  // A text document (body up to max_document_bytes).
  std::shared_ptr<HttpRequest> Get(std::string url);
  // A picture (body up to max_picture_bytes), decoded on the worker thread.
  std::shared_ptr<HttpRequest> GetImage(std::string url);

  // Completes the requests whose transfers ended and cancels those nobody holds any more.
  void Poll();
  void Input(Engine&) override { Poll(); }

  // Transfers started and not yet handed back.
  std::size_t InFlight() const { return pending_.size(); }

 private:
  std::shared_ptr<HttpRequest> Start(std::string url, bool picture);

  HttpOptions options_;
  std::unique_ptr<detail::HttpWorker> worker_;
  std::unordered_map<std::uint64_t, std::weak_ptr<HttpRequest>> pending_;
  std::uint64_t next_id_ = 1;
};

}  // namespace platform
