/*
 * Turns JSON text into a key-to-string map and lets command-line arguments change its entries.
 * Load reads a file and hands the text to Parse, which checks value types and required keys before
 * returning anything. Overrides run afterwards on the finished settings, because they accept only
 * keys already present. Bad input throws SettingsError, whereas looking up an absent key gives an
 * empty string.
 */
#include "platform/os/build_settings.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace platform {

BuildSettings BuildSettings::Load(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SettingsError(path.string() + ": cannot read the settings file");
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path.string());
}

BuildSettings BuildSettings::Parse(std::string_view json_text, const std::string& source) {
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(json_text);
  } catch (const nlohmann::json::parse_error& e) {
    throw SettingsError(source + ": not valid JSON: " + e.what());
  }
  if (!json.is_object()) throw SettingsError(source + ": expected a JSON object of strings, got " + json.type_name());
  BuildSettings settings;
  // Keys beyond the required ones are kept as well, which also makes them open to --set.
  for (const auto& [key, value] : json.items()) {
    if (!value.is_string())
      throw SettingsError(source + ": key \"" + key + "\": expected a string, got " + value.type_name());
    settings.values_[key] = value.get<std::string>();
  }
  // Only presence is tested, so a required key with an empty string passes.
  for (std::string_view key : kRequiredKeys)
    if (!settings.Has(key)) throw SettingsError(source + ": missing key \"" + std::string(key) + "\" (a string)");
  return settings;
}

const std::string& BuildSettings::Get(std::string_view key) const {
  // Static, so the returned reference outlives the call.
  static const std::string kEmpty;
  auto it = values_.find(key);
  return it == values_.end() ? kEmpty : it->second;
}

bool BuildSettings::Has(std::string_view key) const { return values_.find(key) != values_.end(); }

std::vector<std::string> ApplySettingOverrides(BuildSettings& settings, std::span<const std::string> args) {
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string assignment;
    if (args[i] == "--set") {
      if (i + 1 == args.size()) throw SettingsError("--set: expected key=value after it");
      // Stepping i here keeps the value from being handled as an argument of its own.
      assignment = args[++i];
    } else if (args[i].starts_with("--set=")) {
      assignment = args[i].substr(6);
    } else {
      rest.push_back(args[i]);
      continue;
    }
    // The first '=' splits, so "a=b=c" sets a to "b=c" and "a=" sets it to an empty string.
    const auto eq = assignment.find('=');
    if (eq == std::string::npos || eq == 0)
      throw SettingsError("--set " + assignment + ": expected key=value");
    std::string key = assignment.substr(0, eq);
    if (!settings.Has(key)) {
      std::string known;
      for (const auto& [k, v] : settings.Values()) known += (known.empty() ? "" : ", ") + k;
      throw SettingsError("--set " + assignment + ": unknown setting \"" + key + "\" (known: " + known + ")");
    }
    // Applied at once: the last of several settings for a key wins, and a later throw leaves
    // earlier ones in place.
    settings.Set(std::move(key), assignment.substr(eq + 1));
  }
  return rest;
}

}  // namespace platform
