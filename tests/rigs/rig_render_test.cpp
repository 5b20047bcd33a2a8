// The rigs on the software renderer: the proving ground from its chase camera, and the
// indicator lamps lighting up in the picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/audio/audio.h"
#include "platform/engine/scene_loader.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/directional_light.h"
#include "platform/render/install.h"
#include "platform/render/render_system.h"
#include "platform/render/screenshot.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_system.h"
#include "rig_fixture.h"
#include "rigs/rig_builder.h"
#include "support/test_support.h"

namespace {

using platform::Vec3;

// An engine with a hidden 320 by 180 window renderer and the rigs installed. No scene is loaded
// here: a test either loads the proving ground or builds the plain stage with CabOverFacingTheEye,
// lets the physics run, and then compares captures.
class RigPictures : public ::testing::Test {
 protected:
  RigPictures() {
    platform::WindowOptions options;
    options.width = 320;
    options.height = 180;
    options.vsync = false;
    options.max_fps = 0;
    options.hidden = true;
    renderer = &platform::InstallWindowRenderer(engine(), options);
    vehicle_test::InstallRigs(engine());
  }
  platform::Engine& engine() { return harness.engine(); }
  platform::Image Capture() { return renderer->Capture(engine()); }

  // The cab-over on a plain ground, the eye in front of it and a little above, looking back.
  platform::VehicleController* CabOverFacingTheEye() {
    auto& ground = engine().CreateObject("Ground");
    // The box is 1 m thick and centred half a metre down, which puts its top face at y = 0.
    ground.SetWorldPosition(Vec3(0.0f, -0.5f, 0.0f));
    ground.AddComponent<platform::BoxCollider>().SetSize(Vec3(100.0f, 1.0f, 100.0f));
    auto& sun = engine().CreateObject("Sun");
    sun.SetLocalEulerAngles(Vec3(50.0f, -35.0f, 0.0f));
    sun.AddComponent<platform::DirectionalLight>();
    auto& eye = engine().CreateObject("Eye");
    eye.SetWorldPosition(Vec3(0.0f, 2.5f, 9.0f));
    // Yaw 180 looks back along -z to the origin, where the truck stands, and a positive pitch
    // looks down. From 2.5 m up and 9 m away, 8 degrees drops the view by about 1.3 m, so the
    // picture is centred some 1.2 m above the origin.
    eye.SetLocalEulerAngles(Vec3(8.0f, 180.0f, 0.0f));
    eye.AddComponent<platform::Camera>().fieldOfView = 40.0f;
    // With no position given the truck is left at the origin, where the eye is aimed.
    auto roots = platform::ReadSceneJson(engine(), R"({"objects": [{"prefab": "rigs/Truck4"}]})", "test truck");
    auto* truck = roots.front()->GetComponent<platform::VehicleController>();
    engine().AdoptRoots(std::move(roots), engine().ActiveSceneName());
    return truck;
  }

  testing_support::EngineHarness harness;
  platform::RenderSystem* renderer = nullptr;
};

// With CARGOHAUL_PICTURE_DIR set, pictures are kept there to look at.
void Keep(const platform::Image& image, const std::string& name) {
  // Without the variable nothing is written. A failed write is ignored, since the pictures are
  // only for looking at and must not decide a test.
  if (const char* dir = std::getenv("CARGOHAUL_PICTURE_DIR")) {
    std::string error;
    platform::WritePng(image, std::filesystem::path(dir) / (name + ".png"), &error);
  }
}

// Pixels whose colour differs by more than a quarter in some channel.
int Changed(const platform::Image& a, const platform::Image& b) {
  // Both images must have the same size, because the loop is bounded by the first one alone. Alpha
  // is not compared. A difference of 64 does not count, 65 does.
  int n = 0;
  for (std::size_t i = 0; i + 3 < a.rgba.size(); i += 4)
    for (int c = 0; c < 3; ++c)
      if (std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])) > 64) {
        ++n;
        // One channel is enough: leaving the loop here keeps a pixel that differs in several
        // channels from counting more than once.
        break;
      }
  return n;
}

TEST_F(RigPictures, TheProvingGroundShowsTheRedTractorUnderTheSkyFromItsChaseCamera) {
  engine().LoadSceneNow("ProvingGround");
  harness.Seconds(1);
  const platform::Image image = Capture();
  ASSERT_TRUE(image.Valid());
  int sky = 0, paint = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const platform::Color c = image.At(x, y);
      // Only the top fifth is searched for sky, rows 0 to 35 of 180. Blue must be bright and also
      // clearly above red, so white or grey does not pass.
      if (y < image.height / 5) sky += c.b > c.r + 0.1f && c.b > 0.5f;
      // Truck3's red, lit or in shade, in the middle of the picture.
      if (std::abs(x - image.width / 2) < image.width / 5) paint += c.r > 0.35f && c.g < 0.5f * c.r && c.b < 0.5f * c.r;
    }
  // For 320 by 180 the top fifth has 11520 pixels, and more than 9216 of them, 80 percent, must be
  // sky.
  EXPECT_GT(sky, image.width * image.height / 5 * 8 / 10) << "the sky fills the top";
  EXPECT_GT(paint, 150) << "the cab shows over the trailer";
}

TEST_F(RigPictures, IndicatorLampsLightUpTheirSideOrBoth) {
  auto* truck = CabOverFacingTheEye();
  harness.Seconds(1.5);  // settled on its springs
  // The baseline for every comparison below. Taken before the truck had settled, it would make the
  // body's own movement count as changed pixels.
  const platform::Image dark = Capture();

  // Switches an indicator on, takes a picture while it is lit, and leaves it off again so that the
  // next call starts from dark. The wait steps frame by frame until a side reports lit, and gives
  // up after 60 frames; the picture then shows no lamps and the counts below fail.
  auto lit = [&](platform::IndicatorState state) {
    truck->SetIndicator(state);
    for (int i = 0; i < 60 && !(truck->LeftLightsLit() || truck->RightLightsLit()); ++i) harness.Frames(1);
    const platform::Image image = Capture();
    truck->SetIndicator(platform::IndicatorState::Off);
    harness.Frames(1);
    return image;
  };
  const int left = Changed(dark, lit(platform::IndicatorState::Left));
  const int right = Changed(dark, lit(platform::IndicatorState::Right));
  const int both = Changed(dark, lit(platform::IndicatorState::All));
  EXPECT_GT(left, 4);
  // The tolerance grows with the count: if the left side changes 20 pixels, the right may differ
  // from it by 12.
  EXPECT_NEAR(right, left, left / 2 + 2) << "the two sides are alike";
  // Both sides together should change about the sum of the two single counts. With 20 and 20 that
  // is 40, give or take 12.
  EXPECT_NEAR(both, left + right, (left + right) / 4 + 2);
  EXPECT_EQ(Changed(dark, Capture()), 0) << "and dark again when off";
}

TEST_F(RigPictures, LampsAndHeadlightBeamsShowWhenSwitchedOn) {
  auto* truck = CabOverFacingTheEye();
  harness.Seconds(1.5);
  const platform::Image dark = Capture();
  platform::SceneObject& lamps = *truck->Object().FindChild("Lights");
  lamps.SetActive(true);
  harness.Frames(1);
  // Counted with the lamps alone, before the beams are switched on, so light on the ground cannot
  // make up for lamps that fail to glow.
  const int lit = Changed(dark, Capture());
  lamps.SetActive(false);
  platform::SceneObject& beams = *truck->Object().FindChild("Headlights");
  beams.SetActive(true);
  harness.Frames(1);
  lamps.SetActive(true);
  harness.Frames(1);
  const platform::Image shining = Capture();
  Keep(shining, "Truck4_lights_on");
  EXPECT_GT(lit, 4) << "the lamps glow";
  // The beams fall on the ground between the truck and the eye: brighter there.
  int brighter = 0;
  // The bottom third and middle third of the picture: rows 120 to 179 and columns 106 to 212,
  // compared pixel by pixel with the dark picture.
  for (int y = dark.height * 2 / 3; y < dark.height; ++y)
    for (int x = dark.width / 3; x < dark.width * 2 / 3; ++x)
      brighter += shining.At(x, y).r > dark.At(x, y).r + 0.03f;
  EXPECT_GT(brighter, 50) << "the beams show";
}

}  // namespace

namespace {

// The in-cab view looks out through the windscreen at the road; the top view looks down on
// the truck's own paint.
TEST_F(RigPictures, TheDriverSeesTheRoadAndTheTopCameraSeesTheTruck) {
  engine().LoadSceneNow("ProvingGround");
  // The scene's own rig and chase camera go, so the pictures come from the cameras of the truck
  // under test. All three paths must exist in the scene, as the results are dereferenced
  // unchecked.
  for (const char* own : {"/Truck3", "/Trailer1", "/ChaseCamera"}) engine().Destroy(*engine().FindByPath(own));
  harness.Frames(1);
  const auto catalogue = rigs::LoadRigCatalogue(testing_support::ContentDir() / "vehicles" / "rigs.json");
  for (const auto& model : catalogue["trucks"]) {
    const std::string name = model["name"];
    SCOPED_TRACE(name);
    auto roots = platform::ReadSceneJson(
        engine(), nlohmann::json{{"objects", {{{"prefab", "rigs/" + name}}}}}.dump(), "views");
    platform::SceneObject& truck = *roots.front();
    engine().AdoptRoots(std::move(roots), engine().ActiveSceneName());
    truck.GetComponent<platform::VehicleController>()->SetPlayerControlled(false);
    harness.Seconds(1);

    truck.FindChild("DriverCamera")->SetActive(true);
    harness.Frames(1);
    platform::Image view = Capture();
    Keep(view, name + "_driver");
    // A little below the middle, over any hood, is mostly the strip's grey asphalt; the top is sky.
    int grey = 0;
    // One row is sampled, at 60 percent of the height, over the middle half of the width: 160
    // pixels, of which more than 96 must be grey. Grey here means red close to blue and not too
    // dark; green is not looked at.
    for (int x = view.width / 4; x < view.width * 3 / 4; ++x) {
      const platform::Color c = view.At(x, view.height * 6 / 10);
      grey += std::abs(c.r - c.b) < 0.12f && c.r > 0.2f;
    }
    EXPECT_GT(grey, view.width / 2 * 6 / 10) << "the road ahead, not glass or paint";
    const platform::Color sky = view.At(view.width / 2, view.height / 8);
    EXPECT_GT(sky.b, sky.r + 0.1f) << "sky above";
    // Switched off before the top camera goes on, so that the truck's two views are never active
    // together.
    truck.FindChild("DriverCamera")->SetActive(false);

    truck.FindChild("TopCamera")->SetActive(true);
    harness.Frames(1);
    view = Capture();
    Keep(view, name + "_top");
    // The cab's paint, lit or in shade, around the middle of the picture.
    const auto& paint = model["look"]["paint"];
    const platform::Color p(paint[0].get<float>(), paint[1].get<float>(), paint[2].get<float>(), 1.0f);
    int painted = 0;
    for (int y = view.height / 4; y < view.height * 3 / 4; ++y)
      for (int x = view.width / 3; x < view.width * 2 / 3; ++x) {
        const platform::Color c = view.At(x, y);
        // Shading scales the paint, so each pixel is tried against four brightness levels, and all
        // three channels must fit the same level. A paint red of 0.5 gives 0.3, 0.4, 0.5 and 0.6,
        // each with 0.1 to either side.
        for (float light : {0.6f, 0.8f, 1.0f, 1.2f})
          if (std::abs(c.r - p.r * light) < 0.1f && std::abs(c.g - p.g * light) < 0.1f &&
              std::abs(c.b - p.b * light) < 0.1f) {
            ++painted;
            break;
          }
      }
    EXPECT_GT(painted, 40) << "the truck under the top camera";
    // The next truck is spawned at the same spot, so this one has to be gone first.
    engine().Destroy(truck);
    harness.Frames(1);
  }
}

}  // namespace
