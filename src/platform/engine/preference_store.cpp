/*
 * Keeps int and string preferences in a map and moves them to and from one JSON file. Load
 * replaces the map through LoadText and Parse; the setters and deletes change it and raise dirty_
 * only on a real change; Save writes the serialized map through WriteFileAtomically when dirty_ is
 * set. Being read-only affects both ends: Load then leaves a damaged file where it is, and Save
 * fails with the given reason. SetReadOnly therefore has to come before Load if the file must not
 * be moved.
 */
#include "platform/engine/preference_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>

#include "platform/engine/log.h"

namespace platform {
namespace {

constexpr const char* kFormat = "cargohaul-prefs";
constexpr int kVersion = 1;
// Temporary files are "<file>.tmp-<random>"; older builds wrote "<file>.tmp".
constexpr const char* kTempMark = ".tmp";

std::string ErrnoText(const std::string& what, const std::filesystem::path& path) {
  return what + " " + path.string() + ": " + std::strerror(errno);
}

// Why the text is not a store file, or nothing when it is one.
std::optional<std::string> Parse(const std::string& text, std::map<std::string, PreferenceStore::Value, std::less<>>& out) {
  // With exceptions turned off, a syntax error comes back as a discarded value, which the next
  // line tests.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) return "not valid JSON";
  if (!doc.is_object() || !doc.contains("format") || doc["format"] != kFormat) return "not a preference file";
  // Version numbers up to kVersion are accepted; with kVersion at 1, a file marked 2 is refused.
  if (!doc.contains("version") || !doc["version"].is_number_integer() || doc["version"].get<int>() > kVersion)
    return "unknown version";
  if (!doc.contains("values") || !doc["values"].is_object()) return "no \"values\" object";
  for (auto& [key, value] : doc["values"].items()) {
    if (value.is_number_integer()) {
      // Read wide before narrowing, so that 2147483648 is refused instead of wrapping to a
      // negative number.
      const auto v = value.get<long long>();
      if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        return "value of " + key + " is out of range";
      out[key] = static_cast<std::int32_t>(v);
    } else if (value.is_string()) {
      out[key] = value.get<std::string>();
    } else {
      return "value of " + key + " is neither an integer nor a string";
    }
  }
  return std::nullopt;
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file, LogSink& log) : file_(std::move(file)), log_(log) {}

// However this ends, the old values are gone and dirty_ is false: after a missing or damaged file
// the store is empty, and Save writes nothing until a value changes.
void PreferenceStore::Load() {
  values_.clear();
  dirty_ = false;
  if (file_.empty()) return;
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec)) return;

  std::ifstream in(file_, std::ios::binary);
  std::string problem;
  if (!in) {
    problem = ErrnoText("cannot read", file_);
  } else {
    std::stringstream ss;
    ss << in.rdbuf();
    if (auto why = LoadText(ss.str())) problem = *why;
  }
  if (problem.empty()) return;
  if (read_only_) {
    log_.Alert("preference file " + file_.string() + " is damaged (" + problem + "); left as it is (" + *read_only_ +
               "); starting from defaults");
    return;
  }

  // Never overwrite a damaged file silently: keep it for a look, start from defaults.
  const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch()).count();
  auto aside = std::filesystem::path(file_.string() + ".damaged-" + std::to_string(stamp));
  // Two damaged files in the same second would share a stamp, and rename would replace the first,
  // so a free name is sought: ".damaged-100", then ".damaged-100-1", then ".damaged-100-2".
  for (int n = 1; std::filesystem::exists(aside, ec); ++n)
    aside = file_.string() + ".damaged-" + std::to_string(stamp) + "-" + std::to_string(n);
  std::filesystem::rename(file_, aside, ec);
  log_.Alert("preference file " + file_.string() + " is damaged (" + problem + "); " +
             (ec ? "could not move it aside: " + ec.message() : "kept as " + aside.string()) +
             "; starting from defaults");
}

void PreferenceStore::RemoveLeftovers() {
  if (file_.empty()) return;
  const auto folder = file_.has_parent_path() ? file_.parent_path() : std::filesystem::path(".");
  const std::string prefix = file_.filename().string() + kTempMark;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // For prefs.json this matches "prefs.json.tmp" and "prefs.json.tmp-" plus anything, but leaves
    // a name such as "prefs.json.tmpl" alone.
    if (name != prefix && !name.starts_with(prefix + "-")) continue;
    // A link goes, not what it points at; a folder is not ours to remove.
    if (it->is_symlink(ec) || it->is_regular_file(ec)) ::unlink(it->path().c_str());
  }
}

void PreferenceStore::SetReadOnly(std::string why) { read_only_ = std::move(why); }

std::optional<std::string> PreferenceStore::LoadText(const std::string& text) {
  std::map<std::string, Value, std::less<>> parsed;
  // Parsing into a local map is what leaves values_ and dirty_ untouched when the text is refused.
  if (auto why = Parse(text, parsed)) return why;
  values_ = std::move(parsed);
  dirty_ = false;
  return std::nullopt;
}

bool PreferenceStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  // A key that holds the other type reads as if it were absent; it is neither converted nor an
  // error.
  auto* v = std::get_if<std::int32_t>(&it->second);
  return v ? *v : fallback;
}

std::string PreferenceStore::GetString(std::string_view key, std::string fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  auto* v = std::get_if<std::string>(&it->second);
  return v ? *v : fallback;
}

void PreferenceStore::SetInt(std::string_view key, std::int32_t value) {
  auto it = values_.find(key);
  // The variant comparison covers the type as well as the value: setting 5 over 5 leaves dirty_
  // alone and spares a write, while setting 5 over the string "5" replaces it.
  if (it != values_.end() && it->second == Value(value)) return;
  values_.insert_or_assign(std::string(key), value);
  dirty_ = true;
}

void PreferenceStore::SetString(std::string_view key, std::string value) {
  auto it = values_.find(key);
  if (it != values_.end() && it->second == Value(value)) return;
  values_.insert_or_assign(std::string(key), std::move(value));
  dirty_ = true;
}

void PreferenceStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

void PreferenceStore::DeleteAll() {
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

nlohmann::json PreferenceStore::ToJson() const {
  nlohmann::json values = nlohmann::json::object();
  for (auto& entry : values_) std::visit([&](const auto& v) { values[entry.first] = v; }, entry.second);
  return values;
}

std::string PreferenceStore::Serialize() const {
  // These three members are the ones Parse demands, so a change here needs the matching change
  // there, and a new layout needs a higher kVersion.
  nlohmann::json doc{{"format", kFormat}, {"version", kVersion}, {"values", ToJson()}};
  return doc.dump(2) + "\n";
}

bool PreferenceStore::Save() {
  if (file_.empty() || !dirty_) return true;
  // The read-only reason starts out as the error, so a refused save takes the same reporting path
  // as a failed write.
  std::optional<std::string> error = read_only_;
  if (!error) {
    std::error_code ec;
    // The result is ignored here because a folder that could not be made shows up as a "cannot
    // create" error from the write.
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    error = WriteFileAtomically(file_, Serialize());
  }
  if (error) {
    const std::string line = "preferences not saved: " + *error;
    // last_save_error_ still holds the previous outcome at this point; it must be tested before it
    // is overwritten below, or the first failure would not raise the alert.
    if (!last_save_error_) log_.Alert(line);
    else log_.Error(line);
    last_save_error_ = std::move(error);
    return false;  // still dirty: the next Save tries again
  }
  if (last_save_error_) log_.Write("preferences saved again to " + file_.string());
  last_save_error_.reset();
  dirty_ = false;
  return true;
}

// The order is what protects the old file: the bytes are written, synced and closed under the
// temporary name, and only then renamed over path. Failures up to and including the rename remove
// the temporary file and leave path as it was.
std::optional<std::string> WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  // A name of its own per save: two writers never share (or truncate) one temporary file, and
  // O_EXCL refuses whatever already sits at the name, a planted link included.
  static thread_local std::mt19937_64 random{std::random_device{}() ^ static_cast<std::uint64_t>(::getpid())};
  std::filesystem::path temp;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    // Sixteen hex digits and the terminating zero.
    char suffix[17];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(random()));
    temp = path.string() + kTempMark + "-" + suffix;
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    // Only a name already taken is worth another random suffix; other errors, such as a missing
    // folder, would repeat.
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return ErrnoText("cannot create", temp);
  std::size_t written = 0;
  while (written < bytes.size()) {
    // write may take fewer bytes than asked: if 6 of 10 go out, the next round sends the remaining
    // 4 from offset 6. A call interrupted by a signal is simply repeated.
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      // The text is built before close and unlink, since either may change errno.
      auto error = ErrnoText("cannot write", temp);
      ::close(fd);
      ::unlink(temp.c_str());
      return error;
    }
    written += static_cast<std::size_t>(n);
  }
  // Without this sync, a crash after the rename could leave path naming a file whose data never
  // reached the disk.
  if (::fsync(fd) != 0) {
    auto error = ErrnoText("cannot sync", temp);
    ::close(fd);
    ::unlink(temp.c_str());
    return error;
  }
  if (::close(fd) != 0) {
    auto error = ErrnoText("cannot close", temp);
    ::unlink(temp.c_str());
    return error;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    auto error = ErrnoText("cannot replace", path);
    ::unlink(temp.c_str());
    return error;
  }
  // The rename itself is durable only once the folder is synced.
  const auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return std::nullopt;
}

std::filesystem::path DefaultDataDir() {
  // A relative XDG_DATA_HOME is ignored, as an empty HOME is below; with neither usable, the data
  // goes under the current directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return std::filesystem::path(xdg) / "cargohaul";
  if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".local/share/cargohaul";
  return std::filesystem::current_path() / ".cargohaul-data";
}

}  // namespace platform
