/*
 * Drives the input state by hand: events are pushed, a frame is applied, and the state is then
 * read as game code would see it. Presses, releases and mouse movement belong to the frame that
 * applied them, while held keys and pointers last until something releases them. Time enters only
 * through the frame length, which the eased steering axis depends on.
 */
#include <gtest/gtest.h>

#include "platform/ui/input.h"

using namespace platform;

namespace {
// A sixtieth of a second, so 60 applied frames make one second.
constexpr float kFrame = 1.0f / 60.0f;
}

TEST(Input, KeyPressShowsForExactlyOneFrame) {
  Input in;
  in.PushKey(Key::W, true);
  in.ApplyFrame(kFrame);
  EXPECT_TRUE(in.GetKeyDown(Key::W));
  EXPECT_TRUE(in.GetKey(Key::W));
  in.ApplyFrame(kFrame);
  EXPECT_FALSE(in.GetKeyDown(Key::W));
  EXPECT_TRUE(in.GetKey(Key::W)) << "held until released";
  in.PushKey(Key::W, false);
  in.ApplyFrame(kFrame);
  EXPECT_TRUE(in.GetKeyUp(Key::W));
  EXPECT_FALSE(in.GetKey(Key::W));
}

// Both edges are reported for the same frame although the key ends up not held, so a quick tap is
// not lost at a low frame rate.
TEST(Input, PressAndReleaseInOneFrameStillCounts) {
  Input in;
  in.PushKey(Key::Space, true);
  in.PushKey(Key::Space, false);
  in.ApplyFrame(kFrame);
  EXPECT_TRUE(in.GetKeyDown(Key::Space));
  EXPECT_TRUE(in.GetKeyUp(Key::Space));
  EXPECT_FALSE(in.GetKey(Key::Space));
}

TEST(Input, SteeringAxisEasesInAndSnapsOnReversal) {
  Input in;
  in.PushKey(Key::D, true);
  // Ten frames at 3 units a second: 10 / 60 * 3 = 0.5. The raw axis is already at 1.
  for (int i = 0; i < 10; ++i) in.ApplyFrame(kFrame);
  EXPECT_NEAR(in.GetAxis("Horizontal"), 0.5f, 1e-4f) << "3 units a second";
  EXPECT_FLOAT_EQ(in.GetAxisRaw("Horizontal"), 1.0f);
  in.PushKey(Key::D, false);
  in.PushKey(Key::LeftArrow, true);
  in.ApplyFrame(kFrame);
  // The eased value was 0.5. On reversal it restarts from 0 and takes one step, 3 / 60 = 0.05, to
  // the left.
  EXPECT_NEAR(in.GetAxis("Horizontal"), -0.05f, 1e-4f) << "jumps through 0 when the direction flips";
  in.PushGamepadCount(1);
  in.PushGamepadAxis(GamepadAxis::LeftX, 0.1f);  // inside the dead zone
  in.PushKey(Key::LeftArrow, false);
  // A second is ample for the value to ease back to 0, so anything left over would have to come
  // from the stick.
  for (int i = 0; i < 60; ++i) in.ApplyFrame(kFrame);
  EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), 0.0f);
}

TEST(Input, MouseXIsThisFramesMovement) {
  Input in;
  // The second argument is the movement, scaled by 0.1: 25 becomes 2.5, and -10 becomes 1.0 after
  // the sign flip.
  in.PushMouseMove({125, 40}, {25, -10});
  in.ApplyFrame(kFrame);
  EXPECT_FLOAT_EQ(in.GetAxis("Mouse X"), 2.5f);
  EXPECT_FLOAT_EQ(in.GetAxis("Mouse Y"), 1.0f) << "screen y grows down, the axis up";
  in.ApplyFrame(kFrame);
  EXPECT_FLOAT_EQ(in.GetAxis("Mouse X"), 0.0f);
  // On a touch screen the first touch's drag moves it.
  in.PushPointerDown(1, {10, 10});
  in.ApplyFrame(kFrame);
  in.PushPointerMove(1, {30, 10});
  in.ApplyFrame(kFrame);
  EXPECT_FLOAT_EQ(in.GetAxis("Mouse X"), 2.0f);
}

TEST(Input, PrimaryPointerIsAnyMouseButtonOrTouch) {
  Input in;
  EXPECT_FALSE(in.PrimaryPointerHeld());
  in.PushPointerDown(3, {5, 5});
  in.ApplyFrame(kFrame);
  EXPECT_TRUE(in.PrimaryPointerHeld());
  EXPECT_TRUE(in.PrimaryPointerPressed());
  in.PushPointerDown(kMousePointer, {5, 5});
  in.PushPointerUp(3, {5, 5});
  in.ApplyFrame(kFrame);
  EXPECT_TRUE(in.PrimaryPointerHeld()) << "the mouse still holds";
  // The touch was lifted, but the primary pointer counts as released only when no pointer holds
  // any more.
  EXPECT_FALSE(in.PrimaryPointerReleased());
  in.PushReleaseAll();
  in.ApplyFrame(kFrame);
  EXPECT_FALSE(in.PrimaryPointerHeld());
  EXPECT_TRUE(in.PrimaryPointerReleased());
}

TEST(Input, UnpluggingTheLastGamepadReleasesIt) {
  Input in;
  in.PushGamepadCount(1);
  in.PushGamepadButton(GamepadButton::South, true);
  in.ApplyFrame(kFrame);
  EXPECT_TRUE(in.GetGamepadButton(GamepadButton::South));
  in.PushGamepadCount(0);
  in.ApplyFrame(kFrame);
  EXPECT_FALSE(in.GamepadConnected());
  // No release event was pushed for the button; the count dropping to 0 clears it.
  EXPECT_FALSE(in.GetGamepadButton(GamepadButton::South));
}

TEST(Input, KeysByName) {
  const std::pair<const char*, std::optional<Key>> cases[] = {
      {"W", Key::W}, {"w", Key::W}, {"Space", Key::Space}, {"LeftArrow", Key::LeftArrow}, {"left", Key::LeftArrow},
      {"1", Key::Num1}, {"Num0", Key::Num0}, {"esc", Key::Escape}, {"F11", Key::F11}, {"Jump", std::nullopt}, {"", std::nullopt},
  };
  for (auto [name, key] : cases) EXPECT_EQ(KeyFromName(name), key) << name;
  // Starts at 1, leaving out the enum's value 0, and checks that each key's own name leads back to
  // it.
  for (int k = 1; k < static_cast<int>(Key::Count); ++k)
    EXPECT_EQ(KeyFromName(KeyName(static_cast<Key>(k))), static_cast<Key>(k));
}
