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
  float brakeLevel = 0.0f;
  float steerInput = 0.0f;  // rate-limited, -1..1
  float steerAngle = 0.0f;
  float speed = 0.0f;       // m/s, signed
};

VehicleController::VehicleController() : impl_(std::make_unique<Impl>(*this)) {}

VehicleController::~VehicleController() {
  if (impl_->world) impl_->world->Internal().RemoveListener(impl_.get());
}

void VehicleController::OnEnable() {
  impl_->system = &InstallVehicles(GetEngine());
  impl_->world = &RequirePhysics(GetEngine(), "VehicleController");
  impl_->chassis = Object().GetComponent<RigidBody>();
  if (!impl_->chassis)
    GetEngine().Log().Error(Object().Path() + ": VehicleController needs a RigidBody on the same object");
  impl_->world->Internal().AddListener(impl_.get());
  impl_->gearbox.SetSemiAutomatic(semiAutomatic_);
}

void VehicleController::OnDisable() {
  if (impl_->world) impl_->world->Internal().RemoveListener(impl_.get());
  impl_->wheels.Release();
}

void VehicleController::Step(Impl& s, float dt) {
  if (!s.chassis) return;
  if (!s.wheels.Ensure(*s.world, *s.chassis, wheels_)) return;
  VehicleInput in = s.override ? *s.override : (playerControlled_ ? s.system->PlayerInput() : VehicleInput{});
  in.throttle = std::clamp(in.throttle, 0.0f, 1.0f);
  in.brake = std::clamp(in.brake, 0.0f, 1.0f);
  in.steer = std::clamp(in.steer, -1.0f, 1.0f);
  s.speed = s.wheels.ForwardSpeed();
  const bool standing = std::abs(s.speed) < kStandstill;

  // The automatic box goes into reverse on the brake at a standstill and back on the gas;
  // in reverse its pedals swap, so the brake pedal backs up.
  float drive = in.throttle, brake = in.brake;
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
  int driven = 0;
  for (auto& w : wheels_)
    if (w && w->Settings().driven) {
      radius = w->Settings().radius;
      ++driven;
    }
  const float ratio = s.gearbox.Ratio();
  if (s.gearbox.Engaged()) s.engine.FollowWheels(std::abs(s.speed) / radius * kRadPerSecToRpm * std::abs(ratio), dt);
  else s.engine.FreeRev(drive, dt);
  s.gearbox.Update(s.engine.Rpm(), drive, dt);
  // Driving against the motion in the chosen direction brakes first.
  const float torque = s.engine.Torque(drive) * ratio * transmission_.efficiency;
  const float wheelForce = driven > 0 ? torque / radius / static_cast<float>(driven) : 0.0f;

  const float mass = s.chassis->Mass();
  const int count = std::max(1, s.wheels.WheelCount());
  const bool parked = !s.engine.Running();  // a stopped truck keeps its parking brake on
  const float rolling = brakes_.rollingResistance * mass * 9.81f / static_cast<float>(count);
  s.brakeLevel = (in.handbrake || parked) ? 1.0f : brake;

  // Steering: rate-limited input, less lock at speed.
  const float step = steering_.rate * dt;
  s.steerInput += std::clamp(in.steer - s.steerInput, -step, step);
  s.steerAngle = s.steerInput * MaxSteerAngle();

  int index = 0;
  for (auto& ref : wheels_) {
    VehicleWheel* w = ref.Get();
    if (!w) continue;
    const WheelSettings& ws = w->Settings();
    float brakeForce = 0.0f;
    if (ws.braked) brakeForce += brake * brakes_.brakeTorque / ws.radius;
    if (ws.handbrake && (in.handbrake || parked)) brakeForce += brakes_.handbrakeTorque / ws.radius;
    const float engineForce = ws.driven && brakeForce <= 0.0f ? wheelForce : 0.0f;
    if (engineForce == 0.0f) brakeForce += rolling;
    s.wheels.SetEngineForce(index, engineForce);
    s.wheels.SetBrakeForce(index, brakeForce, dt);
    s.wheels.SetSteering(index, ws.steered ? s.steerAngle : 0.0f);
    ++index;
  }

  // Air drag against the motion.
  const Vec3 v = s.chassis->Velocity();
  const float v2 = glm::dot(v, v);
  if (v2 > 1e-4f) s.chassis->AddForce(-v * std::sqrt(v2) * brakes_.dragArea);
}

void VehicleController::Start() {
  if (engineOnAtStart_) StartEngine();
}

void VehicleController::Update() {
  const double t = Time().Time();
  const bool phase = blinkInterval_ > 0.0f && std::fmod(t, 2.0 * blinkInterval_) < blinkInterval_;
  const bool left = phase && (indicator_ == IndicatorState::Left || indicator_ == IndicatorState::All);
  const bool right = phase && (indicator_ == IndicatorState::Right || indicator_ == IndicatorState::All);
  if (left != leftLit_)
    for (auto& o : leftIndicators_)
      if (o) o->SetActive(left);
  if (right != rightLit_)
    for (auto& o : rightIndicators_)
      if (o) o->SetActive(right);
  leftLit_ = left;
  rightLit_ = right;

  // Below this the engine has all but stopped: silence rather than a growl at a crawl.
  constexpr float kAudiblePitch = 0.05f;
  const float pitch = EngineSoundPitch();
  for (auto& ref : engineSounds_) {
    AudioSource* sound = ref.Get();
    if (!sound) continue;
    sound->pitch = std::max(pitch, kAudiblePitch);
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
  if (rpm < engine_.idleRpm) return engine_.idleRpm > 0.0f ? minPitch_ * rpm / engine_.idleRpm : 0.0f;
  return minPitch_ + (maxPitch_ - minPitch_) * impl_->engine.RevFraction();
}

void VehicleController::SetSemiAutomaticGear(bool semi) {
  semiAutomatic_ = semi;
  impl_->gearbox.SetSemiAutomatic(semi);
}
bool VehicleController::SemiAutomaticGear() const { return impl_->gearbox.SemiAutomatic(); }
void VehicleController::StartGearChange(int gear) { impl_->gearbox.StartGearChange(gear); }
void VehicleController::SetNeutral(bool neutral) { impl_->gearbox.SetNeutral(neutral); }
bool VehicleController::Neutral() const { return impl_->gearbox.Neutral(); }
int VehicleController::Gear() const { return impl_->gearbox.Gear(); }
bool VehicleController::Shifting() const { return impl_->gearbox.Shifting(); }

bool VehicleController::IsActivePlayerVehicle() const { return playerControlled_ && IsActiveAndEnabled(); }

void VehicleController::SetInput(const VehicleInput& input) { impl_->override = input; }
void VehicleController::ClearInput() { impl_->override.reset(); }
const VehicleInput& VehicleController::AppliedInput() const { return impl_->applied; }
float VehicleController::BrakeLevel() const { return impl_->brakeLevel; }

void VehicleController::SetIndicator(IndicatorState state) { indicator_ = state; }

float VehicleController::SpeedKmh() const { return impl_->speed * 3.6f; }
float VehicleController::SteerAngle() const { return impl_->steerAngle; }

float VehicleController::MaxSteerAngle() const {
  const float t = steering_.highSpeed > 0.0f ? std::clamp(std::abs(SpeedKmh()) / steering_.highSpeed, 0.0f, 1.0f) : 0.0f;
  return (steering_.maxAngle + (steering_.highSpeedAngle - steering_.maxAngle) * t) * kPi / 180.0f;
}

int VehicleController::WheelsInContact() const {
  int n = 0;
  for (auto& w : wheels_) n += w && w->State().inContact;
  return n;
}

void VehicleController::SetWheels(std::vector<Ref<VehicleWheel>> wheels) {
  wheels_ = std::move(wheels);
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
  return std::max(1.0f, std::abs(front.z / static_cast<float>(n) - RearAxleLocal().z));
}

}  // namespace platform
