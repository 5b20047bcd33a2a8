#include "platform/engine/parsed_files.h"

#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "platform/engine/json_file.h"

namespace platform {

std::shared_ptr<const JsonDocument> ParsedFiles::Read(const std::filesystem::path& file) {
  const std::string name = file.string();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) throw std::runtime_error(name + ": cannot open: not a file");
  const auto bytes = std::filesystem::file_size(file, ec);
  // Refused before reading: a file too big to hold is not read into memory at all.
  if (!ec && bytes > kMaxContentFileBytes)
    throw std::runtime_error(name + ": " + std::to_string(bytes) + " bytes is more than the " +
                             std::to_string(kMaxContentFileBytes) + " bytes a content file may hold");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(name + ": cannot open");
  std::string text;
  if (!ec) {
    text.resize(static_cast<std::size_t>(bytes));
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
  }
  // A file that grew since its size was taken, or whose size could not be taken, reads on.
  if (in) {
    std::stringstream rest;
    rest << in.rdbuf();
    text += std::move(rest).str();
  }
  // Reading and hashing costs a small part of parsing; the text decides, not the file's times.
  const std::size_t hash = std::hash<std::string_view>{}(text);
  auto it = kept_.find(name);
  if (it != kept_.end() && it->second.size == text.size() && it->second.hash == hash) return it->second.doc;
  if (it != kept_.end()) {
    kept_bytes_ -= it->second.size;
    kept_.erase(it);
  }
  auto doc = std::make_shared<JsonDocument>();
  if (auto why = ParseContentJson(text, *doc)) throw std::runtime_error(name + ": " + *why);
  if (text.size() <= kLargestKept && kept_bytes_ + text.size() <= kMostKept) {
    kept_.emplace(name, Kept{text.size(), hash, doc});
    kept_bytes_ += text.size();
  }
  return doc;
}

}  // namespace platform
