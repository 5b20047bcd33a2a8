#pragma once
// Small level-like worlds for the coupling, cargo and contact tests, on the game's own wiring:
// flat ground, rigs from the rig catalogue, and (FlowLevel) a level scene with its five trucks,
// three trailers, their coupling and cargo, the HUD's panels and the level controllers, opened
// with GameManager's selections as loading "GamePlay" does.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "core/game_manager.h"
#include "gameplay/game_play.h"
#include "gameplay/level_manager.h"
#include "gameplay/level_mode.h"
#include "gameplay/play_ui.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/physics_world.h"
#include "platform/vehicle/vehicle_controller.h"
#include "support/test_support.h"

namespace platform {
class AudioSource;
class ChaseCamera;
}  // namespace platform

class TrailerAttach;
class TrailerAttachPoint;

namespace flow_test {

using platform::Vec3;

class FlowWorld : public ::testing::Test {
 protected:
  FlowWorld();

  platform::Engine& engine() { return harness.engine(); }
  platform::PhysicsWorld& world() { return *engine().GetSystem<platform::PhysicsWorld>(); }
  void Seconds(double s) { harness.Seconds(s); }
  void Frames(int n) { harness.Frames(n); }
  // Runs frames until this many more physics steps have been taken.
  void Steps(int count);

  // An object from scene-file text (one object entry), added to the running scene.
  platform::SceneObject& Spawn(const nlohmann::json& object);
  // A reference to a rig prefab as the level uses it, at a place on the ground.
  nlohmann::json TruckJson(const std::string& name, Vec3 position, float yaw = 0.0f) const;
  nlohmann::json TrailerJson(const std::string& name, Vec3 position, float yaw) const;
  // A reference to a load prefab (content/prefabs/cargo/<carrier>/<load>.json), shown or not.
  nlohmann::json LoadJson(const std::string& carrier, const std::string& load, bool active = true) const;
  // The "Cargo" group of a carrier: its panel's three loads, hidden.
  nlohmann::json CargoGroupJson(const std::string& carrier, int panel) const;
  // The connected anchor that seats a trailer on this truck, in the truck's frame.
  Vec3 AnchorFor(const std::string& truck) const;
  // Where the truck's coupling sits, in its own frame.
  Vec3 CouplingOf(const std::string& truck) const;

  testing_support::EngineHarness harness;
  nlohmann::json catalogue;
};

struct Selection {
  LevelMode mode = LevelMode::Hill;
  int level = 1;    // 1..15
  int truck = 1;    // Id
  int trailer = 1;  // Id
};

class FlowLevel : public FlowWorld {
 protected:
  static constexpr float kTpsDistance = 22.0f;  // the rig's chase distance once coupled
  static constexpr float kTpsHeight = 7.0f;
  static constexpr float kBodyDistance = 30.0f;  // the body view's
  static constexpr float kBodyHeight = 10.0f;
  static constexpr float kTrailerGap = 6.0f;  // m from the truck's coupling back to the point, at the start

  FlowLevel();

  // Makes the selections and shows the level, as loading "GamePlay" does.
  void Open(const Selection& selection);

  GameManager& Game() { return *GameManager::Instance(); }
  LevelManager& Level() { return *level_; }
  PlayUI& Hud() { return *hud_; }
  platform::SceneObject& At(const std::string& path);
  platform::SceneObject& Truck(int id) { return *level_->Trucks[static_cast<std::size_t>(id - 1)]; }
  // Wherever it is: once coupled it is part of its truck.
  platform::SceneObject& Trailer(int id) { return *level_->Trailers[static_cast<std::size_t>(id - 1)]; }
  GamePlay& Player() { return *GamePlay::Instance(); }
  platform::VehicleController& Vehicle(int id) { return *Truck(id).GetComponent<platform::VehicleController>(); }
  platform::SceneObject& Point(int trailer, int truck);
  platform::SceneObject& Coupling(int truck);
  TrailerAttach& Detector(int truck);
  TrailerAttachPoint& PointOf(int trailer, int truck);
  platform::ChaseCamera& Chase();
  platform::AudioSource& Effects() { return *effects_; }
  int PlayingEffects();

  // Stands the trailer with its point just within the truck's reach: it couples in the next step.
  void StandWithinReach(int truck, int trailer);
  // Reverses the truck onto its trailer with the autopilot; true once coupled.
  bool BackOntoTrailer(int truck, int trailer, double timeout_seconds = 90.0);

 private:
  void BuildLevel();

  platform::SceneObject* scene_ = nullptr;
  LevelManager* level_ = nullptr;
  PlayUI* hud_ = nullptr;
  platform::AudioSource* effects_ = nullptr;
};

}  // namespace flow_test
