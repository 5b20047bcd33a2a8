// Scene-file names and fields of the walker components.
#include "platform/engine/component_registry.h"
#include "platform/ui/joystick.h"
#include "platform/walker/first_person_walker.h"
#include "platform/walker/walk_path.h"
#include "platform/walker/walker_system.h"

namespace platform {

// The strings are what scene files say, so a member can be renamed freely but a changed string no
// longer matches existing scenes. The member pointers are private, which is why the class names
// this function a friend. Running state such as yaw_ and placed_ is left out: it is rebuilt when
// the walker is enabled or steps.
void RegisterWalkerComponents(ComponentRegistry& registry) {
  registry.Register<FirstPersonWalker>("FirstPersonWalker")
      .Field("head", &FirstPersonWalker::head_)
      .Field("moveJoystick", &FirstPersonWalker::move_joystick_)
      .Field("lookArea", &FirstPersonWalker::look_area_)
      .Field("playerControlled", &FirstPersonWalker::player_controlled_)
      .Field("walkSpeed", &FirstPersonWalker::walk_speed_)
      .Field("stepHeight", &FirstPersonWalker::step_height_)
      .Field("maxSlope", &FirstPersonWalker::max_slope_)
      .Field("skinWidth", &FirstPersonWalker::skin_width_)
      .Field("groundAcceleration", &FirstPersonWalker::ground_acceleration_)
      .Field("airAcceleration", &FirstPersonWalker::air_acceleration_)
      .Field("lookDegreesPerPixel", &FirstPersonWalker::look_degrees_per_pixel_)
      .Field("stickLookSpeed", &FirstPersonWalker::stick_look_speed_)
      .Field("minPitch", &FirstPersonWalker::min_pitch_)
      .Field("maxPitch", &FirstPersonWalker::max_pitch_);
  // The points are not a scene field; they come from SetPath at run time.
  registry.Register<WalkerPathFollower>("WalkerPathFollower").Field("reach", &WalkerPathFollower::reach_);
}

}  // namespace platform
