// The on-screen driving controls: the controls of the control mode, pedal and steer buttons
// into the player's HUD input, and the drag that swings the chase camera round the truck.
#include <gtest/gtest.h>

#include "platform/engine/scene_object.h"
#include "platform/ui/input_system.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/chase_camera.h"
#include "platform/vehicle/chase_camera_drag.h"
#include "platform/vehicle/drive_button.h"
#include "platform/vehicle/mobile_controls.h"
#include "platform/vehicle/vehicle_system.h"
#include "support/test_support.h"

namespace vehicle_test {
namespace {

using platform::ControlMode;
using platform::SceneObject;

// Each test gets its own engine through the harness, with vehicles installed and one canvas ready.
// Input is pushed through input() and takes effect when the harness runs frames, so a test pushes,
// runs a frame and then checks.
class DriveControls : public ::testing::Test {
 protected:
  DriveControls() {
    vehicles_ = &platform::InstallVehicles(engine());
    canvas_ = &engine().CreateObject("Canvas");
    canvas_->AddComponent<platform::UiCanvas>();
  }
  platform::Engine& engine() { return harness_.engine(); }
  platform::Input& input() { return platform::InputOf(engine()).GetInput(); }
  // Both anchors sit at the parent's zero corner, so centre is measured from that corner and
  // sizeDelta is the widget's whole size. A null parent means the fixture's canvas.
  SceneObject& Widget(const char* name, platform::Vec2 centre, platform::Vec2 size, SceneObject* parent = nullptr) {
    SceneObject& o = engine().CreateObject(name, parent ? parent : canvas_);
    auto& rect = o.AddComponent<platform::UiRect>();
    rect.anchorMin = rect.anchorMax = platform::Vec2(0.0f);
    rect.anchoredPosition = centre;
    rect.sizeDelta = size;
    o.AddComponent<platform::UiImage>();
    return o;
  }

  testing_support::EngineHarness harness_;
  platform::VehicleSystem* vehicles_ = nullptr;
  SceneObject* canvas_ = nullptr;
};

TEST_F(DriveControls, EachModeShowsItsOwnControls) {
  SceneObject& panel = engine().CreateObject("Panel", canvas_);
  auto& controls = panel.AddComponent<platform::MobileControls>();
  SceneObject& buttons = engine().CreateObject("Buttons", &panel);
  SceneObject& wheel = engine().CreateObject("Wheel", &panel);
  SceneObject& hint = engine().CreateObject("Hint", &panel);
  controls.touchButtons = {&buttons};
  controls.steeringWheel = {&wheel};
  controls.tilt = {&hint};
  struct Shown {
    ControlMode mode;
    bool buttons, wheel, hint;
  };
  // Each row expects exactly one control to be active, so a control left showing from the previous
  // mode fails the next row.
  for (const Shown s : {Shown{ControlMode::SteeringWheel, false, true, false}, Shown{ControlMode::Tilt, false, false, true},
                        Shown{ControlMode::TouchButtons, true, false, false}}) {
    vehicles_->SetMode(s.mode);
    harness_.Frames(1);
    EXPECT_EQ(buttons.ActiveSelf(), s.buttons);
    EXPECT_EQ(wheel.ActiveSelf(), s.wheel);
    EXPECT_EQ(hint.ActiveSelf(), s.hint);
  }
}

TEST_F(DriveControls, PedalsWriteTheHudInputWhileHeldAndLetGoWhenHidden) {
  SceneObject& gas = Widget("Gas", {300, 300}, {100, 200});
  auto& button = gas.AddComponent<platform::UiButton>();
  gas.AddComponent<platform::DriveButton>().control = platform::DriveControl::Gas;
  SceneObject& left = Widget("Left", {600, 300}, {100, 100});
  left.AddComponent<platform::UiButton>();
  left.AddComponent<platform::DriveButton>().control = platform::DriveControl::SteerLeft;
  // The frame must run before the fingers go down: the pointer positions below come from
  // LastUiFrame, and the result of Find is dereferenced unchecked.
  harness_.Frames(1);
  // A finger on each.
  input().PushPointerDown(1, platform::InputOf(engine()).LastUiFrame().ToScreen(
                                 *platform::InputOf(engine()).LastUiFrame().Find(gas), {300, 300}));
  // A second pointer id keeps this finger separate from the one on the gas, so both buttons are
  // held at once.
  input().PushPointerDown(2, platform::InputOf(engine()).LastUiFrame().ToScreen(
                                 *platform::InputOf(engine()).LastUiFrame().Find(left), {600, 300}));
  harness_.Frames(2);
  EXPECT_TRUE(button.Pressed());
  EXPECT_TRUE(vehicles_->Player().hud.gas);
  EXPECT_TRUE(vehicles_->Player().hud.left);
  // Left is the negative end of steer, so full left lies near -1 while full gas lies near +1.
  EXPECT_LT(vehicles_->PlayerInput().steer, -0.99f);
  EXPECT_GT(vehicles_->PlayerInput().throttle, 0.99f);
  // No pointer-up is sent. Hiding the pedal must itself release gas, while left stays set because
  // its own button is still shown and held.
  gas.SetActive(false);
  harness_.Frames(1);
  EXPECT_FALSE(vehicles_->Player().hud.gas) << "hidden with the finger still down";
  EXPECT_TRUE(vehicles_->Player().hud.left);
}

TEST_F(DriveControls, ADragSwingsTheChaseCameraAndItEasesBack) {
  SceneObject& truck = engine().CreateObject("Truck");
  SceneObject& camera = engine().CreateObject("Camera");
  auto& chase = camera.AddComponent<platform::ChaseCamera>();
  chase.SetTarget(&truck);
  // Centred on (960, 540) at 1920 by 1080, the area spans the canvas, so the whole drag from x 960
  // to 1360 stays on it.
  SceneObject& area = Widget("Drag", {960, 540}, {1920, 1080});
  auto& drag = area.AddComponent<platform::ChaseCameraDrag>();
  drag.camera = &chase;
  // The camera needs frames to take its place behind the truck before that position is recorded as
  // the reference for the later checks.
  harness_.Frames(2);
  const platform::Vec3 behind = camera.WorldPosition();
  EXPECT_LT(behind.z, -5.0f) << "behind the truck to start with";

  input().PushPointerDown(1, {960, 540});
  harness_.Frames(1);
  // Ten moves of 40 add up to 400, ending at x = 960 + 400 = 1360. A drag to the right gives a
  // negative orbit angle, hence -400 times radiansPerUnit.
  for (int i = 0; i < 10; ++i) {
    input().PushPointerMove(1, {960.0f + 40.0f * static_cast<float>(i + 1), 540});
    harness_.Frames(1);
  }
  EXPECT_TRUE(drag.Held());
  EXPECT_NEAR(chase.OrbitAngle(), -400.0f * drag.radiansPerUnit, 0.01f);
  // Frames without pointer moves show that easing back does not begin while the finger is down.
  harness_.Frames(30);
  EXPECT_NEAR(chase.OrbitAngle(), -400.0f * drag.radiansPerUnit, 0.01f) << "held, the swing stays";
  EXPECT_GT(glm::length(camera.WorldPosition() - behind), 5.0f);

  // The release is at the last dragged position, so it adds no further swing.
  input().PushPointerUp(1, {1360, 540});
  harness_.Frames(1);
  EXPECT_FALSE(drag.Held());
  harness_.Seconds(3);
  EXPECT_NEAR(chase.OrbitAngle(), 0.0f, 0.01f);
  EXPECT_LT(glm::length(camera.WorldPosition() - behind), 0.1f) << "back behind the truck";
}

}  // namespace
}  // namespace vehicle_test
