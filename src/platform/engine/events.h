#pragma once
// What the engine tells components about contacts and pointers.
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace platform {

class SceneObject;
class Component;

// A collision begin, or a trigger enter / stay / exit, seen from one of the two objects.
struct ContactEvent {
  Ref<SceneObject> other;     // the other object
  Ref<Component> otherCollider;  // the collider component on it, when physics has one
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  Vec3 relativeVelocity{0.0f};
};

// A pointer (mouse or touch) pressed, released or clicked on a UI element.
struct PointerEvent {
  int pointerId = 0;
  Vec2 position{0.0f};  // in reference-canvas pixels
};

}  // namespace platform
