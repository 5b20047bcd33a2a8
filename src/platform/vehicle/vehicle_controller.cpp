/*
 * Turns pedals and steering into forces on each wheel, once per physics step. Enabling registers
 * Impl as a listener of the physics world, which calls Step before a step and refreshes the wheels
 * after it. Step picks the input, settles the gear, then the revs, the torque and last the wheel
 * forces, each building on the results before it. Update runs per frame and handles only lights
 * and engine sound, reading the revs the last step left.
 */
#include "platform/vehicle/vehicle_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/internal/bullet_world.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/raycast_wheels.h"
#include "platform/vehicle/vehicle_system.h"
#include "platform/vehicle/vehicle_wheel.h"

namespace platform {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kRadPerSecToRpm = 60.0f / (2.0f * kPi);
constexpr float kStandstill = 0.5f / 3.6f;  // m/s
}  // namespace

// The engine and gearbox keep pointers to the owner's settings, so a change made through
// EngineConfig() or TransmissionConfig() counts from the next step.
struct VehicleController::Impl final : physics_internal::StepListener {
  explicit Impl(VehicleController& c) : owner(c), engine(c.engine_), gearbox(c.transmission_) {}

  void BeforePhysicsStep(float dt) override { owner.Step(*this, dt); }
  void AfterPhysicsStep(float) override { wheels.UpdateWheels(owner.wheels_); }
  void BodyLost(RigidBody& body) override {
    if (&body == chassis) wheels.Release();
  }

  VehicleController& owner;
  VehicleEngine engine;
  Transmission gearbox;
  RaycastWheels wheels;
  PhysicsWorld* world = nullptr;
  VehicleSystem* system = nullptr;
  RigidBody* chassis = nullptr;
  std::optional<VehicleInput> override;
  VehicleInput applied;
  float brake_level = 0.0f;
  float steer_input = 0.0f;  // rate-limited, -1..1
  float steer_angle = 0.0f;
  float speed = 0.0f;       // m/s, signed
};

VehicleController::VehicleController() : impl_(std::make_unique<Impl>(*this)) {}

VehicleController::~VehicleController() {
  // The world was given a raw pointer to impl_, so it must be taken back before impl_ is freed.
  if (impl_->world) impl_->world->Internal().RemoveListener(impl_.get());
}

void VehicleController::OnEnable() {
  impl_->system = &InstallVehicles(GetEngine());
  impl_->world = &RequirePhysics(GetEngine(), "VehicleController");
  impl_->chassis = Object().GetComponent<RigidBody>();
  if (!impl_->chassis)
    GetEngine().Log().Error(Object().Path() + ": VehicleController needs a RigidBody on the same object");
  impl_->world->Internal().AddListener(impl_.get());
  impl_->gearbox.SetSemiAutomatic(semi_automatic_);
}

void VehicleController::OnDisable() {
  if (impl_->world) impl_->world->Internal().RemoveListener(impl_.get());
  impl_->wheels.Release();
}

void VehicleController::Step(Impl& s, float dt) {
  if (!s.chassis) return;
  if (!s.wheels.Ensure(*s.world, *s.chassis, wheels_)) return;
  // An input from SetInput wins over the player's; with neither, the defaults of VehicleInput
  // drive.
  VehicleInput in = s.override ? *s.override : (player_controlled_ ? s.system->PlayerInput() : VehicleInput{});
  in.throttle = std::clamp(in.throttle, 0.0f, 1.0f);
  in.brake = std::clamp(in.brake, 0.0f, 1.0f);
  in.steer = std::clamp(in.steer, -1.0f, 1.0f);
  s.speed = s.wheels.ForwardSpeed();
  const bool standing = std::abs(s.speed) < kStandstill;

  // The automatic box goes into reverse on the brake at a standstill and back on the gas;
  // in reverse its pedals swap, so the brake pedal backs up.
  float drive = in.throttle, brake = in.brake;
  // The gap between 0.1 and 0.05 means that pressing both pedals changes nothing. Gear() reads the
  // new gear as soon as the change starts, so the pedals swap in this same step, though drive
  // waits for the shift to end.
  if (!s.gearbox.SemiAutomatic()) {
    if (s.gearbox.Gear() >= 1 && standing && in.brake > 0.1f && in.throttle < 0.05f)
      s.gearbox.StartGearChange(Transmission::kReverse);
    else if (s.gearbox.Gear() == Transmission::kReverse && standing && in.throttle > 0.1f && in.brake < 0.05f)
      s.gearbox.StartGearChange(1);
    if (s.gearbox.Gear() == Transmission::kReverse) std::swap(drive, brake);
  }
  s.applied = VehicleInput{drive, brake, in.steer, in.handbrake};

  // Revs follow the driven wheels through the clutch; with it open the engine revs freely.
  float radius = 0.5f;
  // The last driven wheel's radius stands for them all; the 0.5 above only keeps the divisions
  // valid when none is driven.
  int driven = 0;
  for (auto& ref : wheels_)
    if (VehicleWheel* w = ref.Get(); w && w->Settings().driven) {
      radius = w->Settings().radius;
      ++driven;
    }
  const float ratio = s.gearbox.Ratio();
  // 10 m/s on 0.5 m wheels is 20 rad/s or 191 rpm; at a total ratio of 6 the engine turns at about
  // 1146 rpm.
  if (s.gearbox.Engaged()) s.engine.FollowWheels(std::abs(s.speed) / radius * kRadPerSecToRpm * std::abs(ratio), dt);
  else s.engine.FreeRev(drive, dt);
  // The ratio was read before this call, so a shift that starts here cuts the drive from the next
  // step on.
  s.gearbox.Update(s.engine.Rpm(), drive, dt);
  // Driving against the motion in the chosen direction brakes first.
  const float torque = s.engine.Torque(drive) * ratio * transmission_.efficiency;
  // Full throttle at peak torque in 1st: 1500 * 36 * 0.9 = 48600 N·m, over 0.5 m and four driven
  // wheels 24300 N each. In reverse the ratio makes it negative.
  const float wheel_force = driven > 0 ? torque / radius / static_cast<float>(driven) : 0.0f;

  const float mass = s.chassis->Mass();
  const int count = std::max(1, s.wheels.WheelCount());
  const bool parked = !s.engine.Running() || parking_brake_;  // a stopped truck keeps its parking brake on
  // Each wheel bears an equal share: 10000 kg on six wheels gives 0.012 * 10000 * 9.81 / 6, about
  // 196 N.
  const float rolling = brakes_.rolling_resistance * mass * 9.81f / static_cast<float>(count);
  s.brake_level = (in.handbrake || parked) ? 1.0f : brake;

  // Steering: rate-limited input, less lock at speed.
  const float step = steering_.rate * dt;
  // At a rate of 2.5 and a step of 0.02 s the input moves by at most 0.05, so centre to full lock
  // takes 0.4 s.
  s.steer_input += std::clamp(in.steer - s.steer_input, -step, step);
  s.steer_angle = s.steer_input * MaxSteerAngle();

  // Counts live references only; a dead one takes no number.
  int index = 0;
  for (auto& ref : wheels_) {
    VehicleWheel* w = ref.Get();
    if (!w) continue;
    const WheelSettings& ws = w->Settings();
    float brake_force = 0.0f;
    if (ws.braked) brake_force += brake * brakes_.brake_torque / ws.radius;
    if (ws.handbrake && (in.handbrake || parked)) brake_force += brakes_.handbrake_torque / ws.radius;
    // Any brake on a wheel cancels that wheel's drive, while unbraked driven wheels still pull.
    const float engine_force = ws.driven && brake_force <= 0.0f ? wheel_force : 0.0f;
    // Rolling resistance acts through the brake, so it goes only to wheels without drive and slows
    // a coasting truck.
    if (engine_force == 0.0f) brake_force += rolling;
    s.wheels.SetEngineForce(index, engine_force);
    s.wheels.SetBrakeForce(index, brake_force, dt);
    s.wheels.SetSteering(index, ws.steered ? s.steer_angle : 0.0f);
    ++index;
  }

  // Air drag against the motion.
  const Vec3 v = s.chassis->Velocity();
  // v times its own length grows with the square of speed: at 20 m/s, 20 * 20 * 4 = 1600 N. Below
  // 0.01 m/s drag is skipped.
  const float v2 = glm::dot(v, v);
  if (v2 > 1e-4f) s.chassis->AddForce(-v * std::sqrt(v2) * brakes_.drag_area);
}

void VehicleController::Start() {
  if (engine_on_at_start_) StartEngine();
}

void VehicleController::Update() {
  const double t = Time().Time();
  // Lit for the first half of each cycle: with 0.4 s, t = 1.0 falls 0.2 s into its cycle and is
  // lit. An interval of 0 keeps the lights dark.
  const bool phase = blink_interval_ > 0.0f && std::fmod(t, 2.0 * blink_interval_) < blink_interval_;
  const bool left = phase && (indicator_ == IndicatorState::Left || indicator_ == IndicatorState::All);
  const bool right = phase && (indicator_ == IndicatorState::Right || indicator_ == IndicatorState::All);
  if (left != left_lit_)
    for (auto& o : left_indicators_)
      if (o) o->SetActive(left);
  if (right != right_lit_)
    for (auto& o : right_indicators_)
      if (o) o->SetActive(right);
  left_lit_ = left;
  right_lit_ = right;

  // Below this the engine has all but stopped: silence rather than a growl at a crawl.
  constexpr float kAudiblePitch = 0.05f;
  const float pitch = EngineSoundPitch();
  for (auto& ref : engine_sounds_) {
    AudioSource* sound = ref.Get();
    if (!sound) continue;
    sound->pitch = std::max(pitch, kAudiblePitch);
    // With the default idle and pitch this is reached below about 43 rpm.
    if (pitch < kAudiblePitch) {
      if (sound->IsPlaying()) sound->Stop();
    } else if (sound->IsActiveAndEnabled() && !sound->IsPlaying()) {
      sound->Play();
    }
  }
}

void VehicleController::StartEngine() { impl_->engine.Start(); }
void VehicleController::StopEngine() { impl_->engine.Stop(); }
bool VehicleController::EngineRunning() const { return impl_->engine.Running(); }
float VehicleController::Rpm() const { return impl_->engine.Rpm(); }

float VehicleController::EngineSoundPitch() const {
  const float rpm = impl_->engine.Rpm();
  // Falls in a straight line from min_pitch_ at idle, so the two formulas meet there: 300 rpm of a
  // 600 idle gives 0.35.
  if (rpm < engine_.idle_rpm) return engine_.idle_rpm > 0.0f ? min_pitch_ * rpm / engine_.idle_rpm : 0.0f;
  return min_pitch_ + (max_pitch_ - min_pitch_) * impl_->engine.RevFraction();
}

void VehicleController::SetSemiAutomaticGear(bool semi) {
  // Kept here too because OnEnable copies this field into the gearbox and would otherwise undo the
  // choice.
  semi_automatic_ = semi;
  impl_->gearbox.SetSemiAutomatic(semi);
}
bool VehicleController::SemiAutomaticGear() const { return impl_->gearbox.SemiAutomatic(); }
void VehicleController::StartGearChange(int gear) { impl_->gearbox.StartGearChange(gear); }
void VehicleController::SetNeutral(bool neutral) { impl_->gearbox.SetNeutral(neutral); }
bool VehicleController::Neutral() const { return impl_->gearbox.Neutral(); }
int VehicleController::Gear() const { return impl_->gearbox.Gear(); }
bool VehicleController::Shifting() const { return impl_->gearbox.Shifting(); }

bool VehicleController::IsActivePlayerVehicle() const { return player_controlled_ && IsActiveAndEnabled(); }

void VehicleController::SetInput(const VehicleInput& input) { impl_->override = input; }
void VehicleController::ClearInput() { impl_->override.reset(); }
const VehicleInput& VehicleController::AppliedInput() const { return impl_->applied; }
float VehicleController::BrakeLevel() const { return impl_->brake_level; }

void VehicleController::SetIndicator(IndicatorState state) { indicator_ = state; }

float VehicleController::SpeedKmh() const { return impl_->speed * 3.6f; }
float VehicleController::SteerAngle() const { return impl_->steer_angle; }

float VehicleController::MaxSteerAngle() const {
  // Halfway to high_speed, at 40 km/h, the limit is 22.5 degrees, about 0.39 rad. A high_speed of
  // 0 leaves the full angle at every speed.
  const float t = steering_.high_speed > 0.0f ? std::clamp(std::abs(SpeedKmh()) / steering_.high_speed, 0.0f, 1.0f) : 0.0f;
  return (steering_.max_angle + (steering_.high_speed_angle - steering_.max_angle) * t) * kPi / 180.0f;
}

int VehicleController::WheelsInContact() const {
  int n = 0;
  for (auto& w : wheels_) n += w && w->State().in_contact;
  return n;
}

void VehicleController::SetWheels(std::vector<Ref<VehicleWheel>> wheels) {
  wheels_ = std::move(wheels);
  // Dropped so that the next step's Ensure sets up from the new list.
  impl_->wheels.Release();
}

Vec3 VehicleController::RearAxleLocal() const {
  Vec3 sum(0.0f);
  int n = 0;
  for (auto& w : wheels_)
    if (w && !w->Settings().steered) {
      sum += Object().InverseTransformPoint(w->Object().WorldPosition());
      ++n;
    }
  // With no unsteered wheel the chassis origin stands in, and Wheelbase measures from there.
  return n ? sum / static_cast<float>(n) : Vec3(0.0f);
}

float VehicleController::Wheelbase() const {
  Vec3 front(0.0f);
  int n = 0;
  for (auto& w : wheels_)
    if (w && w->Settings().steered) {
      front += Object().InverseTransformPoint(w->Object().WorldPosition());
      ++n;
    }
  if (!n) return 4.0f;
  // Only the distance along z counts: steered wheels at 3.0 and a rear centre at -1.5 give 4.5 m.
  // It is never under 1 m.
  return std::max(1.0f, std::abs(front.z / static_cast<float>(n) - RearAxleLocal().z));
}

}  // namespace platform
