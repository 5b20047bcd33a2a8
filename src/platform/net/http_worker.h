#pragma once
// The worker thread behind HttpClient: owns the curl multi handle and every easy handle.
// Only the job and result queues are shared with the main thread, under one mutex.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/http_client.h"

namespace platform::detail {

struct TransferJob {
  std::uint64_t id = 0;
  std::string url;
  bool picture = false;
};

struct TransferResult {
  std::uint64_t id = 0;
  HttpResult result = HttpResult::ConnectionError;
  long response_code = 0;
  std::string error;
  std::string body;
  std::shared_ptr<const Image> picture;
};

class HttpWorker {
 public:
  explicit HttpWorker(const HttpOptions& options);
  ~HttpWorker();
  HttpWorker(const HttpWorker&) = delete;
  HttpWorker& operator=(const HttpWorker&) = delete;

  void Submit(TransferJob job);
  void Cancel(std::uint64_t id);
  std::vector<TransferResult> TakeFinished();

 private:
  struct Transfer;
  void Run();
  void StartTransfer(const TransferJob& job);
  void FinishTransfer(Transfer& transfer, int curl_code);
  void Wake();

  const HttpOptions options_;
  void* multi_ = nullptr;  // CURLM*, touched only by the worker thread after construction
  std::vector<std::unique_ptr<Transfer>> transfers_;

  std::mutex mutex_;
  std::vector<TransferJob> jobs_;
  std::vector<std::uint64_t> cancels_;
  std::vector<TransferResult> finished_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace platform::detail
