/*
 * Feeds hand-built SDL events through SdlInputSource::Translate into an Input and checks what the
 * Input then reports. The helpers build zeroed events and set just the fields a test needs.
 * Translated events are read back after ApplyFrame, so each step is translate, apply, check. The
 * window size of 800 by 600 goes along with each event, as finger positions are fractions of it.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/engine/log.h"
#include "platform/ui/sdl_input.h"

using namespace platform;

namespace {

SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat;
  return e;
}

// SDL gives finger positions as fractions from 0 to 1, not pixels: (0.5, 0.25) in an 800x600
// window is pixel (400, 150).
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Mouse positions are already window pixels. `which` tells a real mouse from the events SDL makes
// up from touches, marked SDL_TOUCH_MOUSEID.
SDL_Event MouseButton(Uint32 type, Uint32 which, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

}  // namespace

TEST(SdlInput, KeysIgnoreAutoRepeat) {
  LogSink log;
  SdlInputSource source(log);
  Input in;
  source.Translate(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W), in, 800, 600);
  in.ApplyFrame(0.016f);
  EXPECT_TRUE(in.GetKeyDown(Key::W));
  source.Translate(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W, /*repeat=*/true), in, 800, 600);
  in.ApplyFrame(0.016f);
  EXPECT_FALSE(in.GetKeyDown(Key::W)) << "a held key's repeats are not new presses";
  const std::pair<SDL_Scancode, platform::Key> table[] = {
      {SDL_SCANCODE_SPACE, Key::Space}, {SDL_SCANCODE_LEFT, Key::LeftArrow}, {SDL_SCANCODE_ESCAPE, Key::Escape},
      {SDL_SCANCODE_AC_BACK, Key::Escape}, {SDL_SCANCODE_0, Key::Num0}, {SDL_SCANCODE_5, Key::Num5}, {SDL_SCANCODE_F11, Key::F11},
  };
  for (auto [code, key] : table) {
    source.Translate(KeyEvent(SDL_KEYDOWN, code), in, 800, 600);
    in.ApplyFrame(0.016f);
    // Asks for the held state, not a new press: no row is released and Escape comes up twice, the
    // second time through Android's back key.
    EXPECT_TRUE(in.GetKey(key)) << KeyName(key);
  }
}

TEST(SdlInput, TouchesArePointersFromOneAndTheMouseIsZero) {
  LogSink log;
  SdlInputSource source(log);
  Input in;
  source.Translate(Finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f), in, 800, 600);
  source.Translate(Finger(SDL_FINGERDOWN, 42, 0.1f, 0.1f), in, 800, 600);
  source.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 400, 150), in, 800, 600);  // SDL's copy of a touch
  in.ApplyFrame(0.016f);
  // Two and not three, because the made-up mouse press must not add a pointer for a finger already
  // counted.
  ASSERT_EQ(in.Pointers().size(), 2u);
  EXPECT_EQ(in.Pointers()[0].id, 1);
  EXPECT_EQ(in.Pointers()[0].position, Vec2(400, 150));
  EXPECT_EQ(in.Pointers()[1].id, 2);
  // Finger 42 stays down and keeps id 2, so lifting 9001 leaves 1 as the lowest free id for finger
  // 7, within the same frame.
  source.Translate(Finger(SDL_FINGERUP, 9001, 0.5f, 0.25f), in, 800, 600);
  source.Translate(Finger(SDL_FINGERDOWN, 7, 0.9f, 0.9f), in, 800, 600);
  source.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 0, 10, 20), in, 800, 600);
  in.ApplyFrame(0.016f);
  ASSERT_NE(in.FindPointer(1), nullptr) << "a lifted finger's id is given to the next one";
  EXPECT_EQ(in.FindPointer(1)->position, Vec2(720, 540));
  ASSERT_NE(in.FindPointer(kMousePointer), nullptr);
  EXPECT_EQ(in.FindPointer(kMousePointer)->position, Vec2(10, 20));
}

TEST(SdlInput, GamepadButtonsAndSticks) {
  LogSink log;
  SdlInputSource source(log);
  Input in;
  // The count is pushed straight into the Input, since no SDL device is opened here.
  in.PushGamepadCount(1);
  SDL_Event b{};
  b.type = SDL_CONTROLLERBUTTONDOWN;
  b.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  source.Translate(b, in, 800, 600);
  SDL_Event a{};
  a.type = SDL_CONTROLLERAXISMOTION;
  a.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  // SDL axes run from -32768 to 32767; -32767 has to come out as exactly -1.
  a.caxis.value = -32767;
  source.Translate(a, in, 800, 600);
  in.ApplyFrame(0.016f);
  EXPECT_TRUE(in.GetGamepadButtonDown(GamepadButton::South));
  EXPECT_FLOAT_EQ(in.GetGamepadAxis(GamepadAxis::LeftX), -1.0f);
  EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), -1.0f) << "the stick steers like the keys";
}
