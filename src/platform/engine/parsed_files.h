#pragma once
// Content JSON files parsed once while they stay unchanged: a scene or prefab seen before (the
// menu again after a level, the same prefab in the next scene) loads without parsing its file
// again. The file is still read and its text compared by hash, so an edit is always seen.
// The parsed form takes about twice the text's size in memory; files beyond the limits below
// are parsed each time instead of kept.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/engine/json_view.h"

namespace platform {

class ParsedFiles {
 public:
  static constexpr std::uintmax_t kLargestKept = 8u << 20;  // bytes of one file
  static constexpr std::uintmax_t kMostKept = 16u << 20;    // bytes of every file kept

  // The parsed file; throws std::runtime_error with the reason (naming the file) when it cannot
  // be read or parsed, or is beyond the content limits (json_file.h).
  std::shared_ptr<const JsonDocument> Read(const std::filesystem::path& file);
  std::size_t KeptCount() const { return kept_.size(); }

 private:
  struct Kept {
    std::size_t size = 0;
    std::size_t hash = 0;
    std::shared_ptr<const JsonDocument> doc;
  };
  std::unordered_map<std::string, Kept> kept_;
  std::uintmax_t kept_bytes_ = 0;
};

}  // namespace platform
