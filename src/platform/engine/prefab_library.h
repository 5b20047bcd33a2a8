#pragma once
// Where prefab names lead. A scene object entry with "prefab": NAME instances the prefab's
// object entry; NAME is made by the first registered source that claims it, else read from
// <content>/prefabs/NAME.json (one object entry, or {"objects": [one object entry]}).
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/json_view.h"
#include "platform/engine/parsed_files.h"

namespace platform {

struct PrefabError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class PrefabLibrary {
 public:
  // Returns the prefab's object entry, or nothing when the name is not the source's; throws
  // std::runtime_error when the name is the source's but cannot be made.
  using Source = std::function<std::optional<nlohmann::json>(const std::string& name)>;

  struct Prefab {
    std::shared_ptr<const JsonDocument> doc;  // what entry points into
    JsonView entry;                           // one object entry in the scene-file format
    std::string origin;                       // the file it came from, or the source's label
  };

  // files: where prefab files are read through (kept parsed while unchanged); nullptr reads
  // them each time.
  explicit PrefabLibrary(std::filesystem::path folder, ParsedFiles* files = nullptr)
      : folder_(std::move(folder)), files_(files) {}

  // label names the source in errors ("rig builder (content/vehicles/rigs.json)"). What a
  // source makes for a name is kept: sources are the same for the same name.
  void AddSource(std::string label, Source source);
  // Throws PrefabError naming the prefab and the file or source.
  Prefab Find(const std::string& name) const { return *Get(name); }
  // The same, shared rather than copied.
  std::shared_ptr<const Prefab> Get(const std::string& name) const;
  std::filesystem::path FileOf(const std::string& name) const { return folder_ / (name + ".json"); }

 private:
  struct NamedSource {
    std::string label;
    Source make;
  };
  std::filesystem::path folder_;
  ParsedFiles* files_;
  std::vector<NamedSource> sources_;
  mutable std::unordered_map<std::string, std::shared_ptr<const Prefab>> made_;  // by the sources
  // File prefabs by name, with the parsed file they were taken from: while the file reads back
  // as the same parsed document, its entry is not copied again.
  struct FromFile {
    std::shared_ptr<const JsonDocument> doc;
    std::shared_ptr<const Prefab> prefab;
  };
  mutable std::unordered_map<std::string, FromFile> from_files_;
};

}  // namespace platform
