// Scene-file names and fields of the vehicle components.
#include "platform/audio/audio_source.h"
#include "platform/engine/component_registry.h"
#include "platform/vehicle/autopilot.h"
#include "platform/vehicle/chase_camera.h"
#include "platform/vehicle/chase_camera_drag.h"
#include "platform/vehicle/drive_button.h"
#include "platform/vehicle/mobile_controls.h"
#include "platform/vehicle/settings_codec.h"
#include "platform/vehicle/steering_wheel.h"
#include "platform/vehicle/trailer_hitch.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_system.h"
#include "platform/vehicle/vehicle_trailer.h"
#include "platform/vehicle/vehicle_wheel.h"

// Stands ahead of RegisterVehicleComponents because an explicit specialization must be declared
// before the first use that would instantiate it. Read and Write each spell out the same twelve
// keys, so a new WheelSettings field needs an entry in both, or its value is lost between writing
// and reading.
template <>
struct platform::FieldCodec<platform::WheelSettings> {
  static void Read(JsonView j, const FieldContext& c, WheelSettings& out) {
    // The copy starts as out, so a field the reader does not assign keeps the value out already
    // had, for example the default radius of 0.5 in a fresh WheelSettings.
    WheelSettings s = out;
    ObjectFields f(j, c, "wheel settings");
    // The calls chain, each pairing one key with the member of the copy it fills. A key must match
    // its spelling in Write to the letter.
    f("radius", s.radius)("suspensionRestLength", s.suspension_rest_length)("suspensionTravel", s.suspension_travel)(
        "suspensionStiffness", s.suspension_stiffness)("dampingCompression", s.damping_compression)(
        "dampingRelaxation", s.damping_relaxation)("frictionSlip", s.friction_slip)("rollInfluence", s.roll_influence)(
        "steered", s.steered)("driven", s.driven)("braked", s.braked)("handbrake", s.handbrake);
    f.Finish();
    // Assigned last: if reading a field or Finish throws, out still holds its earlier settings
    // whole, not a mix of old and new.
    out = s;
  }
  // Puts out all the fields, also those still at their defaults, so written settings keep their
  // values when a default in WheelSettings changes later.
  static Json Write(const WheelSettings& s) {
    return Json{{"radius", s.radius},
                {"suspensionRestLength", s.suspension_rest_length},
                {"suspensionTravel", s.suspension_travel},
                {"suspensionStiffness", s.suspension_stiffness},
                {"dampingCompression", s.damping_compression},
                {"dampingRelaxation", s.damping_relaxation},
                {"frictionSlip", s.friction_slip},
                {"rollInfluence", s.roll_influence},
                {"steered", s.steered},
                {"driven", s.driven},
                {"braked", s.braked},
                {"handbrake", s.handbrake}};
  }
};

namespace platform {

// Ties names to C++ members through member pointers. Classes such as VehicleWheel and
// VehicleTrailer keep those members private and befriend this function by its exact signature, so
// a change of signature has to be made in their friend declarations too. After renaming a member
// only the pointer needs to follow; the string can stay, and with it the scenes that use it.
void RegisterVehicleComponents(ComponentRegistry& registry) {
  // Only the settings are registered. The contact state and the captured rest pose belong to the
  // running simulation and stay out.
  registry.Register<VehicleWheel>("VehicleWheel").Field("settings", &VehicleWheel::settings_);
  // Besides its fields this component registers two methods, which makes StartEngine and
  // StopEngine known to the registry by name.
  registry.Register<VehicleController>("VehicleController")
      .Field("engine", &VehicleController::engine_)
      .Field("transmission", &VehicleController::transmission_)
      .Field("steering", &VehicleController::steering_)
      .Field("brakes", &VehicleController::brakes_)
      .Field("wheels", &VehicleController::wheels_)
      .Field("leftIndicators", &VehicleController::left_indicators_)
      .Field("rightIndicators", &VehicleController::right_indicators_)
      .Field("engineSounds", &VehicleController::engine_sounds_)
      .Field("blinkInterval", &VehicleController::blink_interval_)
      .Field("minPitch", &VehicleController::min_pitch_)
      .Field("maxPitch", &VehicleController::max_pitch_)
      .Field("playerControlled", &VehicleController::player_controlled_)
      .Field("semiAutomatic", &VehicleController::semi_automatic_)
      .Field("engineOnAtStart", &VehicleController::engine_on_at_start_)
      .Method("StartEngine", &VehicleController::StartEngine)
      .Method("StopEngine", &VehicleController::StopEngine);
  // The impl_ pointer has no entry: the constructor creates it, and OnEnable fills in its world
  // and body.
  registry.Register<VehicleTrailer>("VehicleTrailer")
      .Field("wheels", &VehicleTrailer::wheels_)
      .Field("standingParts", &VehicleTrailer::standing_parts_)
      .Field("brakeTorque", &VehicleTrailer::brake_torque_)
      .Field("rollingResistance", &VehicleTrailer::rolling_resistance_);
  registry.Register<ChaseCamera>("ChaseCamera")
      .Field("target", &ChaseCamera::target_)
      .Field("distance", &ChaseCamera::distance_)
      .Field("height", &ChaseCamera::height_)
      .Field("lookHeight", &ChaseCamera::look_height_)
      .Field("rotationDamping", &ChaseCamera::rotation_damping_)
      .Field("heightDamping", &ChaseCamera::height_damping_)
      .Field("clearance", &ChaseCamera::clearance_)
      .Field("orbitReturn", &ChaseCamera::orbit_return_);
  registry.Register<DriveButton>("DriveButton").Field("control", &DriveButton::control);
  registry.Register<SteeringWheel>("SteeringWheel")
      .Field("maxAngle", &SteeringWheel::maxAngle)
      .Field("returnSpeed", &SteeringWheel::returnSpeed);
  // Key and member are spelled alike here, but nothing links the two: renaming the member does not
  // rename the key.
  registry.Register<MobileControls>("MobileControls")
      .Field("touchButtons", &MobileControls::touchButtons)
      .Field("steeringWheel", &MobileControls::steeringWheel)
      .Field("tilt", &MobileControls::tilt);
  registry.Register<ChaseCameraDrag>("ChaseCameraDrag")
      .Field("camera", &ChaseCameraDrag::camera)
      .Field("radiansPerUnit", &ChaseCameraDrag::radiansPerUnit);
  registry.Register<TrailerHitch>("TrailerHitch")
      .Field("pointTag", &TrailerHitch::point_tag_)
      .Field("trailerWheels", &TrailerHitch::trailer_wheels_)
      .Field("rayLength", &TrailerHitch::ray_length_)
      .Field("connectedAnchor", &TrailerHitch::connected_anchor_)
      .Field("settleSeconds", &TrailerHitch::settle_seconds_)
      .Field("camera", &TrailerHitch::camera_)
      .Field("coupledDistance", &TrailerHitch::coupled_distance_)
      .Field("coupledHeight", &TrailerHitch::coupled_height_);
  registry.Register<Autopilot>("Autopilot")
      .Field("route", &Autopilot::route_)
      .Field("loop", &Autopilot::loop_)
      .Field("cruiseSpeed", &Autopilot::cruise_speed_)
      .Field("cornerSpeed", &Autopilot::corner_speed_)
      .Field("reverseSpeed", &Autopilot::reverse_speed_)
      .Field("arriveRadius", &Autopilot::arrive_radius_)
      .Field("driveOnStart", &Autopilot::drive_on_start_);
}

}  // namespace platform
