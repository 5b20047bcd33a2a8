#pragma once
// Vocabulary shared by the physics components: body constraints, ray hits and query filters.
#include <array>
#include <string_view>

#include "platform/engine/field_codec.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace platform {

class Collider;
class RigidBody;
class SceneObject;

// Axes of a body held still, in world axes. Frozen axes keep zero velocity; the body still
// pushes others as if it had infinite mass along them.
struct BodyConstraints {
  enum Bit : unsigned {
    FreezePositionX = 1u << 0,
    FreezePositionY = 1u << 1,
    FreezePositionZ = 1u << 2,
    FreezeRotationX = 1u << 3,
    FreezeRotationY = 1u << 4,
    FreezeRotationZ = 1u << 5,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
  };
  unsigned bits = 0;

  static BodyConstraints None() { return {}; }
  static BodyConstraints All() { return {FreezeAll}; }
  bool Has(Bit bit) const { return (bits & bit) == bit; }
  bool operator==(const BodyConstraints&) const = default;
};

// Names for scene files, in bit order; the three combined names follow.
inline constexpr std::array<std::string_view, 9> kConstraintNames{
    "FreezePositionX", "FreezePositionY", "FreezePositionZ", "FreezeRotationX", "FreezeRotationY",
    "FreezeRotationZ", "FreezePosition",  "FreezeRotation",  "FreezeAll"};

// The closest collider a ray met.
struct RaycastHit {
  Ref<Collider> collider;
  Ref<SceneObject> object;  // the collider's object
  Ref<RigidBody> body;      // the body it belongs to, if any
  Vec3 point{0.0f};         // m, world
  Vec3 normal{0.0f};        // world, unit
  float distance = 0.0f;    // m from the origin
};

struct RaycastQuery {
  bool hit_triggers = true;             // trigger volumes count as hits
  const RigidBody* ignore = nullptr;   // this body's colliders are passed through
  const SceneObject* ignore_hierarchy = nullptr;  // and every collider on this object or below it
};

}  // namespace platform

// Scene files give constraints as a list of names: ["FreezePositionY", "FreezeRotation"].
template <>
struct platform::FieldCodec<platform::BodyConstraints> {
  static void Read(JsonView j, const FieldContext&, BodyConstraints& out) {
    static constexpr unsigned kBits[] = {1, 2, 4, 8, 16, 32, 7, 56, 63};
    if (!j.is_array()) ThrowExpected("a list of constraint names", j);
    BodyConstraints result;
    for (const auto& item : j) {
      bool known = false;
      for (std::size_t i = 0; i < kConstraintNames.size() && item.is_string(); ++i)
        if (item.get<std::string>() == kConstraintNames[i]) {
          result.bits |= kBits[i];
          known = true;
        }
      if (!known) {
        std::string list;
        for (auto n : kConstraintNames) list += (list.empty() ? "" : ", ") + std::string(n);
        ThrowExpected("constraint names (" + list + ")", item);
      }
    }
    out = result;
  }
  static Json Write(const BodyConstraints& v) {
    Json out = Json::array();
    for (std::size_t i = 0; i < 6; ++i)
      if (v.bits & (1u << i)) out.push_back(std::string(kConstraintNames[i]));
    return out;
  }
};
