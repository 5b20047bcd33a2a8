#pragma once
// One GET, as the game sees it. The client fills it in on the main thread when the transfer
// ends; until then IsDone() is false. Dropping the last handle cancels a running transfer.
#include <memory>
#include <string>

#include "platform/net/image_decode.h"

namespace platform {

enum class HttpResult {
  InProgress,
  Success,          // a 2xx response arrived whole
  ConnectionError,  // no usable response: DNS, refused, TLS, timeout, size limit, refused redirect
  ProtocolError,    // the server answered with a status other than 2xx
};

class HttpRequest {
 public:
  explicit HttpRequest(std::string url) : url_(std::move(url)) {}

  const std::string& Url() const { return url_; }
  bool IsDone() const { return result_ != HttpResult::InProgress; }
  HttpResult Result() const { return result_; }
  bool IsNetworkError() const { return result_ == HttpResult::ConnectionError; }
  bool IsHttpError() const { return result_ == HttpResult::ProtocolError; }
  // Why it failed, in words; empty on success.
  const std::string& Error() const { return error_; }
  // The final HTTP status, or 0 when no response arrived.
  long ResponseCode() const { return response_code_; }
  // The response body (also kept for HTTP errors).
  const std::string& Body() const { return body_; }
  // Picture requests: the decoded picture, or nullptr when the body is no picture we accept.
  const std::shared_ptr<const Image>& Picture() const { return picture_; }

  // Called by the client only.
  void Complete(HttpResult result, long response_code, std::string error, std::string body,
                std::shared_ptr<const Image> picture) {
    result_ = result;
    response_code_ = response_code;
    error_ = std::move(error);
    body_ = std::move(body);
    picture_ = std::move(picture);
  }

 private:
  std::string url_;
  HttpResult result_ = HttpResult::InProgress;
  long response_code_ = 0;
  std::string error_;
  std::string body_;
  std::shared_ptr<const Image> picture_;
};

}  // namespace platform
