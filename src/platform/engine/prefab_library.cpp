#include "platform/engine/prefab_library.h"

#include "platform/engine/json_file.h"

namespace platform {

namespace {

// Names stay inside the prefab folder: relative, plain segments, no "." or "..".
bool IsPlainName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.back() == '/') return false;
  std::size_t start = 0;
  while (start <= name.size()) {
    const std::size_t end = std::min(name.find('/', start), name.size());
    const std::string segment = name.substr(start, end - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    for (char ch : segment) {
      const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                      ch == '_' || ch == '-' || ch == '.' || ch == ' ';
      if (!ok) return false;
    }
    start = end + 1;
  }
  return true;
}

}  // namespace

void PrefabLibrary::AddSource(std::string label, Source source) {
  sources_.push_back(NamedSource{std::move(label), std::move(source)});
}

PrefabLibrary::Prefab PrefabLibrary::Find(const std::string& name) const {
  if (!IsPlainName(name)) throw PrefabError("prefab name '" + name + "' must be a relative path of plain names");
  for (const NamedSource& source : sources_) {
    std::optional<nlohmann::json> entry;
    try {
      entry = source.make(name);
    } catch (const std::exception& e) {
      throw PrefabError("prefab '" + name + "' from " + source.label + ": " + e.what());
    }
    if (!entry) continue;
    if (!entry->is_object())
      throw PrefabError("prefab '" + name + "' from " + source.label + " is not an object entry");
    return Prefab{std::move(*entry), source.label};
  }

  const std::filesystem::path file = FileOf(name);
  nlohmann::json doc;
  if (auto why = ReadContentJson(file, doc)) throw PrefabError("prefab '" + name + "': " + *why);
  if (doc.is_object() && doc.contains("objects")) {
    if (doc.size() != 1 || !doc["objects"].is_array() || doc["objects"].size() != 1)
      throw PrefabError("prefab '" + name + "': " + file.string() + ": \"objects\" must list exactly one object");
    doc = nlohmann::json(doc["objects"][0]);
  }
  if (!doc.is_object()) throw PrefabError("prefab '" + name + "': " + file.string() + ": expected an object entry");
  return Prefab{std::move(doc), file.string()};
}

}  // namespace platform
