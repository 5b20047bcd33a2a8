// Each rig on the menu's showroom stand and the same rig standing in the proving ground, seen
// from the same place (with CARGOHAUL_PICTURE_DIR set, the pair is written there as one
// picture per rig, showroom left); and the showroom model against the driven rig at rest on
// the same plain ground, pixel for pixel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "game/game_setup.h"
#include "platform/engine/scene_loader.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/directional_light.h"
#include "platform/render/render_system.h"
#include "platform/render/screenshot.h"
#include "platform/vehicle/vehicle_controller.h"
#include "rigs/rig_builder.h"
#include "support/test_support.h"

namespace {

using platform::SceneObject;
using platform::Vec3;

constexpr int kWidth = 480, kHeight = 270;

class ShowroomAndRoad : public ::testing::Test {
 protected:
  ShowroomAndRoad() {
    RegisterAllComponents(engine());
    GameSetupOptions setup;
    setup.window = true;
    setup.window_options.width = kWidth;
    setup.window_options.height = kHeight;
    setup.window_options.vsync = false;
    setup.window_options.max_fps = 0;
    setup.window_options.hidden = true;
    setup.audio.output = platform::AudioOutput::Loopback;
    setup.audio.make_clips_at_start = false;
    InstallGame(engine(), setup);
    catalogue = rigs::LoadRigCatalogue(testing_support::ContentDir() / "vehicles" / "rigs.json");
  }
  platform::Engine& engine() { return harness.engine(); }

  // Our eye alone: every other camera and the canvases stand down. The eye is placed from
  // where the rig stands on the ground (ground_y), not from its body, which sinks on springs.
  void LookAt(const SceneObject& rig, Vec3 offset, float ground_y) {
    for (auto* camera : engine().FindObjectsOfType<platform::Camera>())
      if (&camera->Object() != eye_) camera->Object().SetActive(false);
    for (const char* path : {"/Canvas", "/ChaseCamera"})
      if (auto* o = engine().FindByPath(path)) o->SetActive(false);
    if (!eye_) {
      eye_ = &engine().CreateObject("Eye");
      eye_->AddComponent<platform::Camera>().fieldOfView = 40.0f;
    }
    const Vec3 base(rig.WorldPosition().x, ground_y, rig.WorldPosition().z);
    const Vec3 target = base + Vec3(0.0f, 1.6f, 0.0f);
    const Vec3 at = base + rig.WorldRotation() * offset;
    const Vec3 d = target - at;
    eye_->SetWorldPosition(at);
    eye_->SetLocalEulerAngles(Vec3(-glm::degrees(std::atan2(d.y, std::hypot(d.x, d.z))),
                                   glm::degrees(std::atan2(d.x, d.z)), 0.0f));
  }
  platform::Image Capture() {
    harness.Frames(1);
    return engine().GetSystem<platform::RenderSystem>()->Capture(engine());
  }
  // Where the rig is: the pixels that change when it is hidden.
  std::vector<bool> Silhouette(SceneObject& rig, platform::Image* with) {
    *with = Capture();
    rig.SetActive(false);
    const platform::Image without = Capture();
    rig.SetActive(true);
    std::vector<bool> mask(static_cast<std::size_t>(kWidth) * kHeight);
    for (std::size_t i = 0; i < mask.size(); ++i)
      for (int c = 0; c < 3; ++c)
        if (std::abs(int(with->rgba[i * 4 + c]) - int(without.rgba[i * 4 + c])) > 40) mask[i] = true;
    return mask;
  }

  testing_support::EngineHarness harness;
  nlohmann::json catalogue;
  SceneObject* eye_ = nullptr;
};

TEST_F(ShowroomAndRoad, EveryRigOnTheStandIsTheRigOnTheRoad) {
  const char* dir = std::getenv("CARGOHAUL_PICTURE_DIR");
  for (const char* list : {"trucks", "trailers"})
    for (const auto& model : catalogue[list]) {
      const std::string name = model["name"];
      SCOPED_TRACE(name);
      // Three-quarters from the front and a little above, close enough to fill the picture.
      const float length = model["length"].get<float>();
      const Vec3 offset(0.55f * length + 2.0f, 2.2f, 0.75f * length + 3.0f);

      engine().LoadSceneNow("MainMenu");
      eye_ = nullptr;
      harness.Frames(2);
      SceneObject& shown = *engine().FindByPath(std::string("/Showroom/Models/") +
                                                (std::string(list) == "trucks" ? "Trucks/" : "Trailers/") + name);
      for (auto* group : {"/Showroom/Models/Trucks", "/Showroom/Models/Trailers"})
        for (auto* other : engine().FindByPath(group)->Children()) other->SetActive(other == &shown);
      // The stand turns: face the model forward.
      engine().FindByPath("/Showroom/Models")->SetLocalEulerAngles(Vec3(0.0f));
      LookAt(shown, offset, shown.WorldPosition().y);
      platform::Image on_stand;
      const auto stand_mask = Silhouette(shown, &on_stand);

      engine().LoadSceneNow("ProvingGround");
      eye_ = nullptr;
      for (const char* own : {"/Truck3", "/Trailer1"}) engine().Destroy(*engine().FindByPath(own));
      harness.Frames(1);
      auto roots = platform::ReadSceneJson(
          engine(), nlohmann::json{{"objects", {{{"prefab", "rigs/" + name}, {"position", {0, 0, 60}}}}}}.dump(),
          "picture");
      SceneObject& driven = *roots.front();
      engine().AdoptRoots(std::move(roots), engine().ActiveSceneName());
      if (auto* truck = driven.GetComponent<platform::VehicleController>()) truck->SetPlayerControlled(false);
      harness.Seconds(2.5);  // settled on its springs
      LookAt(driven, offset, 0.0f);
      platform::Image on_road;
      const auto road_mask = Silhouette(driven, &on_road);

      // Outlines differ only where stand and road take their shadows differently.
      int both = 0, either = 0;
      for (std::size_t i = 0; i < stand_mask.size(); ++i) {
        both += stand_mask[i] && road_mask[i];
        either += stand_mask[i] || road_mask[i];
      }
      EXPECT_GT(either, kWidth * kHeight / 10) << "the rig fills the picture";
      EXPECT_GT(static_cast<double>(both) / either, 0.5);

      if (dir) {
        platform::Image pair(2 * kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y)
          for (int x = 0; x < kWidth; ++x) {
            std::copy_n(on_stand.Pixel(x, y), 4, pair.Pixel(x, y));
            std::copy_n(on_road.Pixel(x, y), 4, pair.Pixel(kWidth + x, y));
          }
        std::string error;
        EXPECT_TRUE(platform::WritePng(pair, std::filesystem::path(dir) / ("rig_" + name + ".png"), &error)) << error;
      }
    }
}

TEST_F(ShowroomAndRoad, TheShowroomModelIsTheDrivenRigAtRestPixelForPixel) {
  auto& ground = engine().CreateObject("Ground");
  ground.SetWorldPosition(Vec3(0.0f, -0.5f, 0.0f));
  ground.AddComponent<platform::BoxCollider>().SetSize(Vec3(200.0f, 1.0f, 200.0f));
  auto& sun = engine().CreateObject("Sun");
  sun.SetLocalEulerAngles(Vec3(50.0f, -35.0f, 0.0f));
  sun.AddComponent<platform::DirectionalLight>();
  auto spawn = [&](const std::string& prefab) -> SceneObject& {
    auto roots = platform::ReadSceneJson(engine(), nlohmann::json{{"objects", {{{"prefab", prefab}}}}}.dump(), "same");
    SceneObject& root = *roots.front();
    engine().AdoptRoots(std::move(roots), engine().ActiveSceneName());
    return root;
  };
  for (const char* list : {"trucks", "trailers"})
    for (const auto& model : catalogue[list]) {
      const std::string name = model["name"];
      SCOPED_TRACE(name);
      const float length = model["length"].get<float>();
      const Vec3 offset(0.55f * length + 2.0f, 2.2f, 0.75f * length + 3.0f);

      SceneObject& shown = spawn("rigs/" + name + "/display");
      LookAt(shown, offset, 0.0f);
      const platform::Image display = Capture();
      engine().Destroy(shown);
      SceneObject& driven = spawn("rigs/" + name);
      if (auto* truck = driven.GetComponent<platform::VehicleController>()) truck->SetPlayerControlled(false);
      // The coupling marker is the level's guide, not part of the machine.
      if (auto* pick = driven.FindChild("PickPoint")) pick->SetActive(false);
      harness.Seconds(2.5);  // settled on its springs
      LookAt(driven, offset, 0.0f);
      const platform::Image road = Capture();
      engine().Destroy(driven);
      harness.Frames(1);

      int differ = 0;
      for (std::size_t i = 0; i + 3 < display.rgba.size(); i += 4)
        for (int c = 0; c < 3; ++c)
          if (std::abs(int(display.rgba[i + c]) - int(road.rgba[i + c])) > 48) {
            ++differ;
            break;
          }
      // Edges may fall a pixel apart; a different body, ride height or pitch shows far more.
      EXPECT_LT(differ, kWidth * kHeight / 40) << "pixels that differ";
      if (const char* dir = std::getenv("CARGOHAUL_PICTURE_DIR")) {
        std::string error;
        platform::WritePng(display, std::filesystem::path(dir) / ("same_" + name + "_display.png"), &error);
        platform::WritePng(road, std::filesystem::path(dir) / ("same_" + name + "_driven.png"), &error);
      }
    }
}

}  // namespace
