/*
 * Checks web addresses and starts xdg-open for the accepted ones. Open records an address only
 * after the subclass's Launch succeeds. The desktop Launch keeps each child's pid, and later
 * launches and the destructor collect those that have ended, without waiting.
 */
#include "platform/os/url_opener.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

#include "platform/engine/log.h"
#include "platform/engine/text.h"

extern char** environ;

namespace platform {

bool IsWebAddress(std::string_view url) {
  std::size_t rest = 0;
  if (StartsWithNoCase(url, "https://")) rest = 8;
  else if (StartsWithNoCase(url, "http://")) rest = 7;
  else return false;
  if (url.size() == rest) return false;
  // Unsigned, so UTF-8 bytes from 0x80 up do not turn negative and count as control characters.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

bool UrlOpener::Open(std::string_view url) {
  if (!IsWebAddress(url)) {
    log_.Write("Not opening \"" + Printable(url) + "\": only http and https addresses are opened");
    return false;
  }
  std::string address(url);
  if (!Launch(address)) return false;
  opened_.push_back(std::move(address));
  return true;
}

DesktopUrlOpener::~DesktopUrlOpener() { ReapFinished(); }

bool DesktopUrlOpener::Launch(const std::string& url) {
  ReapFinished();
  // argv needs writable strings, hence the local copies.
  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
  // posix_spawnp returns the error number itself; zero means the process started, not that a page
  // opened.
  if (rc != 0) {
    log_.Error("cannot start xdg-open to open " + url + ": " + std::strerror(rc));
    return false;
  }
  children_.push_back(pid);
  return true;
}

void DesktopUrlOpener::ReapFinished() {
  // xdg-open hands over to the browser and exits soon; collect it so no zombie stays behind.
  std::erase_if(children_, [](pid_t pid) {
    int status = 0;
    const pid_t r = waitpid(pid, &status, WNOHANG);
    // A result of 0 means still running, so the pid stays; ECHILD means nothing is left to
    // collect.
    return r == pid || (r < 0 && errno == ECHILD);
  });
}

}  // namespace platform
