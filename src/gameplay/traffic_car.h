#pragma once
// TrafficCar: a city car that drives a closed loop of points at its own pace and brakes for
// whatever stands ahead in its lane — another car, a walker, the player's truck and trailer —
// so it queues behind them instead of driving through. It moves its object (a kinematic body)
// once per physics step, on scaled time, so a paused game holds the traffic still.
//
// Two cars that meet nose to side at a junction would each wait for the other; the one whose
// name sorts first then goes.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace platform {
class SceneObject;
}  // namespace platform

class TrafficCar : public platform::Component {
 public:
  platform::Ref<platform::SceneObject> loop;  // its children are the loop's points, in driving order
  float startDistance = 0.0f;  // m along the loop where the car begins
  float speed = 8.0f;          // m/s on the straight
  float acceleration = 2.0f;   // m/s²
  float braking = 5.0f;        // m/s², for what stands ahead
  float cornerGrip = 2.2f;     // m/s² of sideways pull allowed in bends
  float lookAhead = 16.0f;     // m in front of the bumper that it watches
  float stopGap = 2.5f;        // m it keeps from what it stops behind
  float length = 4.3f;         // m, bumper to bumper
  float width = 1.8f;          // m

  float Distance() const { return distance_; }
  float Speed() const { return current_; }
  // What it brakes for now, or nullptr.
  platform::SceneObject* BlockedBy() const { return blocked_by_.Get(); }

  void Start() override;
  void FixedUpdate() override;

 private:
  void ReadLoop();
  // Position and unit heading at distance s along the loop.
  void Sample(float s, platform::Vec3& at, platform::Vec3& heading) const;
  // Metres to the nearest thing ahead in the lane, within lookAhead; blocked_by_ names it.
  float Clearance();
  // The highest speed that takes the bends in the next stretch within cornerGrip.
  float CornerLimit() const;
  void Place();

  std::vector<platform::Vec3> points_;
  std::vector<float> along_;  // m from the first point to each point
  float total_ = 0.0f;
  float distance_ = 0.0f;
  float current_ = 0.0f;
  platform::Ref<platform::SceneObject> blocked_by_;
};
