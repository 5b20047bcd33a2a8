#pragma once
// ActionList: what a button click or a slider change calls. Scene files bind persistent
// actions (target object, component type, method, optional argument); code adds listeners.
//
//   "onClick": [{"target": "/Menu", "component": "MainMenu", "method": "OnBackClick", "arg": 2}]
//
// A slider's actions may take its new value: {"...", "method": "SetVolume", "dynamic": true}.
// The built-in component "SceneObject" has the method "SetActive" with a boolean argument.
// Instead of a path, "targetName" names the target, found among the active objects when the
// action runs: a prefab's action can so reach an object of the scene it is placed in
// ({"targetName": "LevelManager", ...}), which its own paths cannot.
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/field_codec.h"
#include "platform/engine/ref.h"

namespace platform {

class SceneObject;
class Engine;

using ActionArg = std::variant<std::monostate, int, float, bool, std::string>;

struct PersistentAction {
  Ref<SceneObject> target;
  std::string target_name;  // when set, the target is the first active object of this name
  std::string component;
  std::string method;
  ActionArg arg;
  bool dynamic = false;  // pass the caller's value (a slider's) instead of arg
};

class ActionList {
 public:
  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void AddListener(std::function<void(float)> listener) { value_listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() {
    listeners_.clear();
    value_listeners_.clear();
  }

  // Runs persistent actions in order, then listeners. A target that has gone is skipped.
  void Invoke(Engine& engine) const { Invoke(engine, 0.0f); }
  void Invoke(Engine& engine, float value) const;

  std::vector<PersistentAction>& Persistent() { return persistent_; }
  const std::vector<PersistentAction>& Persistent() const { return persistent_; }
  std::size_t ListenerCount() const { return listeners_.size() + value_listeners_.size(); }

 private:
  std::vector<PersistentAction> persistent_;
  std::vector<std::function<void()>> listeners_;
  std::vector<std::function<void(float)>> value_listeners_;
};

template <>
struct FieldCodec<ActionList> {
  static void Read(JsonView j, const FieldContext& context, ActionList& out);
  static Json Write(const ActionList& v);
};

}  // namespace platform
