/*
 * Loads content JSON from text or disk and returns failures as messages, with nullopt for success.
 * ReadContentJson reads the whole file and passes it to ParseContentJson, then puts the file name
 * before any reason that comes back.
 */
#include "platform/engine/json_file.h"

#include <fstream>
#include <sstream>

namespace platform {
namespace {

std::string Size(std::size_t bytes) { return std::to_string(bytes) + " bytes"; }

}  // namespace

std::optional<std::string> ParseContentJson(std::string_view text, JsonDocument& out) {
  if (text.size() > kMaxContentFileBytes)
    return Size(text.size()) + " is more than the " + Size(kMaxContentFileBytes) + " a content file may hold";
  if (auto why = out.Parse(text, kMaxContentJsonDepth); !why.empty()) return why;
  return std::nullopt;
}

std::optional<std::string> ReadContentJson(const std::filesystem::path& file, JsonDocument& out) {
  std::error_code ec;
  // With the error_code overloads a file system failure does not throw; it ends in a returned
  // message like the others.
  if (!std::filesystem::is_regular_file(file, ec)) return file.string() + ": cannot open: not a file";
  // If the size cannot be had, ec is set and the early check is skipped; ParseContentJson still
  // measures the text after reading.
  const auto bytes = std::filesystem::file_size(file, ec);
  // Refused before reading: a file too big to hold is not read into memory at all.
  if (!ec && bytes > kMaxContentFileBytes)
    return file.string() + ": " + Size(bytes) + " is more than the " + Size(kMaxContentFileBytes) +
           " a content file may hold";
  std::ifstream in(file, std::ios::binary);
  if (!in) return file.string() + ": cannot open";
  std::stringstream text;
  text << in.rdbuf();
  if (auto why = ParseContentJson(text.str(), out)) return file.string() + ": " + *why;
  return std::nullopt;
}

}  // namespace platform
