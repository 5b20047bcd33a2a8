/*
 * Hands out request handles and completes them on the thread that calls Poll(), while a worker
 * does the transfers. Start() files a weak reference under a fresh id and submits the job with
 * that id; Poll() matches finished results back by it. The map holds only weak references, so the
 * callers' handles alone keep a request alive.
 */
#include "platform/net/http_client.h"

#include <stdexcept>

#include "platform/engine/engine.h"
#include "platform/engine/text.h"
#include "platform/net/http_worker.h"

namespace platform {
namespace {

bool IsHttpsAddress(std::string_view url) {
  // The bare scheme, 8 characters, is refused: at least one character must follow it.
  constexpr std::string_view kScheme = "https://";
  return url.size() > kScheme.size() && StartsWithNoCase(url, kScheme);
}

}  // namespace

HttpClient::HttpClient(HttpOptions options)
    : options_(std::move(options)), worker_(std::make_unique<detail::HttpWorker>(options_)) {}

HttpClient::~HttpClient() {
  // Joins the worker thread first. Results it finished but Poll() did not take are dropped, and
  // their requests complete as cancelled too.
  worker_.reset();
  for (auto& [id, weak] : pending_)
    if (auto request = weak.lock())
      request->Complete(HttpResult::ConnectionError, 0, "Transfer cancelled: the client shut down", {}, nullptr);
}

HttpClient& HttpClient::Of(Engine& engine) {
  if (auto* client = engine.GetSystem<HttpClient>()) return *client;
  return engine.AddSystem(std::make_unique<HttpClient>());
}

HttpClient& HttpClient::Install(Engine& engine, HttpOptions options) {
  if (engine.GetSystem<HttpClient>())
    throw std::logic_error("HttpClient installed twice: install it before anything uses it");
  return engine.AddSystem(std::make_unique<HttpClient>(std::move(options)));
}

std::shared_ptr<HttpRequest> HttpClient::Get(std::string url) { return Start(std::move(url), false); }

std::shared_ptr<HttpRequest> HttpClient::GetImage(std::string url) { return Start(std::move(url), true); }

std::shared_ptr<HttpRequest> HttpClient::Start(std::string url, bool picture) {
  auto request = std::make_shared<HttpRequest>(url);
  if (!IsHttpsAddress(url)) {
    // The handle comes back already done, so callers meet this failure like a failed transfer, and
    // no job is queued.
    request->Complete(HttpResult::ConnectionError, 0,
                      "Not fetching \"" + Printable(url) + "\": only https addresses are fetched", {}, nullptr);
    return request;
  }
  const std::uint64_t id = next_id_++;
  pending_.emplace(id, request);
  worker_->Submit({id, std::move(url), picture});
  return request;
}

void HttpClient::Poll() {
  for (auto& r : worker_->TakeFinished()) {
    auto it = pending_.find(r.id);
    // A transfer can finish after the loop below dropped its id; its result is then ignored.
    if (it == pending_.end()) continue;
    if (auto request = it->second.lock())
      request->Complete(r.result, r.response_code, std::move(r.error), std::move(r.body), std::move(r.picture));
    pending_.erase(it);
  }
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->second.expired()) {
      worker_->Cancel(it->first);
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform
