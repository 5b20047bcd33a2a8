#pragma once
// ChaseCamera: follows a target from behind and above. Each frame, after physics has moved
// the target, it eases its heading and height toward the target's, looks at a point above
// the target and keeps out of the ground and walls: a ray from the target back to the wanted
// place stops it short of anything solid that is not part of the target (its trailer too),
// and it never sinks below the ground under it. Without a target it takes the vehicle the
// player drives, when it is enabled and each frame until one is in the scene. A player's drag
// swings it round the target (Orbit); let go, it eases back behind. Units: m, radians, 1/s.
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace platform {

class ComponentRegistry;
class SceneObject;

class ChaseCamera final : public Component {
 public:
  SceneObject* Target() const { return target_.Get(); }
  // The next frame places the camera at once, without easing from where it was.
  void SetTarget(SceneObject* target);
  float Distance() const { return distance_; }
  void SetDistance(float metres) { distance_ = metres; }
  float Height() const { return height_; }
  void SetHeight(float metres) { height_ = metres; }
  // Swings the camera round the target by this much more (positive: to the target's right).
  // While held the swing stays; once let go it eases back to 0.
  void Orbit(float radians);
  void SetOrbitHeld(bool held) { orbit_held_ = held; }
  float OrbitAngle() const { return orbit_; }

  void OnEnable() override;
  void LateUpdate() override;

 private:
  friend void RegisterVehicleComponents(ComponentRegistry&);
  // Follows the player's vehicle if it has no target; false when there is none.
  bool AdoptPlayerVehicle();
  Ref<SceneObject> target_;
  float distance_ = 12.0f;
  float height_ = 4.0f;
  float look_height_ = 1.5f;        // m above the target's origin
  float rotation_damping_ = 3.0f;   // 1/s
  float height_damping_ = 2.0f;     // 1/s
  float clearance_ = 0.4f;         // m kept from walls and ground
  bool snap_ = true;
  float yaw_ = 0.0f;               // radians, current heading of the camera about the target
  float camera_height_ = 0.0f;      // m, current world height
  float orbit_ = 0.0f;              // radians, the player's swing on top of the heading
  float orbit_return_ = 2.0f;       // 1/s
  bool orbit_held_ = false;
};

}  // namespace platform
