#pragma once
// The preference store: typed int and string keys kept in memory and written whole to
// <data dir>/prefs.json by Save(). A save writes a temporary file of its own, syncs it, renames
// it over the old one and syncs the folder, so a crash at any moment leaves the old file or
// the new one. A damaged file is kept aside as prefs.json.damaged-<time> and the store starts
// empty. The game holds the data folder's lock (DataFolderLock) while its store writes.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

namespace platform {

class LogSink;

class PreferenceStore {
 public:
  using Value = std::variant<std::int32_t, std::string>;

  // An empty path keeps the store in memory only (Save does nothing and succeeds).
  PreferenceStore(std::filesystem::path file, LogSink& log);

  // Reads the file; a missing file is an empty store, a damaged one is kept aside (left in
  // place when read-only).
  void Load();
  // Removes temporary files of saves that were cut short. Only for the folder's owner: another
  // game's save in flight would lose its file.
  void RemoveLeftovers();
  // From now on Save writes nothing and fails, giving why.
  void SetReadOnly(std::string why);
  bool ReadOnly() const { return read_only_.has_value(); }
  // Takes the values of a file's text. On a fault returns why and leaves the store as it was.
  std::optional<std::string> LoadText(const std::string& text);

  bool HasKey(std::string_view key) const;
  // The stored int, or fallback when the key is absent or holds a string.
  std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const;
  std::string GetString(std::string_view key, std::string fallback = {}) const;
  void SetInt(std::string_view key, std::int32_t value);
  void SetString(std::string_view key, std::string value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes the whole store if it changed since the last good save. False on failure; the old
  // file stays whole and the next Save tries again. The first failure after a good save is an
  // alert (terminal and log), the ones after it only log lines.
  bool Save();
  // Why the last Save failed, or nothing.
  const std::optional<std::string>& LastSaveError() const { return last_save_error_; }

  const std::filesystem::path& File() const { return file_; }
  std::size_t Size() const { return values_.size(); }
  bool Dirty() const { return dirty_; }
  nlohmann::json ToJson() const;
  // The text Save() writes.
  std::string Serialize() const;

 private:
  std::filesystem::path file_;
  LogSink& log_;
  std::map<std::string, Value, std::less<>> values_;
  bool dirty_ = false;
  std::optional<std::string> read_only_;
  std::optional<std::string> last_save_error_;
};

// Writes bytes to path atomically and durably: a new temporary file beside it (created
// exclusively, never through a link), fsync, rename, fsync folder. Returns an error text, or
// nothing on success.
std::optional<std::string> WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// $XDG_DATA_HOME/cargohaul, else ~/.local/share/cargohaul.
std::filesystem::path DefaultDataDir();

}  // namespace platform
