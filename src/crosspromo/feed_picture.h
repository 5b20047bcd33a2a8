#pragma once
// The end of a feed picture download, read the same way by the icon view and the manager.
#include <memory>
#include <optional>

namespace platform {
class HttpRequest;
struct Image;
class LogSink;
}  // namespace platform

// nullopt when the download failed (its error text is logged) or did not complete; otherwise
// the decoded picture, which is null when the body was no picture ("Texture Not Found" logged).
std::optional<std::shared_ptr<const platform::Image>> FinishedPicture(const platform::HttpRequest& request,
                                                                      platform::LogSink& log);
