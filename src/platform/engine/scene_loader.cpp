/*
 * Turns scene JSON into trees of detached objects and dumps live objects back to JSON. Each file
 * is read in two passes: the first builds objects and attaches components, noting their fields as
 * pending, and the second writes the field values once the objects of that file exist, so a
 * reference can point forward. A prefab entry opens a nested scope that is built and assigned in
 * full before the referencing entry lays its own changes on top. The scope, frame and prefab
 * stacks and the depth counter tell where the reader stands, and a thrown error abandons them
 * together with the reader.
 */
#include "platform/engine/scene_loader.h"

#include <deque>
#include <map>

#include "platform/engine/engine.h"
#include "platform/engine/json_file.h"

namespace platform {
namespace detail {

namespace {

// Bounds the prefabs open at one time: with 16 names in expanding_, a reference to a seventeenth
// is refused.
constexpr std::size_t kMaxPrefabDepth = 16;
// Objects nest at most this deep, counted through prefab instances too: the reader and every
// walk over the tree recurse, and the game's scenes nest fewer than ten levels.
constexpr std::size_t kMaxObjectDepth = 128;

const char* const kObjectKeys[] = {"name", "tag", "active", "position", "rotation", "scale", "components", "children"};
const char* const kReferenceKeys[] = {"name",  "prefab",    "tag",        "active",  "position",
                                      "rotation", "scale", "overrides", "components", "children"};
const char* const kOverrideKeys[] = {"path",     "component", "field", "value",      "name",    "tag",
                                     "active",   "position",  "rotation", "scale", "components", "children"};

template <std::size_t N>
bool OneOf(std::string_view key, const char* const (&keys)[N]) {
  for (const char* k : keys)
    if (key == k) return true;
  return false;
}

}  // namespace

// A component whose field values wait for AssignScope. It owns nothing: the component lives in the
// tree under construction, and the path in a deque whose elements stay put as it grows. The JSON
// behind the view has to outlive the scope.
struct PendingFields {
  Component* component;
  const ComponentType* type;
  JsonView fields;  // the component's JSON object
  const std::string* object_path;  // in the scope's paths
};

// A field set by a prefab reference's override, applied after the prefab's own fields.
struct PendingOverride {
  Component* component;
  const ComponentType* type;
  const FieldInfo* field;  // nullptr: the component's enabled flag
  JsonView value;
  std::string where;  // "<reference path>: override <n> ('<path>' Type.field)"
};

// The objects one file wrote: its paths resolve among its own objects only, so a prefab's
// references keep pointing into the instance whatever the referencing scene renames.
struct Scope {
  SceneObject* root = nullptr;  // a prefab's instance root; nullptr for the scene file's roots
  std::vector<PendingFields> fields;
  std::vector<PendingOverride> overrides;
  std::deque<std::string> paths;  // of the objects and references built, for messages
};

// The reader passes itself to the field readers as their FieldContext, so a path in a field value
// is resolved against the scope that is on top at that moment. One reader serves one Read call,
// which moves roots_ out at its end.
class SceneReader final : public FieldContext {
 public:
  SceneReader(Engine& engine, std::string source) : engine_(engine), source_(std::move(source)) {}

  std::vector<std::unique_ptr<SceneObject>> Read(JsonView doc) {
    if (!doc.is_object()) Fail("", "the file must hold an object with an \"objects\" list");
    for (auto& [key, _] : doc.items())
      if (key != "objects") Fail("", "unknown top-level key '" + std::string(key) + "'");
    if (!doc.contains("objects") || !doc["objects"].is_array()) Fail("", "\"objects\" must be a list");
    scopes_.emplace_back();
    for (JsonView o : doc["objects"]) roots_.push_back(BuildObject(o, nullptr, ""));
    // Runs after the last root is built, so a component in the first root can refer to the last
    // one. The scope has to be on the stack still, because ResolvePath looks at the top one.
    AssignScope(scopes_.back());
    scopes_.pop_back();
    return std::move(roots_);
  }

  // "/Crate/Lid/Light" splits into the root name "Crate" and the rest "Lid/Light" for FindChild,
  // while "/Crate" gives the root itself. A path without a leading slash gives nullptr. In a
  // prefab's scope only the instance root is tried. In the scene's scope the roots are tried in
  // order, and the search goes on past a root of the right name that lacks the child.
  SceneObject* ResolvePath(std::string_view path) const override {
    if (path.empty() || path.front() != '/') return nullptr;
    std::string_view rest = path.substr(1);
    const auto slash = rest.find('/');
    const std::string_view root_name = rest.substr(0, slash);
    auto within = [&](SceneObject* r) -> SceneObject* {
      if (r->Name() != root_name) return nullptr;
      if (slash == std::string_view::npos) return r;
      return r->FindChild(rest.substr(slash + 1));
    };
    if (SceneObject* root = scopes_.back().root) return within(root);
    for (auto& r : roots_)
      if (auto* hit = within(r.get())) return hit;
    return nullptr;
  }

  const ComponentRegistry& Registry() const override { return engine_.Registry(); }

 private:
  struct Frame {
    std::string prefix;  // "<outer file>: <reference path>: in prefab '<name>'"
    std::string source;  // the outer file, restored on leaving the prefab
  };

  // Puts the chain of open prefabs before the message, outermost first. An error inside a prefab
  // reads like "<scene>: /Crate2: in prefab 'props/Crate': <prefab file>: /Crate/Lid: <message>".
  [[noreturn]] void Fail(const std::string& object_path, const std::string& message) const {
    std::string text;
    for (const Frame& f : frames_) text += f.prefix + ": ";
    text += source_ + ": ";
    if (!object_path.empty()) text += object_path + ": ";
    throw SceneError(text + message);
  }

  Vec3 ReadVec3(JsonView j, const std::string& path, const std::string& key) const {
    Vec3 v;
    try {
      ReadFloats<3>(j, &v.x);
    } catch (const FieldError& e) {
      Fail(path, key + ": " + e.what());
    }
    return v;
  }

  std::string ReadName(JsonView value, const std::string& path, const std::string& key) const {
    if (!value.is_string() || value.get<std::string>().empty())
      Fail(path, key + ": expected a non-empty string, got " + JsonTypeName(value));
    const std::string name = value.get<std::string>();
    // A slash separates names in the paths that ResolvePath and FindChild split, so an object with
    // one in its name could not be reached.
    if (name.find('/') != std::string::npos) Fail(path, key + ": object name '" + name + "' contains '/'");
    return name;
  }

  // Sets an object property (name, tag, active, position, rotation, scale); false for other keys.
  bool SetProperty(SceneObject& object, std::string_view key, JsonView value, const std::string& path,
                   const std::string& label) const {
    // The label goes before the key in messages: empty for an entry's own properties, and
    // "override 0 ('Lid') " for those of an override.
    if (key == "name") {
      object.SetName(ReadName(value, path, label + "name"));
    } else if (key == "tag") {
      if (!value.is_string()) Fail(path, label + "tag: expected a string, got " + JsonTypeName(value));
      object.SetTag(value.get<std::string>());
    } else if (key == "active") {
      if (!value.is_boolean()) Fail(path, label + "active: expected a boolean, got " + JsonTypeName(value));
      // Set directly, not through SetActive: the object is still outside the world, where there is
      // no activation to refresh.
      object.active_self_ = value.get<bool>();
    } else if (key == "position") {
      object.SetLocalPosition(ReadVec3(value, path, label + "position"));
    } else if (key == "rotation") {
      object.SetLocalRotation(EulerDegrees(ReadVec3(value, path, label + "rotation")));
    } else if (key == "scale") {
      object.SetLocalScale(ReadVec3(value, path, label + "scale"));
    } else {
      return false;
    }
    return true;
  }

  std::unique_ptr<SceneObject> BuildObject(JsonView o, SceneObject* parent, const std::string& parent_path) {
    if (!o.is_object()) Fail(parent_path, "an object must be a JSON object, got " + JsonTypeName(o));
    // Tested before this object is counted, so depth_ is the number of objects above it: 0 for a
    // root, and an object with 128 above it is refused. Deeper then counts it and takes the level
    // off again on every way out, a throw included.
    if (depth_ >= kMaxObjectDepth)
      Fail(parent_path, "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    struct Deeper {
      std::size_t& depth;
      explicit Deeper(std::size_t& d) : depth(++d) {}
      ~Deeper() { --depth; }
    } deeper(depth_);
    if (o.contains("prefab")) return BuildReference(o, parent, parent_path);
    const JsonView name_value = o["name"];
    if (!name_value.exists()) Fail(parent_path, "an object needs a non-empty string \"name\"");
    const std::string name = ReadName(name_value, parent_path, "name");
    // The reference stays valid while nested calls add more paths, since appending to a deque does
    // not move its elements. Pending fields keep the address of this string.
    const std::string& path = scopes_.back().paths.emplace_back(parent_path + "/" + name);

    auto object = engine_.NewDetachedObject(name);
    // Set before the children are built, although the caller adds the object to the parent's list
    // only when this call returns.
    object->parent_ = parent;
    JsonView components, children;
    for (auto& [key, value] : o.items()) {
      if (!OneOf(key, kObjectKeys)) Fail(path, "unknown key '" + std::string(key) + "'");
      // The keys were checked against kObjectKeys just above, so whatever SetProperty turns down
      // is "components" or "children".
      if (key == "name" || SetProperty(*object, key, value, path, "")) continue;
      if (!value.is_array()) Fail(path, std::string(key) + ": expected a list, got " + JsonTypeName(value));
      (key == "components" ? components : children) = value;
    }
    // Both lists are built after the loop over the keys, so the order of keys in the JSON does not
    // matter. A list that was not given is a default view and has to iterate as empty.
    for (JsonView c : components) BuildComponent(c, *object, path);
    for (JsonView child : children) object->children_.push_back(BuildObject(child, object.get(), path));
    return object;
  }

  // An entry with "prefab": the prefab's tree, then the entry's properties, overrides, added
  // components and children on top, all in the referencing file's terms.
  std::unique_ptr<SceneObject> BuildReference(JsonView o, SceneObject* parent, const std::string& parent_path) {
    std::string name;
    if (o.contains("name")) name = ReadName(o["name"], parent_path, "name");
    JsonView prefab_value = o["prefab"];
    if (!prefab_value.is_string())
      Fail(parent_path + "/" + name, "prefab: expected a string, got " + JsonTypeName(prefab_value));
    const std::string prefab_name = prefab_value.get<std::string>();
    // Loaded before the entry's path is recorded, because an unnamed entry is shown under the name
    // of the prefab's root. Until that is known, errors use the entry's name or the prefab's.
    const PrefabLibrary::Prefab& prefab = Load(prefab_name, parent_path + "/" + (name.empty() ? prefab_name : name));
    // Unnamed, the instance keeps the prefab root's name.
    std::string shown = name;
    if (shown.empty()) {
      const JsonView root_name = prefab.entry["name"];
      // A prefab whose root is itself an unnamed reference has no name to offer, so the prefab's
      // name stands in. This affects messages only, not the object's name.
      shown = root_name.is_string() ? root_name.get<std::string>() : prefab_name;
    }
    const std::string& path = scopes_.back().paths.emplace_back(parent_path + "/" + shown);
    for (auto& [key, value] : o.items()) {
      if (!OneOf(key, kReferenceKeys)) Fail(path, "unknown key '" + std::string(key) + "'");
      if ((key == "overrides" || key == "components" || key == "children") && !value.is_array())
        Fail(path, std::string(key) + ": expected a list, got " + JsonTypeName(value));
    }

    // expanding_ lists the prefabs open now, not those already finished, so one prefab can be
    // instanced many times side by side. If A holds B and B refers to A, the chain reads "A -> B
    // -> A".
    for (const std::string& open : expanding_)
      if (open == prefab_name) {
        std::string chain;
        for (const std::string& n : expanding_) chain += n + " -> ";
        Fail(path, "prefab cycle: " + chain + prefab_name);
      }
    if (expanding_.size() >= kMaxPrefabDepth)
      Fail(path, "prefab '" + prefab_name + "' nests deeper than " + std::to_string(kMaxPrefabDepth) + " levels");

    // BuildObject has counted this entry, and Expand calls BuildObject again for the root in the
    // same place. With two objects above, depth_ is 3 here, 2 when the prefab's root is checked,
    // and 3 again for the children added below.
    --depth_;  // the prefab's root stands where this entry stands
    std::unique_ptr<SceneObject> root = Expand(prefab_name, prefab, parent, path);
    ++depth_;

    if (!name.empty()) root->SetName(name);
    // SetProperty returns false for "prefab", "overrides", "components" and "children", which is
    // ignored here because they are handled apart.
    for (auto& [key, value] : o.items())
      if (key != "name") SetProperty(*root, key, value, path, "");
    // Overrides run before this entry's own components and children are added, so their paths
    // cannot reach those. They run in list order and see what earlier ones did: after one renames
    // "Lid" to "Top", the next has to say "Top".
    if (o.contains("overrides")) {
      JsonView overrides = o["overrides"];
      for (std::size_t i = 0; i < overrides.size(); ++i) ApplyOverride(overrides[i], i, *root, prefab_name, path);
    }
    if (o.contains("components"))
      for (JsonView c : o["components"]) BuildComponent(c, *root, path);
    if (o.contains("children"))
      for (JsonView child : o["children"]) root->children_.push_back(BuildObject(child, root.get(), path));
    return root;
  }

  // The map shares ownership of each prefab for the reader's whole life, so the returned reference
  // stays valid through nested expansions, and a repeated name gives the same prefab without
  // asking the library again.
  const PrefabLibrary::Prefab& Load(const std::string& prefab_name, const std::string& path) {
    auto it = loaded_.find(prefab_name);
    if (it != loaded_.end()) return *it->second;
    try {
      return *loaded_.emplace(prefab_name, engine_.Prefabs().Get(prefab_name)).first->second;
    } catch (const PrefabError& e) {
      Fail(path, e.what());
    }
  }

  // Builds the prefab's entry as its own file: own paths, own pending fields.
  std::unique_ptr<SceneObject> Expand(const std::string& prefab_name, const PrefabLibrary::Prefab& prefab,
                                      SceneObject* parent, const std::string& path) {
    // The frame takes the outer file's name before source_ switches to the prefab's. The pops
    // below are skipped on a throw, which does no harm as the message is already composed and the
    // read is over.
    frames_.push_back(Frame{source_ + ": " + path + ": in prefab '" + prefab_name + "'", source_});
    source_ = prefab.origin;
    expanding_.push_back(prefab_name);
    scopes_.emplace_back();
    // The empty parent path makes paths in messages start afresh at the prefab's root, while the
    // real parent is still linked.
    std::unique_ptr<SceneObject> root = BuildObject(prefab.entry, parent, "");
    scopes_.back().root = root.get();
    // The root has to be set first, or ResolvePath would search the scene's roots. Assigning here,
    // before the reference renames or changes anything, lets "/Crate/Lid" resolve in an instance
    // that is later called "Crate2".
    AssignScope(scopes_.back());
    scopes_.pop_back();
    expanding_.pop_back();
    source_ = frames_.back().source;
    frames_.pop_back();
    return root;
  }

  // An entry takes one of two forms. Without "component" it changes the target's properties and
  // adds parts at once. With it, a single field is looked up now, but its value is queued, since
  // it may name an object that is not built yet.
  void ApplyOverride(JsonView entry, std::size_t index, SceneObject& root, const std::string& prefab_name,
                     const std::string& path) {
    const std::string label = "override " + std::to_string(index);
    if (!entry.is_object()) Fail(path, label + ": expected an object, got " + JsonTypeName(entry));
    for (auto& [key, _] : entry.items())
      if (!OneOf(key, kOverrideKeys)) Fail(path, label + ": unknown key '" + std::string(key) + "'");
    if (!entry.contains("path") || !entry["path"].is_string())
      Fail(path, label + ": needs a string \"path\" (\"\" for the prefab's root)");
    const std::string target_path = entry["path"].get<std::string>();
    SceneObject* target = target_path.empty() ? &root : root.FindChild(target_path);
    if (!target) Fail(path, label + ": prefab '" + prefab_name + "' has no object '" + target_path + "'");
    const std::string where = label + " ('" + target_path + "')";

    if (!entry.contains("component")) {
      if (entry.contains("field") || entry.contains("value"))
        Fail(path, where + ": \"field\" and \"value\" need a \"component\"");
      // "path" is required, so a size of one means that nothing else was given.
      if (entry.size() == 1) Fail(path, where + ": changes nothing");
      for (const char* key : {"components", "children"})
        if (entry.contains(key) && !entry[key].is_array())
          Fail(path, where + " " + key + ": expected a list, got " + JsonTypeName(entry[key]));
      for (auto& [key, value] : entry.items())
        if (key != "path" && key != "components" && key != "children") SetProperty(*target, key, value, path, where + " ");
      // Added parts are the referencing file's: its paths, its errors.
      const std::string& target_path_in_file =
          scopes_.back().paths.emplace_back(target_path.empty() ? path : path + "/" + target_path);
      if (entry.contains("components"))
        for (JsonView c : entry["components"]) BuildComponent(c, *target, target_path_in_file);
      if (entry.contains("children")) {
        // Children go under the target, as deep as it stands in the instance.
        std::size_t below_root = 0;
        // Adds the levels between the instance root and the target. If depth_ is 3 here and the
        // target is "Lid/Label", below_root is 2 and the new children are checked with 5 objects
        // above them. For the root itself it stays 0.
        for (const SceneObject* o = target; o != &root; o = o->parent_) ++below_root;
        depth_ += below_root;
        for (JsonView child : entry["children"])
          target->children_.push_back(BuildObject(child, target, target_path_in_file));
        depth_ -= below_root;
      }
      return;
    }
    for (const char* key : {"name", "tag", "active", "position", "rotation", "scale", "components", "children"})
      if (entry.contains(key)) Fail(path, where + ": a field override cannot also set '" + key + "'");
    if (!entry["component"].is_string()) Fail(path, where + ": component: expected a string");
    const std::string type_name = entry["component"].get<std::string>();
    const ComponentType* type = engine_.Registry().Find(type_name);
    if (!type) Fail(path, where + ": unknown component type '" + type_name + "'");
    Component* component = nullptr;
    // Compares the exact dynamic type, so a derived component does not answer to its base type's
    // name. With several of one type, the first gets the override.
    for (auto& c : target->Components())
      if (std::type_index(typeid(*c)) == type->Type()) {
        component = c.get();
        break;
      }
    if (!component) Fail(path, where + ": '" + target->Name() + "' has no " + type_name + " component");
    if (!entry.contains("field") || !entry["field"].is_string()) Fail(path, where + ": needs a string \"field\"");
    if (!entry.contains("value")) Fail(path, where + ": needs a \"value\"");
    const std::string field_name = entry["field"].get<std::string>();
    const FieldInfo* field = nullptr;
    // "enabled" belongs to the component itself and is not looked up among its type's fields. The
    // null field is the mark that AssignScope tests for.
    if (field_name != "enabled") {
      field = type->FindField(field_name);
      if (!field) Fail(path, where + ": " + type_name + ": unknown field '" + field_name + "'");
    }
    const std::string what = path + ": " + where + " " + type_name + "." + field_name;
    // Queued in the referencing file's scope, so paths in the value resolve there. The prefab's
    // own fields were written when its scope closed, so this value replaces them; of two overrides
    // for one field, the later wins.
    scopes_.back().overrides.push_back(PendingOverride{component, type, field, entry["value"], what});
  }

  // path: where the referencing file wrote the object, kept in the scope's paths.
  void BuildComponent(JsonView c, SceneObject& object, const std::string& path) {
    const JsonView type_value = c["type"];
    if (!type_value.is_string()) Fail(path, "a component needs a string \"type\"");
    const std::string_view type_name = type_value.get<std::string_view>();
    const ComponentType* type = engine_.Registry().Find(type_name);
    if (!type) Fail(path, "unknown component type '" + std::string(type_name) + "'");
    JsonView enabled;
    // Field names are checked before the component is created, so a misspelt one fails here, with
    // the object's path. Their values are only read in AssignFields.
    for (auto& [key, value] : c.items()) {
      if (key == "type") continue;
      if (key == "enabled") {
        if (!value.is_boolean()) Fail(path, type->Name() + ".enabled: expected a boolean, got " + JsonTypeName(value));
        enabled = value;
        continue;
      }
      if (!type->FindField(key)) Fail(path, type->Name() + ": unknown field '" + std::string(key) + "'");
    }
    Component& component = object.Attach(type->Create());
    if (enabled.exists()) component.enabled_ = enabled.get<bool>();
    // Keeps the address of path, so callers have to pass a string stored in the current scope's
    // paths, not a temporary.
    scopes_.back().fields.push_back(PendingFields{&component, type, c, &path});
  }

  // Plain fields go first, so an override also wins over a component that an earlier override in
  // the same file added. Override errors pass an empty object path because their text already
  // begins with the reference's path.
  void AssignScope(const Scope& scope) const {
    for (const PendingFields& p : scope.fields) AssignFields(p);
    for (const PendingOverride& p : scope.overrides) {
      if (!p.field) {
        if (!p.value.is_boolean()) Fail("", p.where + ": expected a boolean, got " + JsonTypeName(p.value));
        p.component->enabled_ = p.value.get<bool>();
        continue;
      }
      try {
        p.field->read(*p.component, p.value, *this);
      } catch (const FieldError& e) {
        Fail("", p.where + ": " + e.what());
      }
    }
  }

  void AssignFields(const PendingFields& p) const {
    for (auto& [key, value] : p.fields.items()) {
      if (key == "type" || key == "enabled") continue;
      // Not tested for null, because BuildComponent has already refused keys that the type does
      // not know.
      const FieldInfo* field = p.type->FindField(key);
      try {
        field->read(*p.component, value, *this);
      } catch (const FieldError& e) {
        Fail(*p.object_path, p.type->Name() + "." + std::string(key) + ": " + e.what());
      }
    }
  }

  Engine& engine_;
  std::string source_;  // the file being read: the scene, or the prefab being expanded
  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::deque<Scope> scopes_;  // a deque: paths in outer scopes stay put while inner ones come and go
  // One entry for each open prefab, outermost first, pushed and popped by Expand together with
  // expanding_.
  std::vector<Frame> frames_;
  std::vector<std::string> expanding_;  // prefab names, outermost first
  std::size_t depth_ = 0;               // objects above the one being built, prefab instances included
  std::map<std::string, std::shared_ptr<const PrefabLibrary::Prefab>> loaded_;
};

}  // namespace detail

std::vector<std::unique_ptr<SceneObject>> ReadSceneJson(Engine& engine, const std::string& text,
                                                        const std::string& source) {
  // The reader works on views into this document, so it has to live until Read returns.
  JsonDocument doc;
  if (auto why = ParseContentJson(text, doc)) throw SceneError(source + ": " + *why);
  return detail::SceneReader(engine, source).Read(doc.Root());
}

std::vector<std::unique_ptr<SceneObject>> ReadSceneFile(Engine& engine, const std::filesystem::path& file) {
  // Holding the shared pointer here keeps the document alive while the reader's views point into
  // it.
  std::shared_ptr<const JsonDocument> doc;
  try {
    doc = engine.ContentFiles().Read(file);
  } catch (const std::runtime_error& e) {
    throw SceneError(e.what());
  }
  return detail::SceneReader(engine, file.string()).Read(doc->Root());
}

Json DumpObject(const Engine& engine, const SceneObject& object) {
  auto& registry = const_cast<Engine&>(engine).Registry();
  Json out{{"name", object.Name()}, {"tag", object.Tag()}, {"active", object.ActiveSelf()}};
  const Vec3 p = object.LocalPosition();
  out["position"] = Json::array({p.x, p.y, p.z});
  // An identity rotation and a unit scale are left out, while the position is always written. The
  // rotation is turned back into Euler degrees, the form that SetProperty reads.
  if (object.LocalRotation() != Quat(1.0f, 0.0f, 0.0f, 0.0f)) {
    const Vec3 r = ToEulerDegrees(object.LocalRotation());
    out["rotation"] = Json::array({r.x, r.y, r.z});
  }
  const Vec3 s = object.LocalScale();
  if (s != Vec3(1.0f)) out["scale"] = Json::array({s.x, s.y, s.z});
  Json components = Json::array();
  for (auto& c : object.Components()) {
    const Component& component = *c;
    const ComponentType* type = registry.TypeOf(component);
    // A component of an unregistered type is listed under its C++ type name and without fields, as
    // there is no field table to write from.
    Json item{{"type", type ? type->Name() : std::string(typeid(component).name())}};
    if (!c->Enabled()) item["enabled"] = false;
    if (type)
      for (auto& f : type->Fields()) item[f.name] = f.write(*c);
    components.push_back(item);
  }
  // Empty lists are dropped, so an object with no components or children has neither key.
  if (!components.empty()) out["components"] = components;
  Json children = Json::array();
  for (std::size_t i = 0; i < object.ChildCount(); ++i) children.push_back(DumpObject(engine, object.Child(i)));
  if (!children.empty()) out["children"] = children;
  return out;
}

Json DumpObjects(const Engine& engine) {
  Json objects = Json::array();
  for (SceneObject* root : engine.Roots()) objects.push_back(DumpObject(engine, *root));
  return Json{{"scene", engine.ActiveSceneName()}, {"objects", objects}};
}

}  // namespace platform
