/*
 * Registers the script commands that play the game through its input and take screenshots. A
 * handler checks its words first, then pushes events into the engine's Input and, for most
 * commands, runs a frame so the game reacts before the next line. An empty Result means the line
 * succeeded; a string is the reason it failed. Handlers index their arguments directly, so the
 * least and most counts given to AddCommand must fit what they read.
 */
#include "platform/render/script_commands.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/render/render_system.h"
#include "platform/render/screenshot.h"
#include "platform/script/script_runner.h"
#include "platform/ui/input_recording.h"
#include "platform/ui/input_system.h"
#include "platform/ui/ui_layout.h"

namespace platform {
namespace {

using Result = ScriptRunner::Result;

// Finite numbers only: a nan pointer position would travel through the whole UI.
std::optional<double> Number(const std::string& text) { return ScriptRunner::ParseNumber(text); }

// A canvas point of the reference canvas, in screen pixels of the input's screen.
Vec2 ToScreen(const Input& input, Vec2 canvas_point) {
  // The two y axes run opposite ways, so y is scaled first and then taken from the screen height.
  // With a scale of 0.5 on a screen 540 pixels high, canvas (100, 40) becomes (50, 520).
  const float scale = CanvasScale(Vec2(1920.0f, 1080.0f), input.ScreenSize());
  return {canvas_point.x * scale, input.ScreenSize().y - canvas_point.y * scale};
}

struct PointerArgs {
  Vec2 screen;
  int id;
};

// Fills out only when the whole line is valid. The point is converted with the screen size of this
// moment, so a screen-size line belongs before the pointer lines that rely on it.
Result ReadPointer(ScriptContext& c, PointerArgs& out) {
  const auto& args = c.Line().args;
  auto x = Number(args[0]), y = Number(args[1]);
  if (!x || !y) return "not a canvas point: " + args[0] + " " + args[1];
  int id = kMousePointer;
  if (args.size() > 2) {
    auto n = Number(args[2]);
    // Whole numbers from 0 up pass: 2 is accepted, while 1.5 is cut to 1 by the cast, no longer
    // matches and is refused.
    if (!n || *n < 0 || *n != static_cast<int>(*n)) return "not a pointer id: " + args[2];
    id = static_cast<int>(*n);
  }
  out = {ToScreen(InputOf(c.GetEngine()).GetInput(), Vec2(static_cast<float>(*x), static_cast<float>(*y))), id};
  return std::nullopt;
}

Result ReadKey(ScriptContext& c, Key& out) {
  const std::string& name = c.Line().args[0];
  auto key = KeyFromName(name);
  if (!key) return "unknown key " + name + " (try A..Z, Num0..Num9, Space, Enter, Escape, LeftArrow, ...)";
  out = *key;
  return std::nullopt;
}

Result ReadPadButton(ScriptContext& c, GamepadButton& out) {
  const std::string& name = c.Line().args[0];
  auto button = GamepadButtonFromName(name);
  if (!button) return "unknown gamepad button " + name + " (try A, B, X, Y, Start, DPadUp, LeftShoulder, ...)";
  out = *button;
  return std::nullopt;
}

// Scripts play with one gamepad plugged in from their first pad line on.
Input& PadInput(ScriptContext& c) {
  Input& input = InputOf(c.GetEngine()).GetInput();
  // The count is pushed ahead of the caller's own event, so the pad is announced before its first
  // button or axis. A pad that is already connected is left alone.
  if (!input.GamepadConnected()) input.PushGamepadCount(1);
  return input;
}

std::string FocusedPath(Engine& engine) {
  SceneObject* focused = InputOf(engine).Focus().Focused();
  // The word also works as an expected value: "expect-focus nothing" passes when no object has the
  // focus.
  return focused ? focused->Path() : "nothing";
}

}  // namespace

void AddInputScriptCommands(ScriptRunner& runner) {
  auto pad_command = [](bool down) {
    // down is captured by value because the handler outlives this call.
    return [down](ScriptContext& c) -> Result {
      GamepadButton button;
      if (auto error = ReadPadButton(c, button)) return error;
      PadInput(c).PushGamepadButton(button, down);
      c.Frame();
      return std::nullopt;
    };
  };
  runner.AddCommand("pad-down", 1, 1, pad_command(true), "pad-down BUTTON");
  runner.AddCommand("pad-up", 1, 1, pad_command(false), "pad-up BUTTON");
  runner.AddCommand("pad-tap", 1, 1, [](ScriptContext& c) -> Result {
    GamepadButton button;
    // The name is checked before PadInput, so a misspelt button does not plug in a gamepad.
    if (auto error = ReadPadButton(c, button)) return error;
    Input& input = PadInput(c);
    input.PushGamepadButton(button, true);
    // Press and release get a frame each, so the game sees the button held for one frame.
    c.Frame();
    input.PushGamepadButton(button, false);
    c.Frame();
    return std::nullopt;
  }, "pad-tap BUTTON");
  runner.AddCommand("pad-axis", 2, 2, [](ScriptContext& c) -> Result {
    static constexpr std::pair<std::string_view, GamepadAxis> kAxes[] = {
        {"LeftX", GamepadAxis::LeftX}, {"LeftY", GamepadAxis::LeftY}, {"RightX", GamepadAxis::RightX},
        {"RightY", GamepadAxis::RightY}, {"LeftTrigger", GamepadAxis::LeftTrigger},
        {"RightTrigger", GamepadAxis::RightTrigger}};
    const auto& args = c.Line().args;
    const auto value = Number(args[1]);
    if (!value || *value < -1 || *value > 1) return "not an axis value from -1 to 1: " + args[1];
    for (const auto& [name, axis] : kAxes)
      if (name == args[0]) {
        PadInput(c).PushGamepadAxis(axis, static_cast<float>(*value));
        c.Frame();
        return std::nullopt;
      }
    return "unknown gamepad axis " + args[0] + " (LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger)";
  }, "pad-axis AXIS VALUE");
  runner.AddCommand("focus-seek", 2, 3, [](ScriptContext& c) -> Result {
    const auto& args = c.Line().args;
    // Key names win over gamepad names. "A" is both, so here it presses the keyboard's A.
    const auto key = KeyFromName(args[1]);
    const auto pad = key ? std::nullopt : GamepadButtonFromName(args[1]);
    if (!key && !pad) return "unknown key or gamepad button " + args[1];
    // Without a third word the limit is 30, which passes the check below, so args[2] is read for
    // the message only when it exists. A fraction is cut: 2.7 allows 2 presses.
    const auto most = args.size() > 2 ? Number(args[2]) : std::optional<double>(30);
    if (!most || *most < 1 || *most > 500) return "not a number of presses: " + args[2];
    Input& input = pad ? PadInput(c) : InputOf(c.GetEngine()).GetInput();
    // The focus is compared only after a full press and release, so a focus that starts on the
    // path is moved at least once. Each press takes two frames: the default 30 can run 60.
    for (int i = 0; i < static_cast<int>(*most); ++i) {
      if (key) input.PushKey(*key, true);
      else input.PushGamepadButton(*pad, true);
      c.Frame();
      if (key) input.PushKey(*key, false);
      else input.PushGamepadButton(*pad, false);
      c.Frame();
      if (FocusedPath(c.GetEngine()) == args[0]) return std::nullopt;
    }
    return "the focus did not reach " + args[0] + " in " + std::to_string(static_cast<int>(*most)) + " presses of " +
           args[1] + "; it is on " + FocusedPath(c.GetEngine());
  }, "focus-seek PATH KEY [PRESSES]");
  runner.AddCommand("expect-focus", 1, 1, [](ScriptContext& c) -> Result {
    const std::string focused = FocusedPath(c.GetEngine());
    if (focused == c.Line().args[0]) return std::nullopt;
    return "the focus is on " + focused;
  }, "expect-focus PATH");

  auto key_command = [](bool down) {
    return [down](ScriptContext& c) -> Result {
      Key key;
      if (auto error = ReadKey(c, key)) return error;
      InputOf(c.GetEngine()).GetInput().PushKey(key, down);
      c.Frame();
      return std::nullopt;
    };
  };
  runner.AddCommand("key-down", 1, 1, key_command(true), "key-down NAME");
  runner.AddCommand("key-up", 1, 1, key_command(false), "key-up NAME");
  runner.AddCommand("key-tap", 1, 1, [](ScriptContext& c) -> Result {
    Key key;
    if (auto error = ReadKey(c, key)) return error;
    Input& input = InputOf(c.GetEngine()).GetInput();
    input.PushKey(key, true);
    c.Frame();
    input.PushKey(key, false);
    c.Frame();
    return std::nullopt;
  }, "key-tap NAME");

  auto pointer_command = [](PointerChange::Kind kind) {
    return [kind](ScriptContext& c) -> Result {
      PointerArgs p;
      if (auto error = ReadPointer(c, p)) return error;
      Input& input = InputOf(c.GetEngine()).GetInput();
      // Kinds other than Down and Move end up as a release.
      if (kind == PointerChange::Kind::Down) input.PushPointerDown(p.id, p.screen);
      else if (kind == PointerChange::Kind::Move) input.PushPointerMove(p.id, p.screen);
      else input.PushPointerUp(p.id, p.screen);
      c.Frame();
      return std::nullopt;
    };
  };
  runner.AddCommand("pointer-down", 2, 3, pointer_command(PointerChange::Kind::Down), "pointer-down X Y [ID]");
  runner.AddCommand("pointer-move", 2, 3, pointer_command(PointerChange::Kind::Move), "pointer-move X Y [ID]");
  runner.AddCommand("pointer-up", 2, 3, pointer_command(PointerChange::Kind::Up), "pointer-up X Y [ID]");
  runner.AddCommand("tap", 2, 2, [](ScriptContext& c) -> Result {
    PointerArgs p;
    if (auto error = ReadPointer(c, p)) return error;
    Input& input = InputOf(c.GetEngine()).GetInput();
    // The command takes no id, so the press and the release both use the mouse pointer; they must
    // share an id to form one tap.
    input.PushPointerDown(kMousePointer, p.screen);
    c.Frame();
    input.PushPointerUp(kMousePointer, p.screen);
    c.Frame();
    return std::nullopt;
  }, "tap X Y");
  // A recorded frame (input_recording.h): its events are queued together, then the frame runs.
  runner.AddCommand("input", 1, -1, [](ScriptContext& c) -> Result {
    RecordedFrame frame;
    // The whole line is parsed before anything is replayed, so a bad word leaves the input
    // untouched.
    if (auto error = ParseEventWords(c.Line().args, frame)) return error;
    Replay(frame, InputOf(c.GetEngine()).GetInput());
    c.Frame();
    return std::nullopt;
  }, "input EVENT...");
  runner.AddCommand("screen-size", 2, 2, [](ScriptContext& c) -> Result {
    auto w = Number(c.Line().args[0]), h = Number(c.Line().args[1]);
    if (!w || !h || *w <= 0 || *h <= 0) return "not a screen size";
    Input& input = InputOf(c.GetEngine()).GetInput();
    const Vec2 size(static_cast<float>(*w), static_cast<float>(*h));
    // With a window the command only checks that its size equals the recorded one, since pointer
    // positions depend on it. In a headless run it sets the size. No frame runs in either case.
    if (c.GetEngine().GetSystem<RenderSystem>() && input.ScreenSize() != size)
      return "the window is " + std::to_string(static_cast<int>(input.ScreenSize().x)) + "x" +
             std::to_string(static_cast<int>(input.ScreenSize().y)) + ", not the recorded size";
    input.SetScreenSize(size);
    return std::nullopt;
  }, "screen-size W H");
  runner.AddCommand("mouse-move", 1, 2, [](ScriptContext& c) -> Result {
    const auto& args = c.Line().args;
    auto dx = Number(args[0]);
    auto dy = args.size() > 1 ? Number(args[1]) : std::optional<double>(0.0);
    if (!dx || !dy) return "not a pixel offset";
    Input& input = InputOf(c.GetEngine()).GetInput();
    const Vec2 delta(static_cast<float>(*dx), static_cast<float>(*dy));
    // The offset is in screen pixels and is not scaled or flipped like canvas points: from (100,
    // 50), "mouse-move 10 -5" leads to (110, 45).
    input.PushMouseMove(input.MousePosition() + delta, delta);
    c.Frame();
    return std::nullopt;
  }, "mouse-move DX [DY]");
}

void AddScreenshotScriptCommand(ScriptRunner& runner) {
  runner.AddCommand("screenshot", 1, 1, [](ScriptContext& c) -> Result {
    std::string error;
    // In a headless run this fails with SaveScreenshot's reason, which becomes the script line's
    // error.
    if (!SaveScreenshot(c.GetEngine(), c.Line().args[0], &error)) return error;
    return std::nullopt;
  }, "screenshot FILE");
}

}  // namespace platform
