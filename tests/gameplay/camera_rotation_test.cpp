// The orbiting camera: a slow drift by itself, drags capped, the zoom while held.
#include <gtest/gtest.h>

#include <cmath>

#include "gameplay/camera_rotation.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/input_system.h"
#include "support/test_support.h"

namespace {

class Orbit : public ::testing::Test {
 protected:
  // The camera starts at an offset of (0, 1.5, -10) from the target, which gives the height of 1.5
  // and the radius of 10 that the drift test expects.
  Orbit() {
    platform::InputOf(engine());
    target = &engine().CreateObject("Stand");
    target->SetLocalPosition({1.0f, 1.5f, 2.0f});
    camera_object = &engine().CreateObject("Camera");
    camera_object->SetLocalPosition({1.0f, 3.0f, -8.0f});
    camera = &camera_object->AddComponent<platform::Camera>();
    camera->fieldOfView = 60.0f;
    orbit = &camera_object->AddComponent<CameraRotation>();
    orbit->vehicleRoot = target;
  }
  platform::Engine& engine() { return harness.engine(); }
  platform::Input& input() { return platform::InputOf(engine()).GetInput(); }
  // The camera's heading around the target, degrees.
  double Heading() {
    // Zero is the target's +z side and the angle grows towards +x, so the starting heading is 180,
    // right where atan2 wraps.
    const platform::Vec3 d = camera_object->WorldPosition() - target->WorldPosition();
    return std::atan2(d.x, d.z) * 180.0 / 3.141592653589793;
  }
  // Average signed turn per frame. The difference is brought back into -180 to 180 because the
  // heading wraps: from 179.98 to -179.97 is -359.95, which becomes 0.05. The whole turn must
  // therefore stay under 180 degrees; 60 frames of drift make about 3.
  double StepOverFrames(int frames) {
    const double before = Heading();
    harness.Frames(frames);
    double step = Heading() - before;
    while (step > 180) step -= 360;
    while (step < -180) step += 360;
    return step / frames;
  }

  testing_support::EngineHarness harness;
  platform::SceneObject* target = nullptr;
  platform::SceneObject* camera_object = nullptr;
  platform::Camera* camera = nullptr;
  CameraRotation* orbit = nullptr;
};

TEST_F(Orbit, DriftsSteadilyAndLooksAtItsTarget) {
  harness.Seconds(3.0);
  // Measured after three seconds so that the speed has settled; abs accepts either direction.
  EXPECT_NEAR(std::abs(StepOverFrames(60)), 0.05, 1e-3) << "0.05 degrees a frame at speed 5";
  EXPECT_NEAR(orbit->x, 0.05f, 1e-4f);
  const platform::Vec3 to_target = glm::normalize(target->WorldPosition() - camera_object->WorldPosition());
  EXPECT_GT(glm::dot(camera_object->Forward(), to_target), 0.9999f);
  const platform::Vec3 offset = camera_object->WorldPosition() - target->WorldPosition();
  EXPECT_NEAR(offset.y, 1.5f, 1e-3f) << "the orbit keeps its height";
  EXPECT_NEAR(std::hypot(offset.x, offset.z), 10.0f, 1e-3f) << "and its radius";
  EXPECT_NEAR(camera->fieldOfView, 60.0f, 0.01f);
}

TEST_F(Orbit, AFastDragIsCappedAndZoomsIn) {
  platform::Vec2 at{600.0f, 500.0f};
  input().PushPointerDown(1, at);
  for (int i = 0; i < 240; ++i) {
    at.x += 400.0f;  // far more than the axis cap
    input().PushPointerMove(1, at);
    harness.Frames(1);
  }
  EXPECT_NEAR(orbit->x, 10.0f, 0.01f);
  // Together with the check above, this says the speed comes up to the cap without passing it.
  EXPECT_LE(orbit->x, 10.0f);
  EXPECT_LT(camera->fieldOfView, 51.0f);
  // The zoom runs from 60 down towards 50, and after 240 held frames must be within a degree of
  // that end.
  EXPECT_GE(camera->fieldOfView, 50.0f);

  // Let go: the orbit eases back to the drift rather than stopping.
  input().PushPointerUp(1, at);
  harness.Frames(10);
  // Strictly between drift and cap after ten frames, which rules out a sudden jump to either.
  EXPECT_GT(orbit->x, 0.05f);
  EXPECT_LT(orbit->x, 10.0f);
  harness.Seconds(3.0);
  EXPECT_NEAR(orbit->x, 0.05f, 1e-3f);
  EXPECT_GT(camera->fieldOfView, 51.0f) << "zooming back out";
}

TEST_F(Orbit, HeldStillWhileStopped) {
  orbit->IsCameraStop = true;
  const platform::Vec3 before = camera_object->WorldPosition();
  harness.Seconds(1.0);
  // Compared exactly, since a stopped camera must not move even slightly.
  EXPECT_EQ(camera_object->WorldPosition(), before);
  EXPECT_EQ(orbit->x, 0.0f);
}

}  // namespace
