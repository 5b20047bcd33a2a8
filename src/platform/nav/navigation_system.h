#pragma once
// NavigationSystem: the engine's path-finding, on Recast and Detour.
//
// It owns the navigation mesh and the crowd. NavWalkable, NavObstacle and NavAgent components
// register with it while enabled. Once per frame, in the Animate phase (after LateUpdate, so
// agents see the poses physics and scripts left), it
//   1. rebuilds the mesh if the walkable set changed (faulty walkables are logged as errors
//      naming the object, and the level then has no mesh);
//   2. re-carves obstacles that moved and rebuilds the tiles they touch;
//   3. places new agents, follows objects moved by hand, and runs the crowd by the scaled frame
//      time (nothing moves while the time scale is 0);
//   4. writes each agent's position and heading back to its object.
//
// Obstacles are carved into the mesh (Detour's tile cache) rather than avoided as moving
// discs: carving keeps agents out of the whole box of a long truck or trailer, where a disc
// would either cover the road beside it or let agents clip its ends, and paths plan round it
// instead of pushing into it.
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/engine_system.h"
#include "platform/nav/nav_crowd.h"
#include "platform/nav/nav_geometry.h"
#include "platform/nav/nav_mesh.h"

namespace platform {

class ComponentRegistry;
class Engine;
class NavAgent;
class NavObstacle;
class NavWalkable;

class NavigationSystem final : public EngineSystem {
 public:
  explicit NavigationSystem(Engine& engine, NavMeshSettings settings = {});
  ~NavigationSystem() override;
  NavigationSystem(const NavigationSystem&) = delete;
  NavigationSystem& operator=(const NavigationSystem&) = delete;

  void Animate(Engine& engine) override;

  const NavMeshSettings& Settings() const { return settings_; }
  void SetSettings(const NavMeshSettings& settings);
  // Triangles added to those of the NavWalkable components (world units).
  void SetExtraGeometry(NavGeometry geometry);
  // Builds the mesh now if anything changed; false (with the reason logged) when it cannot.
  bool RebuildIfNeeded();

  // nullptr until a mesh is built.
  NavMesh* Mesh() const { return mesh_.get(); }
  NavCrowd* Crowd() const { return crowd_.get(); }
  // Every enabled NavWalkable's shape plus the extra geometry.
  NavGeometry CollectGeometry() const;

  // Used by the components.
  void Register(NavWalkable& walkable);
  void Unregister(NavWalkable& walkable);
  void Register(NavAgent& agent);
  void Unregister(NavAgent& agent);
  void Register(NavObstacle& obstacle);
  void Unregister(NavObstacle& obstacle);
  void GeometryChanged() { geometry_dirty_ = true; }
  bool Warp(NavAgent& agent, const Vec3& position);
  // Whether a mesh build is due, so an unplaced agent's destination still waits for it.
  bool MeshPending() const { return geometry_dirty_; }

 private:
  void Rebuild();
  void SyncObstacles(float dt);
  bool Place(NavAgent& agent);
  void SyncAgents();
  void WriteBack(float dt);

  Engine& engine_;
  NavMeshSettings settings_;
  NavGeometry extra_;
  bool geometry_dirty_ = true;
  std::unique_ptr<NavMesh> mesh_;
  std::unique_ptr<NavCrowd> crowd_;
  std::vector<NavWalkable*> walkables_;
  std::vector<NavAgent*> agents_;
  std::vector<NavObstacle*> obstacles_;
};

// The engine's navigation system; creates and installs it on first use.
NavigationSystem& InstallNavigation(Engine& engine);
// Registers NavAgent, NavObstacle and NavWalkable with their scene-file names.
void RegisterNavComponents(ComponentRegistry& registry);

}  // namespace platform
