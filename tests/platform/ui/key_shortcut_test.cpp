// Keys and pad buttons that work a button or step a slider.
#include <gtest/gtest.h>

#include "platform/engine/component_registry.h"
#include "platform/engine/scene_loader.h"
#include "platform/ui/input_system.h"
#include "platform/ui/key_shortcut.h"
#include "platform/ui/slider_keys.h"
#include "ui_fixture.h"

namespace ui_testing {
namespace {

using platform::GamepadButton;
using platform::Key;

// One button worked by two keys and a pad button, with its clicks counted. The count is of
// completed clicks, so tests can tell a press that is only showing from one that went through.
class Shortcuts : public UiFixture, public ::testing::Test {
 protected:
  Shortcuts() {
    button_ = &AddButton("Pause", {200, 200}, {100, 100}, &clicks_);
    shortcut_ = &button_->Object().AddComponent<platform::KeyShortcut>();
    shortcut_->keys = {Key::Escape, Key::P};
    shortcut_->padButtons = {GamepadButton::Start};
    Frames();
  }
  // Changes one key and runs the frames that make the shortcut see it. Press and release are
  // separate calls, so state can be checked in between.
  void KeyTo(Key key, bool down) {
    input().PushKey(key, down);
    Frames();
  }
  platform::UiButton* button_ = nullptr;
  platform::KeyShortcut* shortcut_ = nullptr;
  int clicks_ = 0;
};

TEST_F(Shortcuts, PressShowsPressedAndReleaseClicks) {
  KeyTo(Key::Escape, true);
  EXPECT_TRUE(button_->Pressed());
  EXPECT_EQ(clicks_, 0);
  KeyTo(Key::Escape, false);
  EXPECT_FALSE(button_->Pressed());
  EXPECT_EQ(clicks_, 1);
  // A pad must be connected before its buttons count.
  input().PushGamepadCount(1);
  input().PushGamepadButton(GamepadButton::Start, true);
  Frames();
  input().PushGamepadButton(GamepadButton::Start, false);
  Frames();
  EXPECT_EQ(clicks_, 2);
}

// The keys share one press of the button: it lasts until the last of them is up, so letting go of
// Escape while P is still down gives no click.
TEST_F(Shortcuts, TwoKeysHeldTogetherClickOnceWhenBothAreUp) {
  KeyTo(Key::Escape, true);
  KeyTo(Key::P, true);
  KeyTo(Key::Escape, false);
  EXPECT_EQ(clicks_, 0);
  KeyTo(Key::P, false);
  EXPECT_EQ(clicks_, 1);
}

TEST_F(Shortcuts, HiddenWhileHeldLetsGoWithoutAClick) {
  KeyTo(Key::Escape, true);
  button_->Object().SetActive(false);
  // Runs while the button is hidden and the key still down, so the later release finds no press to
  // finish.
  Frames();
  KeyTo(Key::Escape, false);
  button_->Object().SetActive(true);
  Frames();
  EXPECT_FALSE(button_->Pressed());
  EXPECT_EQ(clicks_, 0);
}

// Only a key that goes down while the button is there starts a press. Otherwise a key held across
// a change of page would click whatever button the new page brings.
TEST_F(Shortcuts, AKeyAlreadyDownWhenTheButtonAppearsDoesNothing) {
  button_->Object().SetActive(false);
  Frames();
  KeyTo(Key::Escape, true);
  button_->Object().SetActive(true);
  // Frames pass with the button visible and the key still down, giving a wrong press the chance to
  // start before the release.
  Frames(2);
  KeyTo(Key::Escape, false);
  EXPECT_EQ(clicks_, 0);
  button_->interactable = false;
  KeyTo(Key::Escape, true);
  KeyTo(Key::Escape, false);
  EXPECT_EQ(clicks_, 0) << "a button that takes no input takes no key either";
}

// The panel is added after the button and stretched over the whole canvas, so it covers the button
// as it would for a finger. Once it is hidden, the same key works again.
TEST_F(Shortcuts, AButtonUnderAPanelTakesNoKey) {
  platform::SceneObject& panel = AddRect("Panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  panel.AddComponent<platform::UiImage>();
  Frames();
  KeyTo(Key::Escape, true);
  KeyTo(Key::Escape, false);
  EXPECT_EQ(clicks_, 0);
  panel.SetActive(false);
  Frames();
  KeyTo(Key::Escape, true);
  KeyTo(Key::Escape, false);
  EXPECT_EQ(clicks_, 1);
}

TEST_F(Shortcuts, SceneFilesNameKeysAndRefuseUnknownOnes) {
  // Puts the given key list into a small scene and reads it; a bad list comes out as a SceneError.
  const auto read = [&](const char* keys) {
    const std::string text = std::string(R"({"objects": [{"name": "B", "components": [{"type": "UiButton"},
        {"type": "KeyShortcut", "keys": )") + keys + R"(, "padButtons": ["A", "Start"]}]}]})";
    return platform::ReadSceneJson(engine(), text, "keys.json");
  };
  auto roots = read(R"(["Esc", "h", "Enter"])");
  const auto* shortcut = roots[0]->GetComponent<platform::KeyShortcut>();
  // Short and lower-case names are accepted, and the order of the list is kept. The pad name "A"
  // means the South button.
  EXPECT_EQ(shortcut->keys, (std::vector<Key>{Key::Escape, Key::H, Key::Enter}));
  EXPECT_EQ(shortcut->padButtons, (std::vector<GamepadButton>{GamepadButton::South, GamepadButton::Start}));
  try {
    read(R"(["Hyper"])");
    // Reached only if nothing was thrown; without it, a reader that accepted the name would pass
    // unnoticed.
    ADD_FAILURE() << "an unknown key was read";
  } catch (const platform::SceneError& e) {
    // The message must name both the file and what was expected, so the author of a scene can find
    // the mistake.
    EXPECT_NE(std::string(e.what()).find("keys.json"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("a key name"), std::string::npos) << e.what();
  }
}

TEST_F(Shortcuts, AnActionWorksTheButtonByThePlayersBindingsAndFollowsARebinding) {
  // The fixed keys and pad button are cleared, leaving the action as the only thing that can work
  // the button.
  shortcut_->keys.clear();
  shortcut_->padButtons.clear();
  shortcut_->action = platform::Action::Horn;
  platform::ActionMap& actions = platform::InputOf(engine()).Actions();
  KeyTo(Key::H, true);
  EXPECT_TRUE(button_->Pressed()) << "the default horn key";
  KeyTo(Key::H, false);
  EXPECT_EQ(clicks_, 1);

  // The shortcut itself is not touched: the change is made in the player's map, and the very next
  // press must follow it.
  actions.SetKey(platform::Action::Horn, Key::J);
  KeyTo(Key::H, true);
  KeyTo(Key::H, false);
  EXPECT_EQ(clicks_, 1) << "the old key is free again";
  KeyTo(Key::J, true);
  EXPECT_TRUE(button_->Pressed());
  KeyTo(Key::J, false);
  EXPECT_EQ(clicks_, 2);

  // A trigger presses past half its travel and releases below it; one pull, one click.
  actions.SetController(platform::Action::Horn, platform::InputBinding::OfAxis(platform::GamepadAxis::RightTrigger, 1));
  input().PushGamepadCount(1);
  // Rises through 0.3, 0.7 and 0.9. The press begins at 0.7, and 0.9 must continue it and not
  // start another, so the count goes up by just one after the release at 0.1.
  for (float travel : {0.3f, 0.7f, 0.9f}) {
    input().PushGamepadAxis(platform::GamepadAxis::RightTrigger, travel);
    Frames();
    EXPECT_EQ(button_->Pressed(), travel > 0.5f) << travel;
  }
  input().PushGamepadAxis(platform::GamepadAxis::RightTrigger, 0.1f);
  Frames();
  EXPECT_FALSE(button_->Pressed());
  EXPECT_EQ(clicks_, 3);

  actions.SetController(platform::Action::Horn, platform::InputBinding::OfButton(GamepadButton::West));
  input().PushGamepadButton(GamepadButton::West, true);
  // Pushed without a frame in between, so the button is never seen as held at the end of a frame.
  input().PushGamepadButton(GamepadButton::West, false);
  Frames(2);
  EXPECT_EQ(clicks_, 4) << "a tap inside one frame still counts";
}

// The action comes from the scene file by name, and an empty name leaves the shortcut without one.
TEST_F(Shortcuts, SceneFilesNameTheActionAndRefuseAnUnknownOne) {
  const auto read = [&](const char* name) {
    const std::string text = std::string(R"({"objects": [{"name": "B", "components": [{"type": "UiButton"},
        {"type": "KeyShortcut", "keys": [], "action": )") + name + "}]}]}";
    return platform::ReadSceneJson(engine(), text, "keys.json");
  };
  EXPECT_EQ(read(R"("IndicatorLeft")")[0]->GetComponent<platform::KeyShortcut>()->action,
            platform::Action::IndicatorLeft);
  EXPECT_FALSE(read(R"("")")[0]->GetComponent<platform::KeyShortcut>()->action.has_value());
  // An unknown name and a value of the wrong type get the same message, which lists the valid
  // actions.
  for (const char* bad : {R"("Fly")", "3"}) {
    try {
      read(bad);
      ADD_FAILURE() << "read " << bad;
    } catch (const platform::SceneError& e) {
      EXPECT_NE(std::string(e.what()).find("an action (Accelerate,"), std::string::npos) << e.what();
    }
  }
}

// Each press moves the slider to the next value in the list, going back to the start after the
// last.
TEST_F(Shortcuts, SliderKeysStepThroughTheirValues) {
  platform::SceneObject& lever = AddRect("Lever", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 40});
  auto& slider = lever.AddComponent<platform::UiSlider>();
  int changes = 0;
  slider.onValueChanged.AddListener([&](float) { ++changes; });
  auto& keys = lever.AddComponent<platform::SliderKeys>();
  keys.keys = {Key::R};
  keys.values = {1.0f, 0.0f};
  // Sets the starting value silently, so that the count of changes below holds only what the key
  // did.
  slider.SetValueWithoutNotify(0.5f);
  Frames();
  const float expected[] = {1.0f, 0.0f, 1.0f};  // from a value not in the list: the first
  for (float want : expected) {
    KeyTo(Key::R, true);
    EXPECT_FLOAT_EQ(slider.Value(), want);
    KeyTo(Key::R, false);
  }
  EXPECT_EQ(changes, 3);
  slider.interactable = false;
  KeyTo(Key::R, true);
  // The next step would have been 0, so staying at 1 shows that a slider that takes no input
  // ignores its key.
  EXPECT_FLOAT_EQ(slider.Value(), 1.0f);
}

}  // namespace
}  // namespace ui_testing
