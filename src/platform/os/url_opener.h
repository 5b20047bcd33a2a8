#pragma once
// Opens web addresses in the user's browser. Only http and https addresses are passed on;
// anything else (file:, javascript:, app schemes, malformed text) is logged and refused, so a
// link from outside data can never make the desktop run or open something local.
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace platform {

class LogSink;

// "http://..." or "https://..." (scheme in any case) with something after the scheme, and no
// spaces or control characters.
bool IsWebAddress(std::string_view url);

class UrlOpener {
 public:
  explicit UrlOpener(LogSink& log) : log_(log) {}
  virtual ~UrlOpener() = default;
  UrlOpener(const UrlOpener&) = delete;
  UrlOpener& operator=(const UrlOpener&) = delete;

  // True when the address was handed to the desktop.
  bool Open(std::string_view url);
  // Every address handed on, oldest first (scripts check them).
  const std::vector<std::string>& Opened() const { return opened_; }

 protected:
  virtual bool Launch(const std::string& url) = 0;
  LogSink& log_;

 private:
  std::vector<std::string> opened_;
};

// Starts xdg-open with the address as its only argument (no shell in between).
class DesktopUrlOpener final : public UrlOpener {
 public:
  using UrlOpener::UrlOpener;
  ~DesktopUrlOpener() override;

 private:
  bool Launch(const std::string& url) override;
  void ReapFinished();
  std::vector<pid_t> children_;
};

// Only records the addresses (Opened()); for tests and headless runs.
class RecordingUrlOpener final : public UrlOpener {
 public:
  using UrlOpener::UrlOpener;

 private:
  bool Launch(const std::string&) override { return true; }
};

}  // namespace platform
