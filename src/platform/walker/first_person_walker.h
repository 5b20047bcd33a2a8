#pragma once
// FirstPersonWalker: the player on foot, seen through the camera on its head.
//
// It sits on an object whose origin is at the feet, with a kinematic RigidBody and a
// CapsuleCollider: the capsule is the shape it walks with, the body lets trigger volumes see
// it. The body takes no contact response, so nothing is shoved by it and it is moved only by
// its CharacterMotor (see character_motor.h), once per physics step.
//
// Each frame it reads the player's hands: movement from the walk joystick, WASD / arrows and
// the left stick; look from a drag on the look area and the right stick, which turn the object
// about the vertical and pitch the head. Code may steer it instead (SetMoveOverride), as a path
// follower does. With the time scale at 0 it neither walks nor looks about. Between physics
// steps the WalkerSystem draws it where it is by then, so it moves smoothly at any frame rate.
// Moving its object by hand teleports it. Units: m, s, degrees.
#include <memory>
#include <optional>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/walker/character_motor.h"

namespace platform {

class CapsuleCollider;
class ComponentRegistry;
class PhysicsWorld;
class RigidBody;
class SceneObject;
class UiDragArea;
class UiJoystick;
class WalkerSystem;

class FirstPersonWalker final : public Component {
 public:
  FirstPersonWalker();
  ~FirstPersonWalker() override;

  // Steering from code: a world direction along the ground, length up to 1 (full speed),
  // used instead of the hands until cleared.
  void SetMoveOverride(const Vec3& direction);
  void ClearMoveOverride();
  // Degrees: yaw about +Y from +Z towards +X; pitch up positive.
  float Yaw() const { return yaw_; }
  float Pitch() const { return pitch_; }
  void SetLook(float yaw, float pitch);
  // Turns (yaw only) to face a world direction.
  void Face(const Vec3& direction);

  // What the hands give this frame: x right, y forward, length at most 1.
  Vec2 HandsMove() const;

  bool Grounded() const { return state_.grounded; }
  Vec3 Velocity() const { return state_.velocity; }
  SceneObject* Ground() const { return state_.ground.Get(); }
  float WalkSpeed() const { return walk_speed_; }
  void SetWalkSpeed(float metres_per_second) { walk_speed_ = metres_per_second; }
  void SetHead(SceneObject* head) { head_ = head; }
  void SetControls(UiJoystick* move, UiDragArea* look);
  // The motor's settings, with the capsule's size from the collider.
  MotorSettings Settings() const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  friend class WalkerSystem;
  friend void RegisterWalkerComponents(ComponentRegistry& registry);
  struct Listener;

  void PhysicsStep(float dt);
  void PrepareBody();
  Vec3 CentreOffset() const;
  bool MovedByHand() const;
  void Teleported();
  void WritePosition(const Vec3& feet);
  void ApplyLook();
  // Between steps (WalkerSystem).
  void ShowStepped();
  void ShowBetweenSteps(float fraction);

  // Designer values.
  Ref<SceneObject> head_;           // pitches; carries the camera
  Ref<UiJoystick> move_joystick_;
  Ref<UiDragArea> look_area_;
  bool player_controlled_ = true;   // reads the hands
  float walk_speed_ = 4.0f;         // m/s at a full push
  float step_height_ = 0.45f;       // m
  float max_slope_ = 45.0f;         // degrees
  float skin_width_ = 0.02f;        // m
  float ground_acceleration_ = 30.0f;  // m/s²
  float air_acceleration_ = 6.0f;      // m/s²
  float look_degrees_per_pixel_ = 0.15f;   // drag on the look area, canvas pixels
  float stick_look_speed_ = 140.0f;        // degrees per second at a full right stick
  float min_pitch_ = -80.0f;
  float max_pitch_ = 80.0f;

  // Running state.
  std::unique_ptr<Listener> listener_;
  std::unique_ptr<CharacterMotor> motor_;
  PhysicsWorld* world_ = nullptr;
  WalkerSystem* system_ = nullptr;
  RigidBody* body_ = nullptr;
  CapsuleCollider* capsule_ = nullptr;
  MotorState state_;
  std::optional<Vec3> override_;
  Vec3 wish_{0.0f};        // m/s, world, for the next steps
  float yaw_ = 0.0f;
  float pitch_ = 0.0f;
  Quat written_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  // Feet: before and after the last step, and where the object was last put by us.
  Vec3 previous_{0.0f};
  Vec3 stepped_{0.0f};
  Vec3 written_{0.0f};
  // The same two places in the frame of the ground stood on, so that between steps it is drawn
  // where that ground is drawn.
  Ref<SceneObject> step_ground_;
  Vec3 local_previous_{0.0f};
  Vec3 local_stepped_{0.0f};
  bool placed_ = false;    // stepped_ and written_ are valid
  bool shown_between_ = false;
  bool reported_ = false;  // a scene fault was logged
};

}  // namespace platform
