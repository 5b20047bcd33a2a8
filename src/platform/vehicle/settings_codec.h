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

class ObjectFields {
 public:
  ObjectFields(const Json& j, const FieldContext& context, const char* what) : json_(j), context_(context) {
    if (!j.is_object()) ThrowExpected(std::string("an object of ") + what, j);
  }
  template <class V>
  ObjectFields& operator()(const char* key, V& out) {
    known_.push_back(key);
    if (auto it = json_.find(key); it != json_.end()) {
      try {
        FieldCodec<V>::Read(*it, context_, out);
      } catch (const FieldError& e) {
        throw FieldError(std::string(key) + ": " + e.what());
      }
    }
    return *this;
  }
  void Finish() const {
    for (auto& [key, value] : json_.items()) {
      bool found = false;
      for (auto& k : known_) found |= key == k;
      if (found) continue;
      std::string list;
      for (auto& k : known_) list += (list.empty() ? "" : ", ") + k;
      throw FieldError("unknown field \"" + key + "\" (known: " + list + ")");
    }
  }

 private:
  const Json& json_;
  const FieldContext& context_;
  std::vector<std::string> known_;
};

}  // namespace platform

template <>
struct platform::FieldCodec<platform::EngineSettings> {
  template <class F>
  static void Each(F&& f, EngineSettings& s) {
    f("maxTorque", s.maxTorque)("idleRpm", s.idleRpm)("maxRpm", s.maxRpm)("torqueCurve", s.torqueCurve)(
        "freeRevRate", s.freeRevRate);
  }
  static void Read(const Json& j, const FieldContext& c, EngineSettings& out) {
    EngineSettings s = out;
    ObjectFields f(j, c, "engine settings");
    Each(f, s);
    f.Finish();
    out = s;
  }
  static Json Write(const EngineSettings& s) {
    return Json{{"maxTorque", s.maxTorque}, {"idleRpm", s.idleRpm}, {"maxRpm", s.maxRpm},
                {"torqueCurve", FieldCodec<std::vector<Vec2>>::Write(s.torqueCurve)}, {"freeRevRate", s.freeRevRate}};
  }
};

template <>
struct platform::FieldCodec<platform::TransmissionSettings> {
  static void Read(const Json& j, const FieldContext& c, TransmissionSettings& out) {
    TransmissionSettings s = out;
    ObjectFields f(j, c, "transmission settings");
    f("gearRatios", s.gearRatios)("reverseRatio", s.reverseRatio)("finalDrive", s.finalDrive)("efficiency", s.efficiency)(
        "shiftUpRpm", s.shiftUpRpm)("shiftDownRpm", s.shiftDownRpm)("shiftTime", s.shiftTime);
    f.Finish();
    if (s.gearRatios.empty()) throw FieldError("gearRatios: at least one forward gear is needed");
    out = s;
  }
  static Json Write(const TransmissionSettings& s) {
    return Json{{"gearRatios", s.gearRatios}, {"reverseRatio", s.reverseRatio}, {"finalDrive", s.finalDrive},
                {"efficiency", s.efficiency}, {"shiftUpRpm", s.shiftUpRpm},   {"shiftDownRpm", s.shiftDownRpm},
                {"shiftTime", s.shiftTime}};
  }
};

template <>
struct platform::FieldCodec<platform::SteeringSettings> {
  static void Read(const Json& j, const FieldContext& c, SteeringSettings& out) {
    SteeringSettings s = out;
    ObjectFields f(j, c, "steering settings");
    f("maxAngle", s.maxAngle)("highSpeedAngle", s.highSpeedAngle)("highSpeed", s.highSpeed)("rate", s.rate);
    f.Finish();
    out = s;
  }
  static Json Write(const SteeringSettings& s) {
    return Json{{"maxAngle", s.maxAngle}, {"highSpeedAngle", s.highSpeedAngle}, {"highSpeed", s.highSpeed}, {"rate", s.rate}};
  }
};

template <>
struct platform::FieldCodec<platform::BrakeSettings> {
  static void Read(const Json& j, const FieldContext& c, BrakeSettings& out) {
    BrakeSettings s = out;
    ObjectFields f(j, c, "brake settings");
    f("brakeTorque", s.brakeTorque)("handbrakeTorque", s.handbrakeTorque)("rollingResistance", s.rollingResistance)(
        "dragArea", s.dragArea);
    f.Finish();
    out = s;
  }
  static Json Write(const BrakeSettings& s) {
    return Json{{"brakeTorque", s.brakeTorque}, {"handbrakeTorque", s.handbrakeTorque},
                {"rollingResistance", s.rollingResistance}, {"dragArea", s.dragArea}};
  }
};
