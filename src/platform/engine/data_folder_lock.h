#pragma once
// The data folder belongs to one game at a time. The lock is an flock on
// <data dir>/cargohaul.lock, so it goes away with the process however that ends; the file
// holds the owner's process id, for the message a second game gives.
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

class DataFolderLock {
 public:
  DataFolderLock() = default;
  // Makes the folder if needed and takes its lock without waiting.
  explicit DataFolderLock(const std::filesystem::path& folder);
  DataFolderLock(DataFolderLock&& other) noexcept;
  DataFolderLock& operator=(DataFolderLock&& other) noexcept;
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;
  ~DataFolderLock();

  bool Held() const { return fd_ >= 0; }
  // Another game holds the folder (as opposed to a folder that cannot be written).
  bool InUse() const { return in_use_; }
  // Why the lock is not held; empty when it is.
  const std::string& Problem() const { return problem_; }

  static constexpr const char* kFileName = "cargohaul.lock";

 private:
  void Release();

  int fd_ = -1;
  bool in_use_ = false;
  std::string problem_;
};

}  // namespace platform
