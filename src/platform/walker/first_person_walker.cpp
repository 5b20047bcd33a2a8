/*
 * Turns the player's hands, or a direction set by code, into the motion of a walking capsule.
 * Update runs once a frame and sets only the look and wish_; the nested listener then has
 * PhysicsStep hand wish_ to the motor after each physics step. Between steps the object is drawn
 * at a blend of its last two places, and ShowStepped puts it back before the next ones. written_
 * ties these together: it holds the position last written here, and an object found elsewhere
 * counts as teleported, so positions must be written through WritePosition.
 */
#include "platform/walker/first_person_walker.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/internal/bullet_world.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/input_system.h"
#include "platform/ui/joystick.h"
#include "platform/walker/walker_system.h"

namespace platform {

namespace {

constexpr float kStickDeadZone = 0.15f;
constexpr float kMovedByHand = 1e-4f;  // m

// The remaining travel is rescaled, so the output starts from 0 at the zone's edge instead of
// jumping to 0.15: 0.575 gives (0.575 - 0.15) / 0.85 = 0.5, and a full push still gives 1.
float DeadZone(float v) {
  const float a = std::abs(v);
  return a < kStickDeadZone ? 0.0f : std::copysign((a - kStickDeadZone) / (1.0f - kStickDeadZone), v);
}

// Shortens only: a diagonal (1, 1) becomes about (0.71, 0.71), while a gentle push keeps its
// length and so its slower walk.
Vec2 ClampLength(Vec2 v) {
  const float l = glm::length(v);
  return l > 1.0f ? v / l : v;
}

float YawOf(const Quat& rotation) {
  const Vec3 forward = rotation * Vec3(0.0f, 0.0f, 1.0f);
  if (forward.x * forward.x + forward.z * forward.z < 1e-8f) return 0.0f;
  return glm::degrees(std::atan2(forward.x, forward.z));
}

// The result lies in [-180, 180): 190 gives fmod(370, 360) - 180 = -170. fmod keeps its input's
// sign, so -190 leaves -10 and needs the extra 360 to come out as 170.
float WrapDegrees(float a) {
  a = std::fmod(a + 180.0f, 360.0f);
  return (a < 0.0f ? a + 360.0f : a) - 180.0f;
}

}  // namespace

struct FirstPersonWalker::Listener final : physics_internal::StepListener {
  explicit Listener(FirstPersonWalker& w) : owner(w) {}
  void BeforePhysicsStep(float) override {
    // Our body takes no contact response: it is seen by triggers, but pushes nothing.
    if (!owner.body_ || !owner.world_) return;
    if (btRigidBody* rb = owner.world_->Internal().BulletBody(*owner.body_); rb && rb->hasContactResponse())
      rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  }
  void AfterPhysicsStep(float dt) override { owner.PhysicsStep(dt); }
  FirstPersonWalker& owner;
  bool added = false;
};

FirstPersonWalker::FirstPersonWalker() : listener_(std::make_unique<Listener>(*this)) {}

FirstPersonWalker::~FirstPersonWalker() {
  // The world holds a plain pointer to the listener, which dies with this object, so it must be
  // taken off first.
  if (world_ && listener_->added) world_->Internal().RemoveListener(listener_.get());
}

void FirstPersonWalker::SetMoveOverride(const Vec3& direction) { override_ = direction; }
void FirstPersonWalker::ClearMoveOverride() { override_.reset(); }

void FirstPersonWalker::SetLook(float yaw, float pitch) {
  yaw_ = WrapDegrees(yaw);
  pitch_ = std::clamp(pitch, min_pitch_, max_pitch_);
  ApplyLook();
}

void FirstPersonWalker::Face(const Vec3& direction) {
  if (direction.x * direction.x + direction.z * direction.z < 1e-8f) return;
  SetLook(glm::degrees(std::atan2(direction.x, direction.z)), pitch_);
}

void FirstPersonWalker::SetControls(UiJoystick* move, UiDragArea* look) {
  move_joystick_ = move;
  look_area_ = look;
}

Vec2 FirstPersonWalker::HandsMove() const {
  Vec2 move(0.0f);
  if (UiJoystick* stick = move_joystick_.Get(); stick && stick->IsActiveAndEnabled()) move += stick->Value();
  if (auto* input = GetEngine().GetSystem<InputSystem>()) {
    const Input& in = input->GetInput();
    // Keys (WASD, arrows) and the left stick.
    move += Vec2(in.GetAxis("Horizontal"), in.GetAxis("Vertical"));
  }
  return ClampLength(move);
}

MotorSettings FirstPersonWalker::Settings() const {
  MotorSettings s;
  if (capsule_) {
    const Vec3 scale = glm::abs(Object().WorldScale());
    // The capsule stays round under uneven scale by taking the wider of x and z: radius 0.3 at
    // scale (1, 2, 1.5) gives 0.45.
    s.radius = capsule_->Radius() * std::max(scale.x, scale.z);
    s.height = capsule_->Height() * scale.y;
  }
  s.step_height = step_height_;
  s.max_slope = max_slope_;
  s.skin = skin_width_;
  s.ground_acceleration = ground_acceleration_;
  s.air_acceleration = air_acceleration_;
  return s;
}

// From the feet to the capsule's centre, in world axes. Teleported adds it and PhysicsStep
// subtracts it, so the two must stay a pair.
Vec3 FirstPersonWalker::CentreOffset() const {
  if (!capsule_) return Vec3(0.0f);
  return Object().WorldRotation() * (capsule_->Center() * Object().WorldScale());
}

void FirstPersonWalker::PrepareBody() {
  body_ = GetComponent<RigidBody>();
  capsule_ = GetComponent<CapsuleCollider>();
  const bool fits = body_ && body_->IsKinematic() && capsule_ && capsule_->Direction() == Axis::Y;
  if (!fits && !reported_) {
    reported_ = true;
    GetEngine().Log().Error(Object().Path() +
                            ": FirstPersonWalker needs a kinematic RigidBody and an upright (Y) CapsuleCollider on "
                            "the same object; it stands still");
  }
  // A null body_ is what makes PhysicsStep do nothing.
  if (!fits) body_ = nullptr;
}

void FirstPersonWalker::OnEnable() {
  // Comes first because it installs the physics that the next line requires.
  system_ = &InstallWalkers(GetEngine());
  world_ = &RequirePhysics(GetEngine(), "FirstPersonWalker");
  if (!motor_) motor_ = std::make_unique<CharacterMotor>(*world_);
  PrepareBody();
  if (!listener_->added) {
    world_->Internal().AddListener(listener_.get());
    listener_->added = true;
  }
  system_->Add(*this);
  // Makes the first step start from wherever the object stands then, through Teleported.
  placed_ = false;
  shown_between_ = false;
  yaw_ = YawOf(Object().WorldRotation());
  ApplyLook();
}

void FirstPersonWalker::OnDisable() {
  if (world_ && listener_->added) world_->Internal().RemoveListener(listener_.get());
  listener_->added = false;
  if (system_) system_->Remove(*this);
  if (shown_between_ && !MovedByHand()) WritePosition(stepped_);
  shown_between_ = false;
  placed_ = false;
  state_ = MotorState{};
  wish_ = Vec3(0.0f);
}

// Writes a pure turn about +Y, dropping any tilt. The rotation is read back so that Update
// compares like with like. Pitch is negated because a positive turn about +X tips the view down.
void FirstPersonWalker::ApplyLook() {
  SceneObject& self = Object();
  self.SetWorldRotation(glm::angleAxis(glm::radians(yaw_), Vec3(0.0f, 1.0f, 0.0f)));
  written_rotation_ = self.WorldRotation();
  if (SceneObject* head = head_.Get())
    head->SetLocalRotation(glm::angleAxis(glm::radians(-pitch_), Vec3(1.0f, 0.0f, 0.0f)));
}

// The dot product is the cosine of half the angle between the rotations, so the threshold
// overlooks turns under about 0.16 degrees; abs is needed because q and -q are the same rotation.
void FirstPersonWalker::Update() {
  // A turn given by hand (a start marker's) becomes the walker's own.
  if (std::abs(glm::dot(Object().WorldRotation(), written_rotation_)) < 1.0f - 1e-6f)
    yaw_ = YawOf(Object().WorldRotation());
  if (Time().TimeScale() <= 0.0f) return;  // paused: no walking, no looking about
  const float dt = Time().DeltaTime();
  if (player_controlled_) {
    if (UiDragArea* area = look_area_.Get(); area && area->IsActiveAndEnabled()) {
      const Vec2 drag = area->Delta();
      // A drag is a distance already covered, so it takes no dt, unlike the stick's rate below:
      // 100 pixels turn 15 degrees at the default 0.15.
      yaw_ += drag.x * look_degrees_per_pixel_;
      pitch_ += drag.y * look_degrees_per_pixel_;
    }
    if (auto* input = GetEngine().GetSystem<InputSystem>()) {
      const Input& in = input->GetInput();
      yaw_ += DeadZone(in.GetGamepadAxis(GamepadAxis::RightX)) * stick_look_speed_ * dt;
      pitch_ -= DeadZone(in.GetGamepadAxis(GamepadAxis::RightY)) * stick_look_speed_ * dt;  // stick up is negative
    }
  }
  yaw_ = WrapDegrees(yaw_);
  pitch_ = std::clamp(pitch_, min_pitch_, max_pitch_);
  ApplyLook();

  const float yaw = glm::radians(yaw_);
  const Vec3 forward(std::sin(yaw), 0.0f, std::cos(yaw));
  const Vec3 right(std::cos(yaw), 0.0f, -std::sin(yaw));
  Vec3 direction(0.0f);
  if (override_) {
    const Vec2 flat = ClampLength(Vec2(override_->x, override_->z));
    direction = Vec3(flat.x, 0.0f, flat.y);
  } else if (player_controlled_) {
    const Vec2 hands = HandsMove();
    direction = right * hands.x + forward * hands.y;
  }
  wish_ = direction * walk_speed_;
}

bool FirstPersonWalker::MovedByHand() const { return glm::length(Object().WorldPosition() - written_) > kMovedByHand; }

void FirstPersonWalker::WritePosition(const Vec3& feet) {
  Object().SetWorldPosition(feet);
  // Read back rather than copied, so rounding in the object's transform is not taken for a move by
  // hand.
  written_ = Object().WorldPosition();
}

void FirstPersonWalker::Teleported() {
  const Vec3 feet = Object().WorldPosition();
  state_ = MotorState{};
  state_.centre = feet + CentreOffset();
  if (motor_) motor_->Forget();
  // With all three places equal, nothing is blended across the jump.
  previous_ = stepped_ = written_ = feet;
  step_ground_ = nullptr;
  placed_ = true;
  shown_between_ = false;
}

void FirstPersonWalker::PhysicsStep(float dt) {
  if (!body_ || !motor_ || !IsActiveAndEnabled()) return;
  if (!placed_ || MovedByHand()) Teleported();
  previous_ = stepped_;
  const float turn = motor_->Step(state_, wish_, dt, Settings(), body_);
  if (turn != 0.0f) {
    yaw_ = WrapDegrees(yaw_ + glm::degrees(turn));
    ApplyLook();
  }
  stepped_ = state_.centre - CentreOffset();
  WritePosition(stepped_);
  SceneObject* ground = state_.ground.Get();
  const bool same_ground = ground && ground == step_ground_.Get();
  step_ground_ = ground;
  if (ground) {
    // On the same ground the last local place is reused, because that ground has moved since:
    // converting previous_ with its present transform would show a walker standing still on a deck
    // as sliding.
    local_previous_ = same_ground ? local_stepped_ : ground->InverseTransformPoint(previous_);
    local_stepped_ = ground->InverseTransformPoint(stepped_);
  }
}

void FirstPersonWalker::ShowStepped() {
  if (!shown_between_) return;
  shown_between_ = false;
  if (!MovedByHand()) WritePosition(stepped_);
}

// At fraction 0.5, feet stepped from z = 1.00 to 1.08 are drawn at 1.04. The write also updates
// written_, so drawing does not look like a teleport.
void FirstPersonWalker::ShowBetweenSteps(float fraction) {
  if (!placed_ || MovedByHand()) return;
  const float t = std::clamp(fraction, 0.0f, 1.0f);
  if (SceneObject* ground = step_ground_.Get())
    WritePosition(ground->TransformPoint(glm::mix(local_previous_, local_stepped_, t)));
  else
    WritePosition(glm::mix(previous_, stepped_, t));
  shown_between_ = true;
}

}  // namespace platform
