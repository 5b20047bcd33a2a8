#include "platform/engine/scene_loader.h"

#include <fstream>
#include <sstream>

#include "platform/engine/engine.h"

namespace platform {
namespace detail {

struct PendingFields {
  Component* component;
  const ComponentType* type;
  const Json* fields;  // the component's JSON object
  std::string object_path;
};

class SceneReader final : public FieldContext {
 public:
  SceneReader(Engine& engine, std::string source) : engine_(engine), source_(std::move(source)) {}

  std::vector<std::unique_ptr<SceneObject>> Read(const Json& doc) {
    if (!doc.is_object()) Fail("", "the file must hold an object with an \"objects\" list");
    for (auto& [key, _] : doc.items())
      if (key != "objects") Fail("", "unknown top-level key '" + key + "'");
    if (!doc.contains("objects") || !doc["objects"].is_array()) Fail("", "\"objects\" must be a list");
    for (const Json& o : doc["objects"]) roots_.push_back(BuildObject(o, nullptr, ""));
    for (const PendingFields& p : pending_) AssignFields(p);
    return std::move(roots_);
  }

  SceneObject* ResolvePath(std::string_view path) const override {
    if (path.empty() || path.front() != '/') return nullptr;
    std::string_view rest = path.substr(1);
    const auto slash = rest.find('/');
    const std::string_view root_name = rest.substr(0, slash);
    for (auto& r : roots_) {
      if (r->Name() != root_name) continue;
      if (slash == std::string_view::npos) return r.get();
      if (auto* hit = r->FindChild(rest.substr(slash + 1))) return hit;
    }
    return nullptr;
  }

  const ComponentRegistry& Registry() const override { return engine_.Registry(); }

 private:
  [[noreturn]] void Fail(const std::string& object_path, const std::string& message) const {
    std::string text = source_ + ": ";
    if (!object_path.empty()) text += object_path + ": ";
    throw SceneError(text + message);
  }

  Vec3 ReadVec3(const Json& j, const std::string& path, const char* key) const {
    Vec3 v;
    try {
      ReadFloats<3>(j, &v.x);
    } catch (const FieldError& e) {
      Fail(path, std::string(key) + ": " + e.what());
    }
    return v;
  }

  std::unique_ptr<SceneObject> BuildObject(const Json& o, SceneObject* parent, const std::string& parent_path) {
    if (!o.is_object()) Fail(parent_path, "an object must be a JSON object, got " + JsonTypeName(o));
    if (!o.contains("name") || !o["name"].is_string() || o["name"].get<std::string>().empty())
      Fail(parent_path, "an object needs a non-empty string \"name\"");
    const std::string name = o["name"].get<std::string>();
    if (name.find('/') != std::string::npos) Fail(parent_path, "object name '" + name + "' contains '/'");
    const std::string path = parent_path + "/" + name;

    auto object = engine_.NewDetachedObject(name);
    object->parent_ = parent;
    for (auto& [key, value] : o.items()) {
      if (key == "name") continue;
      if (key == "tag") {
        if (!value.is_string()) Fail(path, "tag: expected a string, got " + JsonTypeName(value));
        object->SetTag(value.get<std::string>());
      } else if (key == "active") {
        if (!value.is_boolean()) Fail(path, "active: expected a boolean, got " + JsonTypeName(value));
        object->active_self_ = value.get<bool>();
      } else if (key == "position") {
        object->SetLocalPosition(ReadVec3(value, path, "position"));
      } else if (key == "rotation") {
        object->SetLocalRotation(EulerDegrees(ReadVec3(value, path, "rotation")));
      } else if (key == "scale") {
        object->SetLocalScale(ReadVec3(value, path, "scale"));
      } else if (key == "components") {
        if (!value.is_array()) Fail(path, "components: expected a list, got " + JsonTypeName(value));
        for (const Json& c : value) BuildComponent(c, *object, path);
      } else if (key == "children") {
        if (!value.is_array()) Fail(path, "children: expected a list, got " + JsonTypeName(value));
      } else {
        Fail(path, "unknown key '" + key + "'");
      }
    }
    if (o.contains("children"))
      for (const Json& child : o["children"]) object->children_.push_back(BuildObject(child, object.get(), path));
    return object;
  }

  void BuildComponent(const Json& c, SceneObject& object, const std::string& path) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
      Fail(path, "a component needs a string \"type\"");
    const std::string type_name = c["type"].get<std::string>();
    const ComponentType* type = engine_.Registry().Find(type_name);
    if (!type) Fail(path, "unknown component type '" + type_name + "'");
    for (auto& [key, value] : c.items()) {
      if (key == "type") continue;
      if (key == "enabled") {
        if (!value.is_boolean()) Fail(path, type_name + ".enabled: expected a boolean, got " + JsonTypeName(value));
        continue;
      }
      if (!type->FindField(key)) Fail(path, type_name + ": unknown field '" + key + "'");
    }
    Component& component = object.Attach(type->Create());
    if (c.contains("enabled")) component.enabled_ = c["enabled"].get<bool>();
    pending_.push_back(PendingFields{&component, type, &c, path});
  }

  void AssignFields(const PendingFields& p) const {
    for (auto& [key, value] : p.fields->items()) {
      if (key == "type" || key == "enabled") continue;
      const FieldInfo* field = p.type->FindField(key);
      try {
        field->read(*p.component, value, *this);
      } catch (const FieldError& e) {
        Fail(p.object_path, p.type->Name() + "." + key + ": " + e.what());
      }
    }
  }

  Engine& engine_;
  std::string source_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::vector<PendingFields> pending_;
};

}  // namespace detail

std::vector<std::unique_ptr<SceneObject>> ReadSceneJson(Engine& engine, const std::string& text,
                                                        const std::string& source) {
  Json doc;
  try {
    doc = Json::parse(text);
  } catch (const Json::exception& e) {  // parse errors, and numbers too large to hold
    throw SceneError(source + ": malformed JSON: " + e.what());
  }
  return detail::SceneReader(engine, source).Read(doc);
}

std::vector<std::unique_ptr<SceneObject>> ReadSceneFile(Engine& engine, const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw SceneError(file.string() + ": cannot open the scene file");
  std::stringstream ss;
  ss << in.rdbuf();
  return ReadSceneJson(engine, ss.str(), file.string());
}

Json DumpObject(const Engine& engine, const SceneObject& object) {
  auto& registry = const_cast<Engine&>(engine).Registry();
  Json out{{"name", object.Name()}, {"tag", object.Tag()}, {"active", object.ActiveSelf()}};
  const Vec3 p = object.LocalPosition();
  out["position"] = Json::array({p.x, p.y, p.z});
  Json components = Json::array();
  for (auto& c : object.Components()) {
    const Component& component = *c;
    const ComponentType* type = registry.TypeOf(component);
    Json item{{"type", type ? type->Name() : std::string(typeid(component).name())}};
    if (!c->Enabled()) item["enabled"] = false;
    if (type)
      for (auto& f : type->Fields()) item[f.name] = f.write(*c);
    components.push_back(item);
  }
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
