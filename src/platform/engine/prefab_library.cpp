/*
 * Turns a prefab name into a shared object entry, or throws PrefabError. Get checks the name,
 * answers from made_ if it can, then asks the sources in the order they were added, and goes to
 * the prefab file only when none claims the name. A source's result is kept until the next
 * AddSource, whereas a file is read again on each Get that reaches it, so edits show up. A Prefab
 * carries the document its entry points into, which keeps the view valid.
 */
#include "platform/engine/prefab_library.h"

#include "platform/engine/json_file.h"

namespace platform {

namespace {

// Names stay inside the prefab folder: relative, plain segments, no "." or "..".
bool IsPlainName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.back() == '/') return false;
  std::size_t start = 0;
  while (start <= name.size()) {
    // The last segment has no slash after it, so npos is cut to the name's size: "a/b" gives "a"
    // (0 to 1) and "b" (2 to 3), then start is 4 and the loop ends.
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
  made_.clear();
  from_files_.clear();  // the new source may claim names files gave before
}

std::shared_ptr<const PrefabLibrary::Prefab> PrefabLibrary::Get(const std::string& name) const {
  if (!IsPlainName(name)) throw PrefabError("prefab name '" + name + "' must be a relative path of plain names");
  if (auto it = made_.find(name); it != made_.end()) return it->second;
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
    std::shared_ptr<const JsonDocument> doc = JsonDocument::From(*entry);
    auto made = std::make_shared<const Prefab>(Prefab{doc, doc->Root(), source.label});
    made_.emplace(name, made);
    return made;
  }

  const std::filesystem::path file = FileOf(name);
  std::shared_ptr<const JsonDocument> read;
  try {
    if (files_) {
      read = files_->Read(file);
    } else {
      auto doc = std::make_shared<JsonDocument>();
      if (auto why = ReadContentJson(file, *doc)) throw std::runtime_error(*why);
      read = std::move(doc);
    }
  } catch (const std::runtime_error& e) {
    throw PrefabError("prefab '" + name + "': " + e.what());
  }
  // ParsedFiles hands back the same document while the text is unchanged and kept, so comparing
  // pointers is enough to reuse the prefab. A new parse has a new pointer and replaces the
  // remembered pair below.
  if (auto it = from_files_.find(name); it != from_files_.end() && it->second.doc == read) return it->second.prefab;
  JsonView entry = read->Root();
  if (entry.is_object() && entry.contains("objects")) {
    if (entry.size() != 1 || !entry["objects"].is_array() || entry["objects"].size() != 1)
      throw PrefabError("prefab '" + name + "': " + file.string() + ": \"objects\" must list exactly one object");
    entry = entry["objects"][0];
  }
  if (!entry.is_object()) throw PrefabError("prefab '" + name + "': " + file.string() + ": expected an object entry");
  auto made = std::make_shared<const Prefab>(Prefab{read, entry, file.string()});
  // Without files_ each read builds a new document that no later read could match, so nothing is
  // remembered.
  if (files_) from_files_[name] = FromFile{read, made};
  return made;
}

}  // namespace platform
