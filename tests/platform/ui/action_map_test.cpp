// The player's controls: bindings by name, the dead zone, wheels and pedals, the saved file,
// and catching the next key, button or axis on a controls page.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/ui/action_map.h"
#include "platform/ui/binding_button.h"
#include "platform/ui/input_system.h"
#include "platform/ui/widgets.h"
#include "support/test_support.h"

namespace {

using namespace platform;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

// Each binding is turned into its name and read back, which is the trip the saved file makes. The
// list covers keys, pad buttons, pad axes in both directions, joystick axes with and without full
// travel, and an unbound slot, so an empty binding must also survive the trip.
TEST(ActionMap, BindingsReadBackFromTheirNames) {
  const InputBinding cases[] = {InputBinding::OfKey(Key::W), InputBinding::OfKey(Key::PageDown),
                                InputBinding::OfButton(GamepadButton::South), InputBinding::OfButton(GamepadButton::DPadUp),
                                InputBinding::OfAxis(GamepadAxis::LeftX, -1), InputBinding::OfAxis(GamepadAxis::RightTrigger, 1),
                                InputBinding::OfJoyAxis(2, 1), InputBinding::OfJoyAxis(1, -1, true), InputBinding{}};
  for (const InputBinding& b : cases) {
    SCOPED_TRACE(b.Name());
    const auto back = InputBinding::Parse(b.Name());
    // Stops here on a failed parse, since the next line dereferences the optional.
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, b);
  }
  // Names that are close to right must fail as a whole and not yield a partial binding: a prefix
  // alone, an unknown control, a joystick index that is refused even with its sign, a missing
  // index, and axes without the + or - that gives the direction.
  for (const char* bad : {"Pad", "Pad Nope", "Joy 9+", "Joy 1", "Joy x+", "Pad LeftX", "Wibble"})
    EXPECT_FALSE(InputBinding::Parse(bad).has_value()) << bad;
}

TEST(ActionMap, SticksPassTheirDeadZoneAndPedalsTheirWholeTravel) {
  ActionMap map;
  // The wheel axis is centred at 0 and only its negative half steers left, so -1 gives 1.
  map.SetController(Action::SteerLeft, InputBinding::OfJoyAxis(0, -1));
  map.SetController(Action::Accelerate, InputBinding::OfJoyAxis(1, 1, true));  // rests at -1
  Input input;
  struct Case {
    float wheel, pedal;
    float left, throttle;
  };
  // The figures fit a dead zone of 0.15 measured from the rest position, with the remaining travel
  // stretched back to 0..1. Wheel at -0.575: (0.575 - 0.15) / 0.85 = 0.5. Pedal at 0, resting at
  // -1: it has moved 1.0 of 2.0, so (1.0 - 0.15) / 1.85 = 0.46. The pedal at -0.9 has moved only
  // 0.1 and still reads 0.
  for (const Case& c : {Case{0.0f, -1.0f, 0.0f, 0.0f}, Case{-0.1f, -0.9f, 0.0f, 0.0f}, Case{-1.0f, 1.0f, 1.0f, 1.0f},
                        Case{-0.575f, 0.0f, 0.5f, 0.46f}}) {
    input.PushJoystickAxis(0, c.wheel);
    input.PushJoystickAxis(1, c.pedal);
    // Pushed axis values are read through the map only after the frame is applied.
    input.ApplyFrame(1.0f / 60);
    EXPECT_NEAR(map.Value(input, Action::SteerLeft), c.left, 0.01f) << c.wheel;
    EXPECT_NEAR(map.Value(input, Action::Accelerate), c.throttle, 0.01f) << c.pedal;
  }
  // An unplugged gamepad counts for nothing, whatever its axes said last.
  input.PushGamepadAxis(GamepadAxis::RightTrigger, 1.0f);
  input.ApplyFrame(1.0f / 60);
  // A fresh map is needed because the one above has Accelerate on joystick axis 1, which still
  // stands at 0 and would read 0.46.
  EXPECT_EQ(ActionMap().ControllerValue(input, Action::Accelerate), 0.0f);
}

// First a saved map is loaded into a second, untouched one; then faulty files are loaded over a
// map that has a change of its own.
TEST(ActionMap, TheFileKeepsEveryBindingAndAFaultLeavesTheDefaults) {
  TempDir dir;
  LogSink log;
  ActionMap map;
  map.SetKey(Action::Accelerate, Key::I);
  map.SetController(Action::Brake, InputBinding::OfJoyAxis(3, 1, true));
  ASSERT_TRUE(map.Save(dir.Path() / "controls.json", log));
  ActionMap again;
  again.Load(dir.Path() / "controls.json", log);
  EXPECT_EQ(again.Get(Action::Accelerate).keys[0], InputBinding::OfKey(Key::I));
  // Setting a key fills the first slot and empties the second, and the empty slot must come back
  // empty and not as the default second key.
  EXPECT_EQ(again.Get(Action::Accelerate).keys[1], InputBinding{});
  EXPECT_EQ(again.Get(Action::Brake).controller, InputBinding::OfJoyAxis(3, 1, true));
  // An action nobody rebound still has its default after the trip.
  EXPECT_EQ(again.Get(Action::SteerLeft).keys[0], InputBinding::OfKey(Key::A));

  // In order: broken JSON, a root that is not an object, an unknown action, a pad name in a
  // keyboard slot, a key in the controller slot, and a dead zone out of range.
  for (const char* bad : {"{ torn", "[]", R"({"actions": {"Fly": {}}})", R"({"actions": {"Brake": {"keys": ["Pad A"]}}})",
                          R"({"actions": {"Brake": {"controller": "K"}}})", R"({"deadZone": 2})"}) {
    SCOPED_TRACE(bad);
    WriteFile(dir.Path() / "controls.json", bad);
    // A new sink for each case, so the last line must come from this load.
    LogSink said;
    ActionMap loaded;
    // K is set first to tell two outcomes apart: a load that merely left the map alone would keep
    // K, while S shows that the defaults were put back.
    loaded.SetKey(Action::Brake, Key::K);
    loaded.Load(dir.Path() / "controls.json", said);
    EXPECT_EQ(loaded.Get(Action::Brake).keys[0], InputBinding::OfKey(Key::S));  // the defaults play
    // Must hold before back() is called, which is undefined on an empty container.
    ASSERT_FALSE(said.Lines().empty());
    EXPECT_TRUE(said.Lines().back().starts_with("error: controls ")) << said.Lines().back();
  }
}

// Actions the file leaves out take their defaults, while those it names keep what the file says.
TEST(ActionMap, AFileFromBeforeTheCabActionsGivesThemTheirDefaults) {
  TempDir dir;
  LogSink log;
  WriteFile(dir.Path() / "controls.json", R"({"deadZone": 0.2, "actions": {
      "Accelerate": {"keys": ["I", ""], "controller": "Pad RightTrigger+"},
      "WalkLeft": {"keys": ["J", ""], "controller": "Pad LeftX-"}}})");
  ActionMap map;
  map.Load(dir.Path() / "controls.json", log);
  EXPECT_EQ(map.Get(Action::Accelerate).keys[0], InputBinding::OfKey(Key::I));
  const std::pair<Action, InputBinding> defaults[] = {
      {Action::Horn, InputBinding::OfKey(Key::H)},         {Action::Lights, InputBinding::OfKey(Key::L)},
      {Action::Camera, InputBinding::OfKey(Key::C)},       {Action::IndicatorLeft, InputBinding::OfKey(Key::Q)},
      {Action::IndicatorRight, InputBinding::OfKey(Key::E)}};
  for (const auto& [action, key] : defaults) EXPECT_EQ(map.Get(action).keys[0], key) << ActionName(action);
  // The controller slot is filled in as well as the keys.
  EXPECT_EQ(map.Get(Action::Horn).controller, InputBinding::OfButton(GamepadButton::LeftStick));
  // Saved again, the file names every action.
  map.SetKey(Action::Horn, Key::J);
  ASSERT_TRUE(map.Save(dir.Path() / "controls.json", log));
  const std::string text = ReadFile(dir.Path() / "controls.json");
  // Walks the action values from 0 to kActionCount - 1. The quotes are part of the search so that
  // a name cannot match inside a longer one.
  for (std::size_t i = 0; i < kActionCount; ++i)
    EXPECT_NE(text.find("\"" + std::string(ActionName(static_cast<Action>(i))) + "\""), std::string::npos) << i;
  ActionMap again;
  again.Load(dir.Path() / "controls.json", log);
  // Horn and WalkLeft now both hold J, and loading keeps the shared key on both.
  EXPECT_EQ(again.Get(Action::Horn).keys[0], InputBinding::OfKey(Key::J));
  EXPECT_EQ(again.Get(Action::WalkLeft).keys[0], InputBinding::OfKey(Key::J));
}

// A controls page's button in a bare engine, with the input system fed directly.
class Capture : public ::testing::Test {
 protected:
  // Builds canvas, button and caption as parent and children, then points the binding button at
  // the caption it writes to. The frames run afterwards, so the tests start with the whole tree in
  // place.
  Capture() {
    RegisterUiWidgets(harness.engine().Registry());
    SceneObject& canvas = harness.engine().CreateObject("Canvas");
    canvas.AddComponent<UiCanvas>();
    SceneObject& b = harness.engine().CreateObject("Bind", &canvas);
    b.AddComponent<UiRect>();
    b.AddComponent<UiImage>();
    b.AddComponent<UiButton>();
    SceneObject& caption = harness.engine().CreateObject("Caption", &b);
    caption.AddComponent<UiRect>();
    text = &caption.AddComponent<UiText>();
    button = &b.AddComponent<BindingButton>();
    button->caption = text;
    harness.Frames(2);
  }
  Input& In() { return InputOf(harness.engine()).GetInput(); }
  // The action and slot are set before Listen(), so that the capture starts with its target
  // already chosen.
  void Click(const std::string& action, BindingSlot slot) {
    button->action = action;
    button->slot = slot;
    button->Listen();  // what the page binds its click to
    harness.Frames(2);
  }
  // Owns the engine that holds the scene objects; the two pointers below only refer to components
  // in it.
  testing_support::EngineHarness harness;
  UiText* text = nullptr;
  BindingButton* button = nullptr;
};

// One button is reused for three captures in a row, each with a different action and kind of
// control, so each capture must end cleanly before the next begins.
TEST_F(Capture, APedalAStickAndAButtonAreCaughtAndSaved) {
  struct Case {
    const char* action;
    std::function<void(Input&)> move;
    const char* bound;
  };
  const Case cases[] = {
      {"Accelerate", [](Input& in) { in.PushJoystickAxis(2, 0.9f); }, "Joy 2 full+"},  // rested at -1
      {"SteerLeft", [](Input& in) { in.PushGamepadAxis(GamepadAxis::RightX, -0.8f); }, "Pad RS X-"},
      {"Handbrake", [](Input& in) { in.PushGamepadButton(GamepadButton::West, true); }, "Pad X"},
  };
  // The pad is connected and the pedal shown at rest before any capture starts. Without the -1
  // seen first, a pedal at 0.9 could not be told from a stick pushed forward, and "full" would not
  // be part of its name.
  In().PushGamepadCount(1);
  In().PushJoystickAxis(2, -1.0f);
  harness.Frames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    Click(c.action, BindingSlot::Controller);
    EXPECT_TRUE(button->Waiting());
    EXPECT_EQ(text->text, "PRESS OR MOVE");
    EXPECT_TRUE(InputOf(harness.engine()).Focus().Claimed(Key::Escape));  // key shortcuts stand aside
    c.move(In());
    harness.Frames(1);
    EXPECT_FALSE(button->Waiting());
    EXPECT_EQ(text->text, c.bound);
  }
  // Looks for the first and the last binding, so a later capture must not drop an earlier one from
  // the file.
  const std::string saved = ReadFile(harness.DataDir() / "controls.json");
  EXPECT_NE(saved.find("\"Joy 2 full+\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("\"Pad X\""), std::string::npos) << saved;
}

TEST_F(Capture, EscapeGivesUpAndKeepsTheKey) {
  Click("Brake", BindingSlot::Keyboard);
  EXPECT_EQ(text->text, "PRESS A KEY");
  In().PushKey(Key::Escape, true);
  harness.Frames(1);
  EXPECT_FALSE(button->Waiting());
  // The caption returns to both default keys of the action, joined by a slash.
  EXPECT_EQ(text->text, "S / Down");
  // Giving up writes nothing: no controls file comes into being.
  EXPECT_FALSE(std::filesystem::exists(harness.DataDir() / "controls.json"));
}

}  // namespace
