#pragma once
// VehicleController: the truck. It sits on the object with the chassis RigidBody and turns
// pedals and steering into wheel forces on a ray-cast vehicle: engine (off until started,
// revs, torque curve), gearbox (automatic or semi-automatic, reverse, neutral), brakes,
// speed-sensitive steering, air drag. The player's vehicle reads the process-wide player
// input; an autopilot or a test gives its own with SetInput. Indicator lights blink in scaled
// time, so they stand still with the game paused. The engine sounds play while the engine
// turns, their pitch following the revs. It is the gearbox the HUD's gear lever finds through
// GearControl. Units: m, s, kg, N, N·m, rpm, radians.
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/field_codec.h"
#include "platform/engine/ref.h"
#include "platform/vehicle/gear_control.h"
#include "platform/vehicle/transmission.h"
#include "platform/vehicle/vehicle_engine.h"
#include "platform/vehicle/vehicle_input.h"

namespace platform {

class AudioSource;
class ComponentRegistry;
class RigidBody;
class SceneObject;
class VehicleWheel;

enum class IndicatorState { Off, Left, Right, All };

struct SteeringSettings {
  float max_angle = 35.0f;          // degrees at walking pace
  float high_speed_angle = 10.0f;    // degrees at highSpeed and above
  float high_speed = 80.0f;         // km/h
  float rate = 2.5f;               // full range per second (input units)
};

struct BrakeSettings {
  float brake_torque = 15000.0f;     // N·m per braked wheel at a full pedal
  float handbrake_torque = 20000.0f; // N·m per handbrake wheel
  float rolling_resistance = 0.012f; // of the weight
  float drag_area = 4.0f;            // N per (m/s)², half air density times drag coefficient times area
};

static_assert(Transmission::kReverse == GearControl::kReverseGear);

class VehicleController final : public Component, public GearControl {
 public:
  VehicleController();
  ~VehicleController() override;

  // Engine.
  void StartEngine();
  void StopEngine();
  bool EngineRunning() const;
  float Rpm() const;
  // For the engine sound: minPitch at idle to maxPitch at the limiter, falling to 0 when off.
  float EngineSoundPitch() const;

  // Gearbox. Gear(): -1 reverse, 1..N forward.
  void SetSemiAutomaticGear(bool semi) override;
  bool SemiAutomaticGear() const;
  void StartGearChange(int gear) override;
  void SetNeutral(bool neutral) override;
  bool Neutral() const;
  int Gear() const;
  bool Shifting() const;

  // The parking brake: on, the truck stands on its handbrake whatever the pedals say. A truck
  // whose engine is off keeps it on anyway.
  void SetParkingBrake(bool on) { parking_brake_ = on; }
  bool ParkingBrake() const { return parking_brake_; }

  // Input.
  void SetInput(const VehicleInput& input);
  void ClearInput();
  // What the last step drove with, after the gearbox's pedal swap in automatic reverse.
  const VehicleInput& AppliedInput() const;
  // 0..1: the brake the wheels felt last step, the handbrake counting as full.
  float BrakeLevel() const;

  // Indicators.
  void SetIndicator(IndicatorState state);
  IndicatorState Indicator() const { return indicator_; }
  bool LeftLightsLit() const { return left_lit_; }
  bool RightLightsLit() const { return right_lit_; }

  // Motion.
  float SpeedKmh() const;  // signed: negative when rolling backwards
  float SteerAngle() const;  // radians, positive to the right
  float MaxSteerAngle() const;  // radians, at the present speed
  int WheelsInContact() const;
  const std::vector<Ref<VehicleWheel>>& Wheels() const { return wheels_; }
  // Chassis-local centre of the unsteered axles and the distance to the steered ones.
  Vec3 RearAxleLocal() const;
  float Wheelbase() const;

  EngineSettings& EngineConfig() { return engine_; }
  TransmissionSettings& TransmissionConfig() { return transmission_; }
  SteeringSettings& SteeringConfig() { return steering_; }
  BrakeSettings& BrakeConfig() { return brakes_; }
  void SetWheels(std::vector<Ref<VehicleWheel>> wheels);
  void SetPlayerControlled(bool player) { player_controlled_ = player; }
  bool PlayerControlled() const { return player_controlled_; }
  // The player drives it, and it is in the scene now.
  bool IsActivePlayerVehicle() const override;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

 private:
  friend void RegisterVehicleComponents(ComponentRegistry&);
  struct Impl;
  void Step(Impl& state, float step_seconds);

  EngineSettings engine_;
  TransmissionSettings transmission_;
  SteeringSettings steering_;
  BrakeSettings brakes_;
  std::vector<Ref<VehicleWheel>> wheels_;
  std::vector<Ref<SceneObject>> left_indicators_;
  std::vector<Ref<SceneObject>> right_indicators_;
  std::vector<Ref<AudioSource>> engine_sounds_;  // looped; played and pitched from the revs
  float blink_interval_ = 0.4f;  // s on, then s off
  float min_pitch_ = 0.7f;
  float max_pitch_ = 1.8f;
  bool player_controlled_ = true;
  bool semi_automatic_ = false;
  bool engine_on_at_start_ = false;  // a proving ground's truck is ready to drive
  bool parking_brake_ = false;

  IndicatorState indicator_ = IndicatorState::Off;
  bool left_lit_ = false;
  bool right_lit_ = false;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform

template <>
struct platform::EnumNames<platform::IndicatorState> {
  static constexpr std::array<std::string_view, 4> names{"Off", "Left", "Right", "All"};
};
