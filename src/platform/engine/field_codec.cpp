/*
 * Converts between scene JSON and ints, floats, object pointers and component pointers. Each
 * reader checks the JSON kind before converting and throws FieldError on a mismatch, mostly
 * through ThrowExpected, so a failed read leaves the caller's value as it was. Component
 * references build on object paths: the FieldContext resolves the path first, then the component
 * is looked up on the object found.
 */
#include "platform/engine/field_codec.h"

#include <limits>

#include "platform/engine/component_registry.h"
#include "platform/engine/scene_object.h"

namespace platform {

// The integer test must come before the number test, because integers count as numbers too and
// would otherwise be reported as "a number".
std::string JsonTypeName(JsonView value) {
  if (value.is_null()) return "null";
  if (value.is_boolean()) return "a boolean";
  if (value.is_number_integer()) return "an integer";
  if (value.is_number()) return "a number";
  if (value.is_string()) return "a string";
  if (value.is_array()) return "a list";
  return "an object";
}

void ThrowExpected(std::string_view expected, JsonView got) {
  std::string text = "expected ";
  text += expected;
  text += ", got " + JsonTypeName(got);
  // Only scalars are quoted, as in "expected a boolean, got an integer (3)"; a list or object
  // could flood the message.
  if (got.is_primitive() && !got.is_null()) text += " (" + got.dump() + ")";
  throw FieldError(text);
}

void FieldCodec<int>::Read(JsonView j, const FieldContext&, int& out) {
  if (!j.is_number_integer()) ThrowExpected("an integer", j);
  const auto v = j.get<long long>();
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    throw FieldError("integer out of range: " + j.dump());
  out = static_cast<int>(v);
}

float ReadFloat(JsonView j) {
  if (!j.is_number()) ThrowExpected("a number", j);
  const double v = j.get<double>();
  // Written as a negated in-range test so that NaN, which fails every comparison, is refused as
  // well as 1e39.
  if (!(v >= -std::numeric_limits<float>::max() && v <= std::numeric_limits<float>::max()))
    throw FieldError("number out of range: " + j.dump());
  return static_cast<float>(v);
}

SceneObject* ReadObjectPath(JsonView j, const FieldContext& context) {
  if (j.is_null()) return nullptr;
  if (!j.is_string()) ThrowExpected("an object path or null", j);
  const auto path = j.get<std::string_view>();
  SceneObject* object = context.ResolvePath(path);
  if (!object) throw FieldError("no object at path " + std::string(path));
  return object;
}

Json WriteObjectPath(const SceneObject* object) { return object ? Json(object->Path()) : Json(nullptr); }

// A null path gives a null component, but an object without the component is an error. The type
// serves only to name the component in that message; cast does the lookup.
Component* ReadComponentPath(JsonView j, const FieldContext& context, const std::type_info& type,
                             Component* (*cast)(SceneObject&)) {
  SceneObject* object = ReadObjectPath(j, context);
  if (!object) return nullptr;
  Component* component = cast(*object);
  if (!component) {
    const auto* info = context.Registry().Find(std::type_index(type));
    throw FieldError("object " + object->Path() + " has no " + (info ? info->Name() : std::string(type.name())) +
                     " component");
  }
  return component;
}

Json WriteComponentPath(const Component* component) {
  return component ? Json(component->Object().Path()) : Json(nullptr);
}

}  // namespace platform
