#pragma once
// How one field type reads from and writes to scene JSON: it reads a parsed content file
// (JsonView) and writes the JSON type used for dumps and saved files (Json). Reading throws
// FieldError with a plain message; the scene loader adds the file, object path and field name.
#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/json_view.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"

namespace platform {

using Json = nlohmann::json;  // written values

class ComponentRegistry;

struct FieldError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Resolves object paths while a scene is read.
class FieldContext {
 public:
  virtual ~FieldContext() = default;
  // nullptr when no object has that path.
  virtual SceneObject* ResolvePath(std::string_view path) const = 0;
  virtual const ComponentRegistry& Registry() const = 0;
};

// Enums name their values for scene files by specialising EnumNames:
//   template <> struct platform::EnumNames<SlideType> {
//     static constexpr std::array<std::string_view, 2> names{"LEFT", "RIGHT"};
//   };
template <class E>
struct EnumNames;

template <class T>
struct FieldCodec;

std::string JsonTypeName(JsonView value);
[[noreturn]] void ThrowExpected(std::string_view expected, JsonView got);
// A number that fits a float.
float ReadFloat(JsonView j);

template <>
struct FieldCodec<bool> {
  static void Read(JsonView j, const FieldContext&, bool& out) {
    if (!j.is_boolean()) ThrowExpected("a boolean", j);
    out = j.get<bool>();
  }
  static Json Write(bool v) { return v; }
};

template <>
struct FieldCodec<int> {
  static void Read(JsonView j, const FieldContext&, int& out);
  static Json Write(int v) { return v; }
};

template <>
struct FieldCodec<float> {
  static void Read(JsonView j, const FieldContext&, float& out) { out = ReadFloat(j); }
  static Json Write(float v) { return v; }
};

template <>
struct FieldCodec<double> {
  static void Read(JsonView j, const FieldContext&, double& out) {
    if (!j.is_number()) ThrowExpected("a number", j);
    out = j.get<double>();
  }
  static Json Write(double v) { return v; }
};

template <>
struct FieldCodec<std::string> {
  static void Read(JsonView j, const FieldContext&, std::string& out) {
    if (!j.is_string()) ThrowExpected("a string", j);
    out = j.get<std::string>();
  }
  static Json Write(const std::string& v) { return v; }
};

template <int N>
void ReadFloats(JsonView j, float* out) {
  if (!j.is_array() || j.size() != N) ThrowExpected("a list of " + std::to_string(N) + " numbers", j);
  for (int i = 0; i < N; ++i) out[i] = ReadFloat(j[i]);
}

template <>
struct FieldCodec<Vec2> {
  static void Read(JsonView j, const FieldContext&, Vec2& out) { ReadFloats<2>(j, &out.x); }
  static Json Write(const Vec2& v) { return Json::array({v.x, v.y}); }
};
template <>
struct FieldCodec<Vec3> {
  static void Read(JsonView j, const FieldContext&, Vec3& out) { ReadFloats<3>(j, &out.x); }
  static Json Write(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct FieldCodec<Vec4> {
  static void Read(JsonView j, const FieldContext&, Vec4& out) { ReadFloats<4>(j, &out.x); }
  static Json Write(const Vec4& v) { return Json::array({v.x, v.y, v.z, v.w}); }
};

// An object reference: an absolute path, or null for none.
SceneObject* ReadObjectPath(JsonView j, const FieldContext& context);
Json WriteObjectPath(const SceneObject* object);
// The component of type T on the object at the path.
Component* ReadComponentPath(JsonView j, const FieldContext& context, const std::type_info& type,
                             Component* (*cast)(SceneObject&));

template <>
struct FieldCodec<Ref<SceneObject>> {
  static void Read(JsonView j, const FieldContext& c, Ref<SceneObject>& out) { out = ReadObjectPath(j, c); }
  static Json Write(const Ref<SceneObject>& v) { return WriteObjectPath(v.Get()); }
};

Json WriteComponentPath(const Component* component);

template <class T>
  requires std::is_base_of_v<Component, T>
struct FieldCodec<Ref<T>> {
  static void Read(JsonView j, const FieldContext& c, Ref<T>& out) {
    auto cast = [](SceneObject& o) -> Component* { return o.template GetComponent<T>(); };
    out = static_cast<T*>(ReadComponentPath(j, c, typeid(T), cast));
  }
  static Json Write(const Ref<T>& v) { return WriteComponentPath(v.Get()); }
};

template <class E>
  requires std::is_enum_v<E>
struct FieldCodec<E> {
  static void Read(JsonView j, const FieldContext&, E& out) {
    const auto& names = EnumNames<E>::names;
    if (j.is_string()) {
      for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == j.get<std::string>()) {
          out = static_cast<E>(i);
          return;
        }
    }
    std::string list;
    for (auto n : names) list += (list.empty() ? "" : ", ") + std::string(n);
    ThrowExpected("one of " + list, j);
  }
  static Json Write(E v) {
    auto i = static_cast<std::size_t>(v);
    const auto& names = EnumNames<E>::names;
    return i < names.size() ? Json(std::string(names[i])) : Json(static_cast<int>(i));
  }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void Read(JsonView j, const FieldContext& c, std::vector<T>& out) {
    if (!j.is_array()) ThrowExpected("a list", j);
    std::vector<T> values(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      try {
        FieldCodec<T>::Read(j[i], c, values[i]);
      } catch (const FieldError& e) {
        throw FieldError("item " + std::to_string(i) + ": " + e.what());
      }
    }
    out = std::move(values);
  }
  static Json Write(const std::vector<T>& v) {
    Json out = Json::array();
    for (const auto& item : v) out.push_back(FieldCodec<T>::Write(item));
    return out;
  }
};

// A list of fixed length: a scene that gives another length is faulty.
template <class T, std::size_t N>
struct FieldCodec<std::array<T, N>> {
  static void Read(JsonView j, const FieldContext& c, std::array<T, N>& out) {
    if (!j.is_array() || j.size() != N) ThrowExpected("a list of " + std::to_string(N) + " items", j);
    for (std::size_t i = 0; i < N; ++i) {
      try {
        FieldCodec<T>::Read(j[i], c, out[i]);
      } catch (const FieldError& e) {
        throw FieldError("item " + std::to_string(i) + ": " + e.what());
      }
    }
  }
  static Json Write(const std::array<T, N>& v) {
    Json out = Json::array();
    for (const auto& item : v) out.push_back(FieldCodec<T>::Write(item));
    return out;
  }
};

}  // namespace platform
