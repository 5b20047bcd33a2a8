/*
 * Reads and writes the vehicle settings structs as JSON objects. Each codec's Read copies the
 * target, lets an ObjectFields fill the copy key by key, calls Finish to reject stray keys, and
 * assigns the copy back last. An error on the way is thrown before that assignment, so the target
 * keeps its old values. Write lists its keys separately, so a new field has to be added on both
 * sides.
 */
#pragma once
// Scene-file codecs for settings structs: a JSON object whose keys are the struct's fields.
// Unknown keys are errors; missing ones keep their defaults.
#include <string>
#include <vector>

#include "platform/engine/field_codec.h"
#include "platform/vehicle/transmission.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_engine.h"

namespace platform {

// A short-lived helper for one Read call: it keeps a reference to the context, which must outlive
// it. Calls chain because operator() returns the object itself.
class ObjectFields {
 public:
  ObjectFields(JsonView j, const FieldContext& context, const char* what) : json_(j), context_(context) {
    if (!j.is_object()) ThrowExpected(std::string("an object of ") + what, j);
  }
  template <class V>
  ObjectFields& operator()(const char* key, V& out) {
    // Recorded even when the key is absent, so that Finish knows the full set and can list it in
    // its message.
    known_.push_back(key);
    if (const JsonView value = json_[key]; value.exists()) {
      try {
        FieldCodec<V>::Read(value, context_, out);
      } catch (const FieldError& e) {
        // Puts the key in front, so an error from a nested value names the field it came from.
        throw FieldError(std::string(key) + ": " + e.what());
      }
    }
    return *this;
  }
  // Call it after the last field: a key not yet registered would be reported as unknown. Left out,
  // a misspelt key would pass silently and its field would keep the default.
  void Finish() const {
    for (auto& [key, value] : json_.items()) {
      bool found = false;
      for (auto& k : known_) found |= key == k;
      if (found) continue;
      std::string list;
      for (auto& k : known_) list += (list.empty() ? "" : ", ") + k;
      throw FieldError("unknown field \"" + std::string(key) + "\" (known: " + list + ")");
    }
  }

 private:
  JsonView json_;
  const FieldContext& context_;
  std::vector<std::string> known_;
};

}  // namespace platform

template <>
struct platform::FieldCodec<platform::EngineSettings> {
  // Names the fields through a callable that returns something callable again, as ObjectFields
  // does.
  template <class F>
  static void Each(F&& f, EngineSettings& s) {
    f("maxTorque", s.max_torque)("idleRpm", s.idle_rpm)("maxRpm", s.max_rpm)("torqueCurve", s.torque_curve)(
        "freeRevRate", s.free_rev_rate);
  }
  static void Read(JsonView j, const FieldContext& c, EngineSettings& out) {
    // Starting from the current values is what lets missing keys keep them. The truck builder, for
    // one, gives no torqueCurve or freeRevRate.
    EngineSettings s = out;
    ObjectFields f(j, c, "engine settings");
    Each(f, s);
    f.Finish();
    out = s;
  }
  // Keys must be spelt as in Each, or Read would refuse what was written here.
  static Json Write(const EngineSettings& s) {
    return Json{{"maxTorque", s.max_torque}, {"idleRpm", s.idle_rpm}, {"maxRpm", s.max_rpm},
                {"torqueCurve", FieldCodec<std::vector<Vec2>>::Write(s.torque_curve)}, {"freeRevRate", s.free_rev_rate}};
  }
};

template <>
struct platform::FieldCodec<platform::TransmissionSettings> {
  static void Read(JsonView j, const FieldContext& c, TransmissionSettings& out) {
    TransmissionSettings s = out;
    ObjectFields f(j, c, "transmission settings");
    f("gearRatios", s.gear_ratios)("reverseRatio", s.reverse_ratio)("finalDrive", s.final_drive)("efficiency", s.efficiency)(
        "shiftUpRpm", s.shift_up_rpm)("shiftDownRpm", s.shift_down_rpm)("shiftTime", s.shift_time);
    f.Finish();
    // Tests the merged result, so a list that is empty in the JSON and one left empty by default
    // both fail, before the target changes.
    if (s.gear_ratios.empty()) throw FieldError("gearRatios: at least one forward gear is needed");
    out = s;
  }
  static Json Write(const TransmissionSettings& s) {
    return Json{{"gearRatios", s.gear_ratios}, {"reverseRatio", s.reverse_ratio}, {"finalDrive", s.final_drive},
                {"efficiency", s.efficiency}, {"shiftUpRpm", s.shift_up_rpm},   {"shiftDownRpm", s.shift_down_rpm},
                {"shiftTime", s.shift_time}};
  }
};

template <>
struct platform::FieldCodec<platform::SteeringSettings> {
  static void Read(JsonView j, const FieldContext& c, SteeringSettings& out) {
    SteeringSettings s = out;
    ObjectFields f(j, c, "steering settings");
    f("maxAngle", s.max_angle)("highSpeedAngle", s.high_speed_angle)("highSpeed", s.high_speed)("rate", s.rate);
    f.Finish();
    out = s;
  }
  static Json Write(const SteeringSettings& s) {
    return Json{{"maxAngle", s.max_angle}, {"highSpeedAngle", s.high_speed_angle}, {"highSpeed", s.high_speed}, {"rate", s.rate}};
  }
};

template <>
struct platform::FieldCodec<platform::BrakeSettings> {
  // A partial object is enough: given just brakeTorque and handbrakeTorque, the rolling resistance
  // and drag area stay as they were in the target.
  static void Read(JsonView j, const FieldContext& c, BrakeSettings& out) {
    BrakeSettings s = out;
    ObjectFields f(j, c, "brake settings");
    f("brakeTorque", s.brake_torque)("handbrakeTorque", s.handbrake_torque)("rollingResistance", s.rolling_resistance)(
        "dragArea", s.drag_area);
    f.Finish();
    out = s;
  }
  static Json Write(const BrakeSettings& s) {
    return Json{{"brakeTorque", s.brake_torque}, {"handbrakeTorque", s.handbrake_torque},
                {"rollingResistance", s.rolling_resistance}, {"dragArea", s.drag_area}};
  }
};
