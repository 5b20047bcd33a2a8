/*
 * Turns a driver's wishes into finger presses on the driving HUD. Drive runs once a frame: gear
 * lever first, then pedals, then steering by the control mode the vehicle system reports, and it
 * stops at the first control that cannot be worked. The touches go out through the shared
 * HudHands, whose BeginFrame is not called here, so the owner of the hands has to call it before
 * Drive. The pedal sums and the wheel angle carry over between frames, so a part pedal or a long
 * turn of the wheel takes several calls to come out.
 */
#include "autoplay/hud_driver.h"

#include <algorithm>
#include <cmath>

#include "autoplay/hud_hands.h"
#include "gameplay/play_ui.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/input_system.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/steering_wheel.h"
#include "platform/vehicle/transmission.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_system.h"
#include "sound/gear_lever.h"

namespace {

constexpr float kSteerBand = 0.04f;    // of full lock: close enough to let the buttons go
constexpr float kWheelStep = 35.0f;    // degrees the finger turns the wheel per frame at most
constexpr float kGripRadius = 0.32f;   // of the wheel's size, from its centre
constexpr float kStanding = 0.5f;      // km/h

platform::SceneObject* ObjectOf(const platform::Ref<platform::UiRect>& rect) {
  return rect ? &rect->Object() : nullptr;
}

}  // namespace

HudDriver::HudDriver(HudHands& hands, PlayUI& hud, platform::VehicleController& truck)
    : hands_(hands), hud_(&hud), truck_(&truck) {}

platform::SceneObject* HudDriver::Control(const platform::Ref<platform::SceneObject>& object) const {
  return object.Get();
}

bool HudDriver::Drive(const platform::VehicleInput& wanted, bool reverse, std::string* why) {
  PlayUI* hud = hud_.Get();
  platform::VehicleController* truck = truck_.Get();
  if (!hud || !truck) return false;
  if (!Gear(reverse, why)) return false;
  // A thumb on a pedal is on or off; a part pedal is pressed that share of the frames.
  auto share = [](float& sum, float wanted) {
    // The remainder is kept: at 0.25 the sum reads 0.25, 0.5, 0.75, then 1.0, so the pedal is down
    // every fourth frame, and at 1.0 it is down in each one. The clamp keeps the remainder below
    // 1, so presses cannot pile up.
    sum += std::clamp(wanted, 0.0f, 1.0f);
    if (sum < 1.0f) return false;
    sum -= 1.0f;
    return true;
  };
  const bool gas = share(gas_share_, wanted.throttle);
  const bool brake = share(brake_share_, wanted.brake);
  // When both fall due in the same frame the brake wins, and that press of gas is lost rather than
  // put off, as its sum has already been lowered.
  if (!Pedals(gas && !brake, brake, why)) return false;
  auto* vehicles = truck->GetEngine().GetSystem<platform::VehicleSystem>();
  const auto mode = vehicles ? vehicles->Mode() : platform::ControlMode::TouchButtons;
  switch (mode) {
    case platform::ControlMode::TouchButtons: return SteerButtons(wanted.steer, why);
    case platform::ControlMode::SteeringWheel: return SteerWheel(wanted.steer, why);
    case platform::ControlMode::Tilt: {
      // The desktop's tilt is the mouse across the window.
      auto& input = platform::InputOf(truck->GetEngine()).GetInput();
      const float width = input.ScreenSize().x;
      // Steer -1..1 is spread over the window's width: 0.5 in a window 1920 wide puts the mouse at
      // x 1440.
      const platform::Vec2 at((std::clamp(wanted.steer, -1.0f, 1.0f) + 1.0f) * 0.5f * width, input.MousePosition().y);
      // A mouse already in place is pushed again only while its axis reads zero, and then with a
      // delta of 1, so that the event still carries some motion.
      if (std::abs(at.x - input.MousePosition().x) >= 1.0f || input.GetAxisRaw("Mouse X") == 0.0f)
        input.PushMouseMove(at, at - input.MousePosition() + platform::Vec2(at == input.MousePosition() ? 1.0f : 0.0f, 0.0f));
      return true;
    }
  }
  return true;
}

// Only the pedals decide the result: with steer at 0 both buttons are let go, and a HUD without
// them fills why but does not fail the call.
bool HudDriver::Brake(std::string* why) {
  if (!Pedals(false, true, why)) return false;
  return SteerButtons(0.0f, why) || true;
}

// This frees the on-screen wheel too, since Hold and Drag share one finger per control. The gear
// lever is left out because its touch is a tap, which BeginFrame lifts.
void HudDriver::Release() {
  PlayUI* hud = hud_.Get();
  if (!hud) return;
  for (auto* control : {ObjectOf(hud->Gas), ObjectOf(hud->Brake), ObjectOf(hud->LeftButton), ObjectOf(hud->RightButton),
                        ObjectOf(hud->Steering)})
    if (control) hands_.Hold(*control, false);
}

bool HudDriver::Pedals(bool gas, bool brake, std::string* why) {
  PlayUI* hud = hud_.Get();
  platform::SceneObject* gas_pedal = ObjectOf(hud->Gas);
  platform::SceneObject* brake_pedal = ObjectOf(hud->Brake);
  if (!gas_pedal || !brake_pedal) {
    if (why) *why = "the HUD has no pedals";
    return false;
  }
  // Off the gas before braking, as a foot would be.
  if (brake) hands_.Hold(*gas_pedal, false);
  if (gas) hands_.Hold(*brake_pedal, false);
  // Letting go always succeeds, so a failure here means the pedal to be pressed is out of reach.
  return hands_.Hold(*gas_pedal, gas, why) && hands_.Hold(*brake_pedal, brake, why);
}

bool HudDriver::SteerButtons(float wanted, std::string* why) {
  PlayUI* hud = hud_.Get();
  platform::VehicleController* truck = truck_.Get();
  platform::SceneObject* left = ObjectOf(hud->LeftButton);
  platform::SceneObject* right = ObjectOf(hud->RightButton);
  if (!left || !right || !truck) {
    if (why) *why = "the HUD has no steer buttons";
    return false;
  }
  wanted = std::clamp(wanted, -1.0f, 1.0f);
  // The floor keeps the division below finite when the lock reads zero.
  const float lock = std::max(truck->MaxSteerAngle(), 1e-3f);
  const float now = truck->SteerAngle() / lock;
  // Let go, the wheels run back to straight, which is the way there when the wanted angle
  // lies between them and straight.
  bool hold_right = false, hold_left = false;
  // With 0.5 wanted, right is held below 0.46 and let go from there on; past 0.54 left stays up,
  // as the wheels come back unaided. Left is pressed only for a wanted angle left of straight.
  // Within the band of full lock the button is simply kept down.
  if (wanted >= 1.0f - kSteerBand) hold_right = true;
  else if (wanted <= -1.0f + kSteerBand) hold_left = true;
  else if (now < wanted - kSteerBand) hold_right = wanted > 0.0f;
  else if (now > wanted + kSteerBand) hold_left = wanted < 0.0f;
  // Lifting comes before pressing, so a change of side never has both buttons down.
  if (!hold_right) hands_.Hold(*right, false);
  if (!hold_left) hands_.Hold(*left, false);
  return hands_.Hold(*right, hold_right, why) && hands_.Hold(*left, hold_left, why);
}

bool HudDriver::SteerWheel(float wanted, std::string* why) {
  PlayUI* hud = hud_.Get();
  platform::SceneObject* wheel_object = ObjectOf(hud->Steering);
  auto* wheel = wheel_object ? wheel_object->GetComponent<platform::SteeringWheel>() : nullptr;
  if (!wheel) {
    if (why) *why = "the HUD has no steering wheel";
    return false;
  }
  const float target = std::clamp(wanted, -1.0f, 1.0f) * wheel->maxAngle;
  // A new grip starts from the top of the wheel, so the angle must not carry over from the last
  // one. For a target of 100 degrees the finger then goes to 35, 70 and 100 in successive frames.
  if (!hands_.Holding(*wheel_object)) wheel_angle_ = 0.0f;
  wheel_angle_ += std::clamp(target - wheel_angle_, -kWheelStep, kWheelStep);
  const auto* rect = wheel_object->GetComponent<platform::UiRect>();
  const float radius = kGripRadius * (rect ? std::min(rect->sizeDelta.x, rect->sizeDelta.y) : 200.0f);
  const float a = wheel_angle_ * 3.14159265f / 180.0f;
  // Clockwise from the top is to the right; canvas y runs up.
  return hands_.Drag(*wheel_object, platform::Vec2(radius * std::sin(a), radius * std::cos(a)), true, why);
}

// While the truck rolls this returns true with the lever untouched, so Drive still reaches the
// pedals that can bring it to a stand. True therefore does not mean the wanted gear is in.
bool HudDriver::Gear(bool reverse, std::string* why) {
  PlayUI* hud = hud_.Get();
  platform::VehicleController* truck = truck_.Get();
  platform::SceneObject* gear = hud->Gear.Get();
  auto* lever = gear ? gear->GetComponent<GearLever>() : nullptr;
  auto* slider = gear ? gear->GetComponentInChildren<platform::UiSlider>() : nullptr;
  if (!lever || !slider) {
    if (why) *why = "the HUD has no gear lever";
    return false;
  }
  const int wanted = reverse ? GearLever::kReverse : GearLever::kDrive;
  if (lever->Position() == wanted) return true;
  // The lever is moved with the truck standing, so the gearbox takes it at once.
  if (std::abs(truck->SpeedKmh()) > kStanding) return true;
  return hands_.SetSlider(slider->Object(), reverse ? slider->maxValue : slider->minValue, why);
}
