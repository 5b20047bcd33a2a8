/*
 * Turns member pointers given at registration into type-erased functions keyed by name, so that
 * scene reading and actions can work on a plain Component. Register makes a ComponentType with a
 * factory for the class, and chained Field and Method calls fill it. The stored functions cast the
 * component back to the class the member pointer names. That cast is not checked, so callers must
 * pass a component of the matching type.
 */
#pragma once
// The component registry: every component type that scene files may name, with its fields and
// the methods that actions may call. Each type registers once at start-up:
//
//   registry.Register<MainMenu>("MainMenu")
//       .Field("CoinsText", &MainMenu::CoinsText)
//       .Method("OnBackClick", &MainMenu::OnBackClick);
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/actions.h"
#include "platform/engine/component.h"
#include "platform/engine/field_codec.h"

namespace platform {

struct FieldInfo {
  std::string name;
  std::function<void(Component&, JsonView, const FieldContext&)> read;
  std::function<Json(const Component&)> write;
};

enum class ArgKind { None, Int, Float, Bool, String };

struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const ActionArg&)> call;
};

// Stripping const and references lets a method take const std::string& as well as std::string. The
// static_assert condition depends on A so that it fires only when this branch is chosen, for
// example for double.
template <class A>
constexpr ArgKind ArgKindOf() {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, int>) return ArgKind::Int;
  else if constexpr (std::is_same_v<D, float>) return ArgKind::Float;
  else if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
  else if constexpr (std::is_same_v<D, std::string>) return ArgKind::String;
  else static_assert(sizeof(A) == 0, "action methods take no argument or one int, float, bool or string");
}

class ComponentType {
 public:
  ComponentType(std::string name, std::type_index type, std::function<std::unique_ptr<Component>()> factory)
      : name_(std::move(name)), type_(type), factory_(std::move(factory)) {}

  // C comes from the member pointer, so for an inherited field it is the base class, and the cast
  // still holds.
  template <class C, class V>
  ComponentType& Field(std::string name, V C::*member) {
    fields_.push_back(FieldInfo{
        std::move(name),
        [member](Component& c, JsonView j, const FieldContext& ctx) {
          FieldCodec<V>::Read(j, ctx, static_cast<C&>(c).*member);
        },
        [member](const Component& c) { return FieldCodec<V>::Write(static_cast<const C&>(c).*member); }});
    return *this;
  }

  template <class C>
  ComponentType& Method(std::string name, void (C::*fn)()) {
    methods_.push_back(MethodInfo{std::move(name), ArgKind::None,
                                  [fn](Component& c, const ActionArg&) { (static_cast<C&>(c).*fn)(); }});
    return *this;
  }
  template <class C, class A>
  ComponentType& Method(std::string name, void (C::*fn)(A)) {
    using D = std::remove_cvref_t<A>;
    methods_.push_back(MethodInfo{std::move(name), ArgKindOf<A>(), [fn](Component& c, const ActionArg& arg) {
                                    // An argument of another kind makes the call do nothing. An
                                    // int is not converted to float here, so that must happen
                                    // before the call.
                                    if (auto* v = std::get_if<D>(&arg)) (static_cast<C&>(c).*fn)(*v);
                                  }});
    return *this;
  }

  const std::string& Name() const { return name_; }
  std::type_index Type() const { return type_; }
  std::unique_ptr<Component> Create() const { return factory_(); }
  const std::vector<FieldInfo>& Fields() const { return fields_; }
  // The result points into a vector; a later Field call may move the entries and leave it
  // dangling.
  const FieldInfo* FindField(std::string_view name) const;
  const MethodInfo* FindMethod(std::string_view name) const;

 private:
  std::string name_;
  std::type_index type_;
  std::function<std::unique_ptr<Component>()> factory_;
  std::vector<FieldInfo> fields_;
  std::vector<MethodInfo> methods_;
};

class ComponentRegistry {
 public:
  template <class C>
  ComponentType& Register(std::string name) {
    static_assert(std::is_base_of_v<Component, C>);
    auto type = std::make_unique<ComponentType>(name, std::type_index(typeid(C)),
                                                [] {
                                                  auto component = std::make_unique<C>();
                                                  // Set here because C is known here; a component made
                                                  // without this step keeps the default of all hooks.
                                                  component->hooks_ = HooksOf<C>();
                                                  return std::unique_ptr<Component>(std::move(component));
                                                });
    return Add(std::move(type));
  }

  const ComponentType* Find(std::string_view name) const;
  const ComponentType* Find(std::type_index type) const;
  const ComponentType* TypeOf(const Component& component) const { return Find(std::type_index(typeid(component))); }
  std::vector<std::string> Names() const;

 private:
  ComponentType& Add(std::unique_ptr<ComponentType> type);
  // Owns the types through pointers, so the reference Add returns and the raw pointers in the maps
  // stay valid as this vector grows.
  std::vector<std::unique_ptr<ComponentType>> types_;
  // Together with std::equal_to<> this allows lookup by string_view without building a
  // std::string; equal text hashes alike in both types.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  std::unordered_map<std::string, ComponentType*, NameHash, std::equal_to<>> by_name_;
  std::unordered_map<std::type_index, ComponentType*> by_type_;
};

}  // namespace platform
