/*
 * Runs HTTPS transfers with curl's multi interface on one thread. Submit() and Cancel() queue work
 * under the mutex and wake the loop in Run(), which starts the transfers, drives curl and turns
 * each ended one into a result for TakeFinished(). The transfers themselves belong to the worker
 * thread and need no lock; the destructor touches them only after joining it. A cancelled transfer
 * produces no result.
 */
#include "platform/net/http_worker.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <utility>

#include <curl/curl.h>

namespace platform::detail {
namespace {

CURLM* Multi(void* multi) { return static_cast<CURLM*>(multi); }

// curl's global setup should run once per process before other curl calls, however many workers
// are created.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string Trimmed(std::string_view text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
  return std::string(text);
}

}  // namespace

// One transfer's state, whose address curl keeps for its callbacks and error buffer. It lives
// behind a unique_ptr, so it stays put when the vector holding it grows.
struct HttpWorker::Transfer {
  std::uint64_t id = 0;
  bool picture = false;
  std::size_t limit = 0;
  CURL* easy = nullptr;
  std::string url;
  std::string body;
  std::string status_line;  // of the last response, e.g. "HTTP/1.1 404 Not Found"
  bool over_limit = false;
  char error[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
  }

  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // The body never exceeds the limit, so the subtraction cannot wrap. With a limit of 1000 and
    // 900 bytes held, a chunk of 100 fits and one of 101 aborts.
    if (n > t.limit - t.body.size()) {
      t.over_limit = true;
      return 0;  // aborts the transfer
    }
    t.body.append(data, n);
    return n;
  }

  static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    std::string_view line(data, n);
    // After a redirect curl passes the headers of each response in turn, so the last status line
    // wins.
    if (line.starts_with("HTTP/")) t.status_line = Trimmed(line);
    return n;
  }
};

HttpWorker::HttpWorker(const HttpOptions& options) : options_(options) {
  InitCurlOnce();
  multi_ = curl_multi_init();
  if (!multi_) throw std::runtime_error("libcurl: cannot create a multi handle");
  // Started last, because Run() uses the multi handle at once.
  thread_ = std::thread([this] { Run(); });
}

HttpWorker::~HttpWorker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  Wake();
  thread_.join();
  // Easy handles must leave the multi handle before they are cleaned up, which clear() does
  // through ~Transfer.
  for (auto& t : transfers_) curl_multi_remove_handle(Multi(multi_), t->easy);
  transfers_.clear();
  curl_multi_cleanup(Multi(multi_));
}

void HttpWorker::Submit(TransferJob job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  Wake();
}

void HttpWorker::Cancel(std::uint64_t id) {
  {
    std::lock_guard lock(mutex_);
    cancels_.push_back(id);
  }
  Wake();
}

std::vector<TransferResult> HttpWorker::TakeFinished() {
  std::lock_guard lock(mutex_);
  return std::exchange(finished_, {});
}

// curl_multi_wakeup may be called from any thread. A wake-up sent before the worker reaches
// curl_multi_poll makes that poll return at once, so it is not lost.
void HttpWorker::Wake() { curl_multi_wakeup(Multi(multi_)); }

void HttpWorker::Run() {
  while (true) {
    std::vector<TransferJob> jobs;
    std::vector<std::uint64_t> cancels;
    {
      std::lock_guard lock(mutex_);
      if (stop_) return;
      jobs.swap(jobs_);
      cancels.swap(cancels_);
    }
    // Jobs go before cancels: a request submitted and dropped between two rounds has both here,
    // and the cancel must find its transfer.
    for (const auto& job : jobs) StartTransfer(job);
    for (std::uint64_t id : cancels) {
      auto it = std::find_if(transfers_.begin(), transfers_.end(), [id](auto& t) { return t->id == id; });
      if (it == transfers_.end()) continue;
      curl_multi_remove_handle(Multi(multi_), (*it)->easy);
      transfers_.erase(it);
    }

    int running = 0;
    curl_multi_perform(Multi(multi_), &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(Multi(multi_), &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      // The message is no longer valid once its handle is removed, so its fields are copied first.
      CURL* easy = msg->easy_handle;
      const CURLcode code = msg->data.result;
      auto it = std::find_if(transfers_.begin(), transfers_.end(), [easy](auto& t) { return t->easy == easy; });
      if (it == transfers_.end()) continue;
      curl_multi_remove_handle(Multi(multi_), easy);
      FinishTransfer(**it, code);
      transfers_.erase(it);
    }
    // Sleeps until a socket is ready, a timeout of curl's is due, or Wake() is called.
    curl_multi_poll(Multi(multi_), nullptr, 0, 1000, nullptr);
  }
}

void HttpWorker::StartTransfer(const TransferJob& job) {
  auto t = std::make_unique<Transfer>();
  t->id = job.id;
  t->picture = job.picture;
  t->url = job.url;
  t->limit = job.picture ? options_.max_picture_bytes : options_.max_document_bytes;
  t->easy = curl_easy_init();
  if (!t->easy) {
    // Even this failure is reported as a result, or the request would stay in progress.
    std::lock_guard lock(mutex_);
    finished_.push_back({job.id, HttpResult::ConnectionError, 0, "libcurl: cannot create a transfer", {}, {}});
    return;
  }
  CURL* e = t->easy;
  curl_easy_setopt(e, CURLOPT_URL, t->url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(options_.max_redirects));
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  if (!options_.ca_file.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, options_.ca_file.c_str());
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options_.connect_timeout.count()));
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(options_.total_timeout.count()));
  // Refuses a body whose announced length is over the limit; OnBody counts the bytes when no
  // length was announced.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->limit));
  // Keeps curl from using signals for timeouts, which is unsafe in a program with several threads.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_USERAGENT, "CargoHaul");
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
  curl_multi_add_handle(Multi(multi_), e);
  transfers_.push_back(std::move(t));
}

void HttpWorker::FinishTransfer(Transfer& t, int curl_code) {
  TransferResult r;
  r.id = t.id;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.response_code);
  const auto code = static_cast<CURLcode>(curl_code);
  // Checked first: a chunk refused by OnBody reaches here as a plain write error, which would hide
  // the real reason.
  if (t.over_limit || code == CURLE_FILESIZE_EXCEEDED) {
    r.result = HttpResult::ConnectionError;
    r.error = "Response body of " + t.url + " is larger than the limit of " + std::to_string(t.limit) + " bytes";
  } else if (code == CURLE_UNSUPPORTED_PROTOCOL && r.response_code >= 300 && r.response_code < 400) {
    char* target = nullptr;
    curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &target);
    r.result = HttpResult::ConnectionError;
    r.error = "Redirect from " + t.url + " to " + (target ? target : "another address") +
              " refused: only https addresses are followed";
  } else if (code != CURLE_OK) {
    r.result = HttpResult::ConnectionError;
    r.error = t.error[0] ? std::string(t.error) : std::string(curl_easy_strerror(code));
  } else if (r.response_code < 200 || r.response_code >= 300) {
    r.result = HttpResult::ProtocolError;
    r.error = t.status_line.empty() ? "HTTP error " + std::to_string(r.response_code) : t.status_line;
    r.body = std::move(t.body);
  } else {
    r.result = HttpResult::Success;
    if (t.picture) {
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(t.body.data());
      // Bytes that do not decode still count as Success, with a null picture and no body.
      r.picture = DecodeImage({bytes, t.body.size()}, options_.picture_limits);
    } else {
      r.body = std::move(t.body);
    }
  }
  // Taken only now, so decoding a picture does not hold up the main thread in TakeFinished().
  std::lock_guard lock(mutex_);
  finished_.push_back(std::move(r));
}

}  // namespace platform::detail
