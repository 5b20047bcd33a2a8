/*
 * Runs the actions bound to a control and converts them between JSON and memory. Read checks the
 * entries against the component registry and throws on a bad one; Invoke later looks up type and
 * method by name again and calls the method on the target. Invoke skips what it cannot resolve
 * instead of throwing, because a target may be gone or absent by the time the control is used.
 */
#include "platform/engine/actions.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"

namespace platform {
namespace {

constexpr std::string_view kObjectTarget = "SceneObject";

// The case numbers are positions in the ActionArg variant, so reordering its alternatives means
// changing this switch. An int is index 1; index 0, the empty state, falls to default and means no
// argument.
ArgKind KindOf(const ActionArg& arg) {
  switch (arg.index()) {
    case 1: return ArgKind::Int;
    case 2: return ArgKind::Float;
    case 3: return ArgKind::Bool;
    case 4: return ArgKind::String;
    default: return ArgKind::None;
  }
}

}  // namespace

// A plain listener does not see value; dynamic actions and float listeners receive it. Names are
// resolved at call time, not kept from loading.
void ActionList::Invoke(Engine& engine, float value) const {
  // Copies: an action may change this list (a handler that rebinds its own button).
  const auto persistent = persistent_;
  for (const auto& action : persistent) {
    // A name wins over the reference and is searched for on each call, so a target created after
    // loading can still be found.
    SceneObject* target = action.target_name.empty() ? action.target.Get() : engine.Find(action.target_name);
    if (!target || target->IsDestroyPending()) continue;
    if (action.component == kObjectTarget) {
      if (action.method == "SetActive")
        if (auto* on = std::get_if<bool>(&action.arg)) target->SetActive(*on);
      continue;
    }
    const ComponentType* type = engine.Registry().Find(action.component);
    if (!type) continue;
    const MethodInfo* method = type->FindMethod(action.method);
    if (!method) continue;
    for (auto& c : target->Components()) {
      const Component& component = *c;
      // The type must match exactly: a component of a derived class does not count. Leaving the
      // loop right after the call also avoids stepping on through a component list that the called
      // method may have changed.
      if (std::type_index(typeid(component)) != type->Type() || c->IsDestroyPending()) continue;
      method->call(*c, action.dynamic ? ActionArg(value) : action.arg);
      break;
    }
  }
  // Copied only now, so a listener added by a persistent action above still runs in this call,
  // while one added by a plain listener waits for the next.
  const auto listeners = listeners_;
  for (auto& l : listeners) l();
  const auto value_listeners = value_listeners_;
  for (auto& l : value_listeners) l(value);
}

// Builds the new actions in a local list, so a throw at entry 3 leaves out as it was. Messages
// carry the zero-based index, as in "action 3: no target".
void FieldCodec<ActionList>::Read(JsonView j, const FieldContext& context, ActionList& out) {
  if (!j.is_array()) ThrowExpected("a list of actions", j);
  std::vector<PersistentAction> actions;
  for (std::size_t i = 0; i < j.size(); ++i) {
    const JsonView a = j[i];
    const std::string where = "action " + std::to_string(i) + ": ";
    if (!a.is_object()) throw FieldError(where + "expected an object, got " + JsonTypeName(a));
    for (auto& [key, _] : a.items())
      if (key != "target" && key != "targetName" && key != "component" && key != "method" && key != "arg" &&
          key != "dynamic")
        throw FieldError(where + "unknown key '" + std::string(key) + "'");
    PersistentAction action;
    if (a.contains("targetName")) {
      if (a.contains("target")) throw FieldError(where + "give target or targetName, not both");
      if (!a["targetName"].is_string() || a["targetName"].get<std::string>().empty())
        throw FieldError(where + "targetName must be a non-empty string");
      action.target_name = a["targetName"].get<std::string>();
    } else {
      try {
        action.target = ReadObjectPath(a["target"], context);
      } catch (const FieldError& e) {
        throw FieldError(where + "target: " + e.what());
      }
      if (!action.target) throw FieldError(where + "no target");
    }
    if (!a.contains("component") || !a["component"].is_string()) throw FieldError(where + "component must be a string");
    if (!a.contains("method") || !a["method"].is_string()) throw FieldError(where + "method must be a string");
    action.component = a["component"].get<std::string>();
    action.method = a["method"].get<std::string>();
    if (a.contains("dynamic") && !a["dynamic"].is_boolean()) throw FieldError(where + "dynamic must be a boolean");
    action.dynamic = a["dynamic"].get<bool>();
    if (a.contains("arg")) {
      const JsonView arg = a["arg"];
      if (arg.is_boolean()) action.arg = arg.get<bool>();
      else if (arg.is_number_integer()) {
        int value = 0;
        try {
          FieldCodec<int>::Read(arg, context, value);
        } catch (const FieldError& e) {
          throw FieldError(where + "arg: " + e.what());
        }
        action.arg = value;
      } else if (arg.is_number()) {
        try {
          action.arg = ReadFloat(arg);
        } catch (const FieldError& e) {
          throw FieldError(where + "arg: " + e.what());
        }
      }
      else if (arg.is_string()) action.arg = arg.get<std::string>();
      else throw FieldError(where + "arg must be a boolean, number or string");
    }

    // The kind the method declares. The argument is matched against it below, so that Invoke can
    // pass it on without converting.
    ArgKind wanted;
    if (action.component == kObjectTarget) {
      if (action.method != "SetActive") throw FieldError(where + "SceneObject has no action method " + action.method);
      wanted = ArgKind::Bool;
    } else {
      const ComponentType* type = context.Registry().Find(action.component);
      if (!type) throw FieldError(where + "unknown component type " + action.component);
      const MethodInfo* method = type->FindMethod(action.method);
      if (!method) throw FieldError(where + action.component + " has no action method " + action.method);
      // A target found by name is only there when the action runs; one given by path is checked now.
      if (action.target) {
        bool found = false;
        for (auto& c : action.target->Components())
          if (const Component& component = *c; std::type_index(typeid(component)) == type->Type()) found = true;
        if (!found)
          throw FieldError(where + "object " + action.target->Path() + " has no " + action.component + " component");
      }
      wanted = method->arg;
    }
    // A dynamic action needs a float method, and its stored arg is not compared, since Invoke
    // passes the caller's value instead. SetActive wants a bool, so it cannot be dynamic.
    if (action.dynamic) {
      if (wanted != ArgKind::Float) throw FieldError(where + action.method + " does not take a float value");
    } else {
      ArgKind given = KindOf(action.arg);
      // JSON 2 is read as an int, which a float method would refuse without this step; it becomes
      // 2.0f. The reverse is not done: 2.5 for an int method is an error.
      if (wanted == ArgKind::Float && given == ArgKind::Int) {
        action.arg = static_cast<float>(std::get<int>(action.arg));
        given = ArgKind::Float;
      }
      if (given != wanted) throw FieldError(where + action.method + " takes " + (wanted == ArgKind::None ? "no argument" : "another argument type"));
    }
    actions.push_back(std::move(action));
  }
  out.Persistent() = std::move(actions);
}

// An empty target_name selects the path form, so the output never has both target keys, which Read
// would reject. An argument is written only when there is one.
Json FieldCodec<ActionList>::Write(const ActionList& v) {
  Json out = Json::array();
  for (const auto& a : v.Persistent()) {
    Json item{{"component", a.component}, {"method", a.method}};
    if (a.target_name.empty())
      item["target"] = WriteObjectPath(a.target.Get());
    else
      item["targetName"] = a.target_name;
    std::visit(
        [&](const auto& arg) {
          if constexpr (!std::is_same_v<std::decay_t<decltype(arg)>, std::monostate>) item["arg"] = arg;
        },
        a.arg);
    if (a.dynamic) item["dynamic"] = true;
    out.push_back(item);
  }
  return out;
}

}  // namespace platform
