/*
 * Helpers that show, find, place and turn scene objects; they keep no state between calls.
 */
#include "gameplay/scene_lookup.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"

void SetShown(const platform::Ref<platform::SceneObject>& object, bool shown) {
  if (auto* o = object.Get()) o->SetActive(shown);
}

platform::SceneObject* FindDescendant(const platform::SceneObject& root, std::string_view name) {
  // All direct children are compared before any branch is entered. After that the search is depth
  // first, so a deep match under the first child wins over a shallower one under the second.
  for (auto* child : root.Children())
    if (child->Name() == name) return child;
  for (auto* child : root.Children())
    if (auto* hit = FindDescendant(*child, name)) return hit;
  return nullptr;
}

void PlaceAt(platform::SceneObject& object, const platform::SceneObject& marker) {
  object.SetWorldPosition(marker.WorldPosition());
  object.SetWorldRotation(marker.WorldRotation());
}

void Face(platform::SceneObject& object, const platform::Vec3& point) {
  const platform::Vec3 look = point - object.WorldPosition();
  const float length = glm::length(look);
  if (length < 1e-5f) return;
  const platform::Vec3 dir = look / length;
  // Within about 0.8 degrees of vertical the direction is nearly parallel to the up axis, which
  // leaves the look rotation undefined.
  if (std::abs(dir.y) > 0.9999f) return;
  object.SetWorldRotation(glm::quatLookAtLH(dir, platform::Vec3(0.0f, 1.0f, 0.0f)));
}

platform::BoxCollider* EnterZoneOf(const platform::SceneObject& truck) {
  for (auto* box : truck.GetComponents<platform::BoxCollider>())
    if (box->IsTrigger()) return box;
  return nullptr;
}
