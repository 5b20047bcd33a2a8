/*
 * Stores component types and finds them by name or C++ type, and their fields and methods by name;
 * an unknown key gives null.
 */
#include "platform/engine/component_registry.h"

#include <stdexcept>

namespace platform {

const FieldInfo* ComponentType::FindField(std::string_view name) const {
  for (auto& f : fields_)
    if (f.name == name) return &f;
  return nullptr;
}

const MethodInfo* ComponentType::FindMethod(std::string_view name) const {
  for (auto& m : methods_)
    if (m.name == name) return &m;
  return nullptr;
}

ComponentType& ComponentRegistry::Add(std::unique_ptr<ComponentType> type) {
  // The check comes before the maps change, so a refused duplicate leaves the registry as it was.
  if (by_name_.count(type->Name())) throw std::logic_error("component type registered twice: " + type->Name());
  ComponentType& ref = *type;
  by_name_[ref.Name()] = &ref;
  // emplace keeps the existing entry if a class is registered under a second name, so lookup by
  // type gives the first.
  by_type_.emplace(ref.Type(), &ref);
  types_.push_back(std::move(type));
  return ref;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  auto it = by_name_.find(name);
  return it == by_name_.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
  auto it = by_type_.find(type);
  return it == by_type_.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::Names() const {
  std::vector<std::string> out;
  for (auto& t : types_) out.push_back(t->Name());
  return out;
}

}  // namespace platform
