/*
 * Works out resident memory as a page count times the page size.
 */
#include "platform/os/process_memory.h"

#include <unistd.h>

#include <fstream>

namespace platform {

std::optional<std::size_t> ResidentBytes() {
  // statm: total and resident pages.
  std::ifstream statm("/proc/self/statm");
  std::size_t total = 0, resident = 0;
  // An unopened file and unreadable numbers both end up here.
  if (!(statm >> total >> resident)) return std::nullopt;
  const long page = sysconf(_SC_PAGESIZE);
  // sysconf returns -1 on failure, which must not be cast to unsigned.
  return page > 0 ? std::optional<std::size_t>(resident * static_cast<std::size_t>(page)) : std::nullopt;
}

}  // namespace platform
