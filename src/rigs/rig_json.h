#pragma once
// The few scene-file helpers the rig builder writes its objects with (the C++ side of what
// tools/scenes/scene_kit.py is for the generated scenes).
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/math.h"

namespace rigs::scene_json {

using nlohmann::json;
using platform::Vec3;

inline json V(Vec3 v) { return json::array({v.x, v.y, v.z}); }
inline json Rgba(float r, float g, float b, float a = 1.0f) { return json::array({r, g, b, a}); }

// An object entry; empty lists are left out.
inline json Obj(const std::string& name, Vec3 position, json components = json::array(), json children = json::array()) {
  json o{{"name", name}, {"position", V(position)}};
  if (!components.empty()) o["components"] = std::move(components);
  if (!children.empty()) o["children"] = std::move(children);
  return o;
}

// A number of a catalogue model; throws naming the model and the key.
inline float Num(const json& model, const char* key) {
  auto it = model.find(key);
  if (it == model.end() || !it->is_number())
    throw std::runtime_error(model.value("name", std::string("a rig model")) + ": \"" + key + "\" must be a number");
  return it->get<float>();
}

}  // namespace rigs::scene_json
