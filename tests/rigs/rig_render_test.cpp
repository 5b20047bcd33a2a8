// The rigs on the software renderer: the proving ground from its chase camera, and the
// indicator lamps lighting up in the picture.
#include <gtest/gtest.h>

#include "platform/audio/audio.h"
#include "platform/engine/scene_loader.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/directional_light.h"
#include "platform/render/install.h"
#include "platform/render/render_system.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_system.h"
#include "rig_fixture.h"
#include "support/test_support.h"

namespace {

using platform::Vec3;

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

  testing_support::EngineHarness harness;
  platform::RenderSystem* renderer = nullptr;
};

// Pixels whose colour differs by more than a quarter in some channel.
int Changed(const platform::Image& a, const platform::Image& b) {
  int n = 0;
  for (std::size_t i = 0; i + 3 < a.rgba.size(); i += 4)
    for (int c = 0; c < 3; ++c)
      if (std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])) > 64) {
        ++n;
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
      if (y < image.height / 5) sky += c.b > c.r + 0.1f && c.b > 0.5f;
      // Truck3's red, lit or in shade, in the middle of the picture.
      if (std::abs(x - image.width / 2) < image.width / 5) paint += c.r > 0.35f && c.g < 0.5f * c.r && c.b < 0.5f * c.r;
    }
  EXPECT_GT(sky, image.width * image.height / 5 * 8 / 10) << "the sky fills the top";
  EXPECT_GT(paint, 150) << "the cab shows over the trailer";
}

TEST_F(RigPictures, IndicatorLampsLightUpTheirSideOrBoth) {
  auto& ground = engine().CreateObject("Ground");
  ground.SetWorldPosition(Vec3(0.0f, -0.5f, 0.0f));
  ground.AddComponent<platform::BoxCollider>().SetSize(Vec3(100.0f, 1.0f, 100.0f));
  auto& sun = engine().CreateObject("Sun");
  sun.SetLocalEulerAngles(Vec3(50.0f, -35.0f, 0.0f));
  sun.AddComponent<platform::DirectionalLight>();
  // In front of the cab-over and a little above, looking back at it.
  auto& eye = engine().CreateObject("Eye");
  eye.SetWorldPosition(Vec3(0.0f, 2.5f, 9.0f));
  eye.SetLocalEulerAngles(Vec3(8.0f, 180.0f, 0.0f));
  eye.AddComponent<platform::Camera>().fieldOfView = 40.0f;
  auto roots = platform::ReadSceneJson(engine(), R"({"objects": [{"prefab": "rigs/Truck4"}]})", "test truck");
  auto* truck = roots.front()->GetComponent<platform::VehicleController>();
  engine().AdoptRoots(std::move(roots), engine().ActiveSceneName());
  harness.Seconds(1.5);  // settled on its springs
  const platform::Image dark = Capture();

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
  EXPECT_NEAR(right, left, left / 2 + 2) << "the two sides are alike";
  EXPECT_NEAR(both, left + right, (left + right) / 4 + 2);
  EXPECT_EQ(Changed(dark, Capture()), 0) << "and dark again when off";
}

}  // namespace
