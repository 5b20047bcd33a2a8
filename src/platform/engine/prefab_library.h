#pragma once
// Where prefab names lead. A scene object entry with "prefab": NAME instances the prefab's
// object entry; NAME is made by the first registered source that claims it, else read from
// <content>/prefabs/NAME.json (one object entry, or {"objects": [one object entry]}).
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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
    nlohmann::json entry;  // one object entry in the scene-file format
    std::string origin;    // the file it came from, or the source's label
  };

  explicit PrefabLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // label names the source in errors ("rig builder (content/vehicles/rigs.json)").
  void AddSource(std::string label, Source source);
  // Throws PrefabError naming the prefab and the file or source.
  Prefab Find(const std::string& name) const;
  std::filesystem::path FileOf(const std::string& name) const { return folder_ / (name + ".json"); }

 private:
  struct NamedSource {
    std::string label;
    Source make;
  };
  std::filesystem::path folder_;
  std::vector<NamedSource> sources_;
};

}  // namespace platform
