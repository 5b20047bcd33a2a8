#pragma once
// Small helpers for the menu's designer-set references, which may be empty or short in a
// faulty scene: the menu then logs and goes on instead of failing.
#include <initializer_list>
#include <vector>

#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"

namespace menu_objects {

using ObjectRef = platform::Ref<platform::SceneObject>;
using ObjectList = std::vector<ObjectRef>;

// Element i of a list, or nullptr when the index is outside it or the object is gone.
inline platform::SceneObject* Item(const ObjectList& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return list[static_cast<std::size_t>(index)].Get();
}

inline void SetActive(platform::SceneObject* object, bool active) {
  if (object) object->SetActive(active);
}
inline void SetActive(const ObjectRef& object, bool active) { SetActive(object.Get(), active); }

// Exactly one of the objects on: the one at index `chosen`.
inline void ChooseOne(std::initializer_list<const ObjectRef*> objects, int chosen) {
  int i = 0;
  for (const ObjectRef* object : objects) SetActive(*object, i++ == chosen);
}

// A direct child by name, or nullptr.
inline platform::SceneObject* Child(platform::SceneObject* object, const char* name) {
  return object ? object->FindChild(name) : nullptr;
}

}  // namespace menu_objects
