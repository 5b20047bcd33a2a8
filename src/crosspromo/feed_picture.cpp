/*
 * Distinguishes two empty outcomes of a request the caller has already waited for: no optional
 * value when it did not succeed, and a null pointer inside when it succeeded without a picture.
 */
#include "crosspromo/feed_picture.h"

#include "platform/engine/log.h"
#include "platform/net/http_request.h"

std::optional<std::shared_ptr<const platform::Image>> FinishedPicture(const platform::HttpRequest& request,
                                                                      platform::LogSink& log) {
  if (request.IsNetworkError() || request.IsHttpError()) {
    log.Write(request.Error());
    return std::nullopt;
  }
  if (request.Result() != platform::HttpResult::Success) return std::nullopt;
  if (!request.Picture()) log.Write("Texture Not Found");
  return request.Picture();
}
