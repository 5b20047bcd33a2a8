/*
 * Claims a folder for one process with a non-blocking flock on a file inside it. The constructor
 * does all the work: it ends either with the locked descriptor in fd_, or with fd_ at -1 and the
 * reason in problem_. Moves hand the descriptor over and Release closes it, so two objects do not
 * own the same lock.
 */
#include "platform/engine/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace platform {
namespace {

// Trims trailing newlines and blanks, then accepts digits only: "4312\n" gives " (process 4312)",
// while an empty or odd file gives an empty string.
std::string OwnerOf(int fd) {
  char buffer[32] = {};
  const ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
  std::string pid(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
  while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
  if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) return {};
  return " (process " + pid + ")";
}

}  // namespace

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    problem_ = "cannot make the data folder " + folder.string() + ": " + ec.message();
    return;
  }
  const auto file = folder / kFileName;
  // Never through a link: a planted one could point the pid write anywhere.
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  bool writable = fd >= 0;
  // A file that may be read but not written can still carry the lock; just the pid write is then
  // skipped.
  if (fd < 0 && errno == EACCES) fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    problem_ = "cannot open " + file.string() + ": " + std::strerror(errno);
    return;
  }
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) {
      in_use_ = true;
      problem_ = "the data folder " + folder.string() + " is in use by another game" + OwnerOf(fd);
    } else {
      problem_ = "cannot lock " + file.string() + ": " + std::strerror(errno);
    }
    ::close(fd);
    return;
  }
  if (writable) {
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Cut to nothing first, so that a shorter pid leaves no digits of a longer one behind.
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
      // Only the message of a second game misses the number; the lock holds anyway.
    }
  }
  fd_ = fd;
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), in_use_(other.in_use_), problem_(std::move(other.problem_)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
  if (this != &other) {
    // A lock already held here is dropped before the other one is taken over.
    Release();
    fd_ = std::exchange(other.fd_, -1);
    in_use_ = other.in_use_;
    problem_ = std::move(other.problem_);
  }
  return *this;
}

DataFolderLock::~DataFolderLock() { Release(); }

void DataFolderLock::Release() {
  if (fd_ < 0) return;
  ::close(fd_);  // drops the flock; the file stays so that no one races to recreate it
  fd_ = -1;
}

}  // namespace platform
