#include "flow_fixture.h"

#include "game/game_setup.h"
#include "platform/engine/scene_loader.h"
#include "platform/vehicle/rig_models.h"

namespace flow_test {

FlowWorld::FlowWorld() {
  RegisterAllComponents(engine());
  GameSetupOptions options;
  options.audio.output = platform::AudioOutput::Loopback;
  InstallGame(engine(), options);
  catalogue = platform::LoadRigCatalogue(testing_support::ContentDir() / "vehicles" / "rigs.json");
  Spawn(nlohmann::json{{"name", "Ground"},
                       {"position", {0, -0.5, 0}},
                       {"components", {{{"type", "BoxCollider"}, {"size", {600, 1, 600}}}}}});
}

void FlowWorld::Steps(int count) {
  const auto target = world().StepCount() + static_cast<std::uint64_t>(count);
  while (world().StepCount() < target) harness.Frames(1);
}

platform::SceneObject& FlowWorld::Spawn(const nlohmann::json& object) {
  auto roots = platform::ReadSceneJson(engine(), nlohmann::json{{"objects", {object}}}.dump(), "test scene");
  platform::SceneObject& root = *roots.front();
  engine().AdoptRoots(std::move(roots), engine().ActiveSceneName());
  return root;
}

nlohmann::json FlowWorld::TruckJson(const std::string& name, Vec3 position, float yaw) const {
  return platform::BuildTruckObject(platform::FindRigModel(catalogue, "trucks", name),
                                    platform::Placement{"", position, yaw});
}

nlohmann::json FlowWorld::TrailerJson(const std::string& name, Vec3 position, float yaw,
                                      const std::string& shown_point) const {
  return platform::BuildTrailerObject(platform::FindRigModel(catalogue, "trailers", name), catalogue,
                                      platform::Placement{"", position, yaw}, shown_point);
}

nlohmann::json FlowWorld::LoadJson(const std::string& carrier, const std::string& load) const {
  auto prefab = nlohmann::json::parse(testing_support::ReadFile(
      testing_support::ContentDir() / "prefabs" / "cargo" / carrier / (load + ".json")));
  prefab["active"] = true;
  return prefab;
}

std::size_t LogCount(platform::Engine& engine, const std::string& line) { return engine.Log().Count(line); }

}  // namespace flow_test
