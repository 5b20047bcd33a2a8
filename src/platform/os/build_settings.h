#pragma once
// Build settings: the app's own package identifier, its store and privacy addresses and the
// cross-promotion host. They ship in content/settings.json, a flat JSON object of strings,
// and can be overridden on the command line with --set key=value.
#include <filesystem>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct SettingsError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class BuildSettings {
 public:
  // The keys every settings file must give.
  static constexpr std::string_view kRequiredKeys[] = {
      "packageIdentifier", "storeDetailsUrl", "developerPageUrl", "privacyPolicyUrl", "crossPromoHost"};

  BuildSettings() = default;
  // Reads and checks the file; throws SettingsError naming the file and the faulty key.
  static BuildSettings Load(const std::filesystem::path& path);
  // Parses a settings text; source names it in errors.
  static BuildSettings Parse(std::string_view json_text, const std::string& source);

  // Empty when the key is absent.
  const std::string& Get(std::string_view key) const;
  bool Has(std::string_view key) const;
  void Set(std::string key, std::string value) { values_[std::move(key)] = std::move(value); }
  const std::map<std::string, std::string, std::less<>>& Values() const { return values_; }

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

// Applies "--set key=value" (or "--set=key=value") arguments to settings and returns the
// arguments it did not consume, in order. Only keys the settings already have may be set, so
// a misspelt key fails instead of being ignored. Throws SettingsError on a malformed one.
std::vector<std::string> ApplySettingOverrides(BuildSettings& settings, std::span<const std::string> args);

}  // namespace platform
