#pragma once
// TrafficWatch: the autoplay's eyes on what moves — the city's cars and the people walking
// their crossings, all of which end the level when hit. It keeps track of where each one is
// going and tells the driver how fast it may go so as to stop short of anything that is, or is
// about to be, in front of the rig, as a careful driver gives way.
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace platform {
class Engine;
class SceneObject;
}  // namespace platform

class TrafficWatch {
 public:
  explicit TrafficWatch(platform::Engine& engine);

  // Once per frame: where everything that moves is, and how fast it goes.
  void Look();
  // The speed (km/h) to stop before the nearest mover in the corridor ahead of the front of
  // the rig (heading flat, half_width across); negative when nothing is in the way.
  float SpeedCap(const platform::Vec3& front, const platform::Vec3& heading, float half_width);
  // What the last cap stops the rig for (the nearest), or nullptr.
  platform::SceneObject* Blocker() const { return blocker_.Get(); }

 private:
  struct Mover {
    platform::Ref<platform::SceneObject> object;
    platform::Vec3 last{0.0f};
    platform::Vec3 velocity{0.0f};  // m/s, flat
  };
  platform::Engine& engine_;
  std::vector<Mover> movers_;
  double last_time_ = -1.0;
  double gathered_ = -1e9;  // when the scene was last searched for movers
  platform::Ref<platform::SceneObject> blocker_;
};
