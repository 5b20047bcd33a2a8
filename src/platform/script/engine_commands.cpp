// Commands that look into or act on the engine itself: any registered field, the log, the
// saved game on disk, bound action methods, the time scale.
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"
#include "platform/engine/preference_store.h"
#include "platform/script/builtin_commands.h"

namespace platform {
namespace {

using Result = ScriptRunner::Result;

// Absorbs float rounding: the float 0.1 widened to a double is about 0.1000000015, which still
// matches 0.1.
constexpr double kDefaultTolerance = 1e-4;
constexpr float kFastestTimeScale = 100.0f;

// "Component.member" split at its first dot.
bool SplitMember(const std::string& text, std::string& component, std::string& member) {
  const auto dot = text.find('.');
  // Both halves must have text: ".x", "x." and "x" are refused, while "A.b.c" gives "A" and "b.c".
  if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) return false;
  component = text.substr(0, dot);
  member = text.substr(dot + 1);
  return true;
}

// Returns the first component whose exact class is the named type and which is not about to be
// destroyed; a derived class does not match. An unknown type also gives nullptr, so callers look
// the type up first to report it apart.
Component* FindComponent(Engine& engine, SceneObject& object, const std::string& type_name) {
  const ComponentType* type = engine.Registry().Find(type_name);
  if (!type) return nullptr;
  for (auto& c : object.Components()) {
    const Component& component = *c;
    if (std::type_index(typeid(component)) == type->Type() && !c->IsDestroyPending()) return c.get();
  }
  return nullptr;
}

// Numbers match within the tolerance, lists item by item, anything else exactly.
bool Matches(const Json& actual, const Json& want, double tolerance) {
  // Integers and floats compare alike here, so 3 matches 3.0. The tolerance is absolute, with its
  // limit included.
  if (actual.is_number() && want.is_number())
    return std::fabs(actual.get<double>() - want.get<double>()) <= tolerance;
  if (actual.is_array() && want.is_array()) {
    if (actual.size() != want.size()) return false;
    for (std::size_t i = 0; i < actual.size(); ++i)
      if (!Matches(actual[i], want[i], tolerance)) return false;
    return true;
  }
  // A number against a string ends up here and is unequal: 5 does not match "5".
  return actual == want;
}

// A script value as JSON: numbers, booleans, lists and quoted JSON strings read as JSON; other
// text is a string ("/Canvas/Panel", "ShowRelevant").
Json ScriptValue(const std::string& text) {
  // The false turns off exceptions, so text that is no JSON comes back as a discarded value. The
  // text null or true becomes that JSON value and not a string.
  Json value = Json::parse(text, nullptr, false);
  // JSON objects are taken as plain text too, so they are compared as strings.
  if (value.is_discarded() || value.is_object()) return Json(text);
  if (value.is_number_float() && !std::isfinite(value.get<double>())) return Json(text);
  return value;
}

// A Result is an error text, or nullopt for success. The checks go from the spelling to the
// object, type, field and component, so the message names the first thing that is wrong.
Result ExpectField(ScriptContext& c) {
  const auto& args = c.Line().args;
  std::string type_name, field_name;
  if (!SplitMember(args[1], type_name, field_name)) return "not Component.field: " + args[1];
  double tolerance = kDefaultTolerance;
  if (args.size() > 3) {
    auto t = ScriptRunner::ParseNumber(args[3]);
    if (!t || *t < 0) return "not a tolerance: " + args[3];
    tolerance = *t;
  }
  Engine& engine = c.GetEngine();
  SceneObject* object = engine.FindByPath(args[0]);
  if (!object) return "no object at " + args[0];
  const ComponentType* type = engine.Registry().Find(type_name);
  if (!type) return "unknown component type " + type_name;
  const FieldInfo* field = type->FindField(field_name);
  if (!field) return type_name + " has no field " + field_name;
  Component* component = FindComponent(engine, *object, type_name);
  if (!component) return args[0] + " has no " + type_name;
  // The field's own writer turns it into JSON, so Matches() needs to know nothing of its C++ type.
  const Json actual = field->write(*component);
  const Json want = ScriptValue(args[2]);
  if (!Matches(actual, want, tolerance)) return args[1] + " is " + actual.dump() + ", expected " + want.dump();
  return std::nullopt;
}

// Reads the file into a second store instead of asking the live one, so a value that has not
// reached the disk does not pass.
Result ExpectSavedKey(ScriptContext& c) {
  const PreferenceStore& live = c.GetEngine().Prefs();
  if (live.File().empty()) return "this run keeps no saved game";
  std::ifstream in(live.File(), std::ios::binary);
  if (!in) return "no saved game at " + live.File().string();
  std::stringstream text;
  text << in.rdbuf();
  // The second store gets a sink of its own, apart from the engine log that expect-no-log
  // searches.
  LogSink quiet;
  PreferenceStore on_disk(live.File(), quiet);
  if (auto why = on_disk.LoadText(text.str())) return "the saved game " + live.File().string() + " is damaged: " + *why;
  return CompareStoredKey(on_disk, c.Line().args[0], c.Line().args[1]);
}

// The argument of a bound method, read as the method's kind.
Result ReadArg(ArgKind kind, const std::vector<std::string>& args, ActionArg& out) {
  // args holds path and member first, so a size above 2 means an argument was given. out is left
  // as it was.
  if (kind == ArgKind::None) {
    if (args.size() > 2) return "the method takes no argument";
    return std::nullopt;
  }
  if (args.size() < 3) return "the method takes an argument";
  const std::string& text = args[2];
  switch (kind) {
    case ArgKind::Int: {
      auto n = ScriptRunner::ParseNumber(text);
      // Refuses 2.5, and checks the range before the cast, as converting a double that does not
      // fit an int is undefined.
      if (!n || *n != std::floor(*n) || *n < INT32_MIN || *n > INT32_MAX) return "not an int: " + text;
      out = static_cast<int>(*n);
      return std::nullopt;
    }
    case ArgKind::Float: {
      auto n = ScriptRunner::ParseNumber(text);
      // The limit lies just under the largest float, about 3.403e38, so the cast below stays in
      // range.
      if (!n || std::fabs(*n) > 3.4e38) return "not a float: " + text;
      out = static_cast<float>(*n);
      return std::nullopt;
    }
    case ArgKind::Bool:
      if (text != "true" && text != "false") return "not true or false: " + text;
      out = text == "true";
      return std::nullopt;
    case ArgKind::String:
      out = text;
      return std::nullopt;
    case ArgKind::None: break;
  }
  return std::nullopt;
}

Result Call(ScriptContext& c) {
  const auto& args = c.Line().args;
  std::string type_name, method_name;
  if (!SplitMember(args[1], type_name, method_name)) return "not Component.Method: " + args[1];
  Engine& engine = c.GetEngine();
  SceneObject* object = engine.FindByPath(args[0]);
  if (!object || object->IsDestroyPending()) return "no object at " + args[0];
  Ref<SceneObject> alive(object);
  if (type_name == "SceneObject") {  // the one built-in target of actions
    if (method_name != "SetActive") return "SceneObject has no action method " + method_name;
    ActionArg arg;
    // Without an error arg now holds a bool, which the std::get below relies on.
    if (auto error = ReadArg(ArgKind::Bool, args, arg)) return error;
    object->SetActive(std::get<bool>(arg));
  } else {
    const ComponentType* type = engine.Registry().Find(type_name);
    if (!type) return "unknown component type " + type_name;
    const MethodInfo* method = type->FindMethod(method_name);
    if (!method) return type_name + " has no action method " + method_name;
    Component* component = FindComponent(engine, *object, type_name);
    if (!component) return args[0] + " has no " + type_name;
    ActionArg arg;
    if (auto error = ReadArg(method->arg, args, arg)) return error;
    method->call(*component, arg);
  }
  // Reached only after the call went through; the error returns above skip the frame.
  c.Frame();
  return std::nullopt;
}

}  // namespace

ScriptRunner::Result CompareStoredKey(const PreferenceStore& store, const std::string& key, const std::string& want) {
  // Asked first, so that a missing key gets its own message and is not looked up below.
  if (!store.HasKey(key)) return "no stored key " + key;
  const Json stored = store.ToJson()[key];
  if (stored.is_number_integer()) {
    long long number = 0;
    auto [end, ec] = std::from_chars(want.data(), want.data() + want.size(), number);
    // The whole text must be a number: "12x" stops early and fails, as does an empty text, while
    // "007" equals a stored 7.
    if (ec != std::errc() || end != want.data() + want.size() || number != stored.get<long long>())
      return key + " is " + stored.dump() + ", expected " + want;
  } else if (stored.get<std::string>() != want) {
    return key + " is " + stored.dump() + ", expected \"" + want + "\"";
  }
  return std::nullopt;
}

void AddEngineCommands(ScriptRunner& runner) {
  // The two numbers are the least and most arguments. ExpectField() reads args[0] to args[2]
  // without checking and relies on that least count of 3.
  runner.AddCommand("expect-field", 3, 4, ExpectField, "expect-field PATH Component.field VALUE [TOLERANCE]");
  runner.AddCommand("expect-no-log", 1, 1, [](ScriptContext& c) -> Result {
    if (c.GetEngine().Log().Contains(c.Line().args[0])) return "the log holds \"" + c.Line().args[0] + "\"";
    return std::nullopt;
  }, "expect-no-log \"LINE\"");
  runner.AddCommand("expect-saved-key", 2, 2, ExpectSavedKey, "expect-saved-key KEY VALUE");
  runner.AddCommand("call", 2, 3, Call, "call PATH Component.Method [ARG]");
  runner.AddCommand("set-time-scale", 1, 1, [](ScriptContext& c) -> Result {
    auto scale = ScriptRunner::ParseNumber(c.Line().args[0]);
    // Both ends are allowed: 0 and 100 pass, 100.5 does not.
    if (!scale || *scale < 0 || *scale > kFastestTimeScale) return "not a time scale from 0 to 100: " + c.Line().args[0];
    c.GetEngine().Time().SetTimeScale(static_cast<float>(*scale));
    return std::nullopt;
  }, "set-time-scale S");
}

}  // namespace platform
