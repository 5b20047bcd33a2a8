/*
 * Tells the component registry which text name stands for which member of the agent, obstacle and
 * walkable components. Each name is bound to the member itself rather than to a setter, so no
 * clamping happens on this way in; NavAgent makes up for that with its range check in OnEnable().
 */
#include "platform/engine/component_registry.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_obstacle.h"
#include "platform/nav/nav_walkable.h"
#include "platform/nav/navigation_system.h"

namespace platform {

void RegisterNavComponents(ComponentRegistry& registry) {
  // Private members can be named here because NavAgent declares this function a friend.
  // CheckSettings() repeats some of these strings in its log lines, so keep the spellings alike.
  registry.Register<NavAgent>("NavAgent")
      .Field("speed", &NavAgent::speed_)
      .Field("acceleration", &NavAgent::acceleration_)
      .Field("angularSpeed", &NavAgent::angular_speed_)
      .Field("stoppingDistance", &NavAgent::stopping_distance_)
      .Field("radius", &NavAgent::radius_)
      .Field("height", &NavAgent::height_)
      .Field("autoBraking", &NavAgent::auto_braking_)
      .Field("avoidance", &NavAgent::avoidance_)
      .Field("baseOffset", &NavAgent::base_offset_)
      .Field("isStopped", &NavAgent::stopped_);
  registry.Register<NavObstacle>("NavObstacle")
      .Field("shape", &NavObstacle::shape_)
      .Field("center", &NavObstacle::center_)
      .Field("size", &NavObstacle::size_)
      .Field("radius", &NavObstacle::radius_)
      .Field("height", &NavObstacle::height_)
      .Field("moveThreshold", &NavObstacle::move_threshold_);
  registry.Register<NavWalkable>("NavWalkable")
      .Field("shape", &NavWalkable::shape_)
      .Field("center", &NavWalkable::center_)
      .Field("size", &NavWalkable::size_)
      .Field("walkable", &NavWalkable::walkable_)
      .Field("samplesX", &NavWalkable::samples_x_)
      .Field("samplesZ", &NavWalkable::samples_z_)
      .Field("heights", &NavWalkable::heights_)
      .Field("vertices", &NavWalkable::vertices_)
      .Field("indices", &NavWalkable::indices_);
}

}  // namespace platform
