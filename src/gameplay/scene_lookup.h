#pragma once
// Small scene operations the level's components share.
#include <string_view>

#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace platform {
class BoxCollider;
class SceneObject;
}  // namespace platform

// Shows or hides the object; an empty reference changes nothing.
void SetShown(const platform::Ref<platform::SceneObject>& object, bool shown);
// The first object of that name below root (children first, then deeper), active or not.
platform::SceneObject* FindDescendant(const platform::SceneObject& root, std::string_view name);
// Copies the marker's world position, then its world rotation, onto the object.
void PlaceAt(platform::SceneObject& object, const platform::SceneObject& marker);
// Turns the object so that its +Z points at the point, +Y kept up; a point on the object or
// straight above or below it leaves the rotation unchanged.
void Face(platform::SceneObject& object, const platform::Vec3& point);
// The truck's enter zone: the trigger box collider on the truck's own object.
platform::BoxCollider* EnterZoneOf(const platform::SceneObject& truck);
