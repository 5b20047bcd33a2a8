#pragma once
// Reads scene files (content/scenes/<Name>.json) and prefab files into detached objects.
//
// A file is {"objects": [object, ...]}; an object is
//   {"name": "Canvas", "tag": "Untagged", "active": true,
//    "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//    "components": [{"type": "UiButton", "enabled": true, "<field>": value, ...}],
//    "children": [object, ...]}
// Object references are absolute paths within the file ("/Canvas/PlayPanel").
//
// An entry with "prefab": NAME instances a prefab (see PrefabLibrary) instead:
//   {"name": "Crate2", "prefab": "props/Crate", "tag": "Pickup", "active": false, "position": [...],
//    "overrides": [{"path": "Lid/Light", "component": "PointLight", "field": "range", "value": 4},
//                  {"path": "Lid/Label", "active": false}],
//    "components": [...], "children": [...]}
// name, tag, active and the transform replace the prefab root's; an override addresses a
// descendant by child path ("" = the root) and sets a component field ("enabled" too), or object
// properties and adds "components"/"children" to it; the reference's components and children
// are added to the instanced root. Every path resolves
// in the file that wrote it: a prefab's own paths ("/Crate/Lid") lead into its instance, the
// reference's values into the referencing file. Prefabs nest; a cycle is an error.
//
// Any fault is a SceneError naming the file (and each prefab and reference on the way), the
// object path and the field; nothing is returned half-built.
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

class Engine;
class SceneObject;

struct SceneError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The roots of a file, built but not yet in the world: no hook has run.
std::vector<std::unique_ptr<SceneObject>> ReadSceneFile(Engine& engine, const std::filesystem::path& file);
// The same from JSON text; source names it in errors.
std::vector<std::unique_ptr<SceneObject>> ReadSceneJson(Engine& engine, const std::string& text,
                                                        const std::string& source);

// The loaded objects as JSON in the scene-file format (components with their fields).
nlohmann::json DumpObjects(const Engine& engine);
nlohmann::json DumpObject(const Engine& engine, const SceneObject& object);

}  // namespace platform
