// Keyboard and gamepad focus: what may take it, moves by position and in reading order,
// pressing, and keeping out of what is covered, hidden or marked off.
#include <gtest/gtest.h>

#include "platform/ui/focus_navigator.h"
#include "platform/ui/key_shortcut.h"
#include "ui_fixture.h"

namespace ui_testing {
namespace {

using platform::GamepadButton;
using platform::Key;

// A 3 x 2 grid of buttons on the 1920 x 1080 canvas (y up): top row A B C, bottom row D E F.
class Focus : public UiFixture, public ::testing::Test {
 protected:
  Focus() {
    const char* names[] = {"A", "B", "C", "D", "E", "F"};
    for (int i = 0; i < 6; ++i)
      buttons_[i] = &AddButton(names[i], {480.0f + (i % 3) * 480.0f, 700.0f - (i / 3) * 300.0f}, {200, 120}, &clicks_[i]);
    Frames();
  }
  platform::FocusNavigator& focus() { return platform::InputOf(engine()).Focus(); }
  std::string Focused() { return focus().Focused() ? focus().Focused()->Name() : "nothing"; }
  void Tap(Key key) {
    input().PushKey(key, true);
    Frames();
    input().PushKey(key, false);
    Frames();
  }
  void Pad(GamepadButton b) {
    input().PushGamepadCount(1);
    input().PushGamepadButton(b, true);
    Frames();
    input().PushGamepadButton(b, false);
    Frames();
  }
  platform::UiButton* buttons_[6] = {};
  int clicks_[6] = {};
};

TEST_F(Focus, ShowsOnlyOnceANavigationKeyIsUsed) {
  EXPECT_EQ(Focused(), "nothing");
  Tap(Key::Enter);  // not a move: nothing focused, nothing pressed
  EXPECT_EQ(Focused(), "nothing");
  EXPECT_EQ(clicks_[0], 0);
  Tap(Key::DownArrow);
  EXPECT_EQ(Focused(), "A");  // the first key only shows where it is
  UiFixture::Tap({1440, 400});  // a pointer: the focus hides
  EXPECT_EQ(Focused(), "nothing");
  EXPECT_EQ(clicks_[5], 1);
}

TEST_F(Focus, ArrowsMoveByPlaceAndTabInReadingOrder) {
  Tap(Key::Tab);
  struct Step {
    Key key;
    const char* to;
  };
  for (const Step& s : {Step{Key::RightArrow, "B"}, Step{Key::DownArrow, "E"}, Step{Key::RightArrow, "F"},
                        Step{Key::RightArrow, "F"}, Step{Key::UpArrow, "C"}, Step{Key::LeftArrow, "B"},
                        Step{Key::Tab, "C"}, Step{Key::Tab, "D"}, Step{Key::LeftShift, "D"}}) {
    if (s.key == Key::LeftShift) {
      input().PushKey(Key::LeftShift, true);
      Tap(Key::Tab);
      input().PushKey(Key::LeftShift, false);
      Frames();
      EXPECT_EQ(Focused(), "C") << "Shift+Tab goes back";
      continue;
    }
    Tap(s.key);
    EXPECT_EQ(Focused(), s.to) << platform::KeyName(s.key);
  }
}

TEST_F(Focus, TheGamepadMovesWithTheDpadAndShouldersAndPressesWithA) {
  Pad(GamepadButton::DPadRight);
  EXPECT_EQ(Focused(), "A");
  Pad(GamepadButton::DPadRight);
  Pad(GamepadButton::DPadDown);
  EXPECT_EQ(Focused(), "E");
  Pad(GamepadButton::RightShoulder);
  EXPECT_EQ(Focused(), "F");
  Pad(GamepadButton::LeftShoulder);
  Pad(GamepadButton::LeftShoulder);
  EXPECT_EQ(Focused(), "D");
  // A presses on the way down and clicks on the way up, as a finger would.
  input().PushGamepadButton(GamepadButton::South, true);
  Frames();
  EXPECT_TRUE(buttons_[3]->Pressed());
  EXPECT_EQ(clicks_[3], 0);
  input().PushGamepadButton(GamepadButton::South, false);
  Frames();
  EXPECT_EQ(clicks_[3], 1);
}

TEST_F(Focus, PassesOverWhatIsCoveredHiddenDisabledOrMarkedOff) {
  buttons_[1]->interactable = false;
  buttons_[2]->Object().SetActive(false);
  buttons_[3]->Object().AddComponent<platform::KeyFocusOff>();
  // A backdrop over E, drawn after it.
  AddRect("Cover", {0, 0}, {0, 0}, {0.5f, 0.5f}, {960, 400}, {300, 200});
  engine().FindByPath("/Canvas/Cover")->AddComponent<platform::UiImage>();
  Frames();
  std::vector<std::string> reached;
  for (int i = 0; i < 6; ++i) {
    Tap(Key::Tab);
    reached.push_back(Focused());
  }
  for (const std::string& name : reached) EXPECT_TRUE(name == "A" || name == "F") << name;
}

TEST_F(Focus, EnterOnTheFocusedButtonWorksNoShortcutOfTheSameKey) {
  auto& shortcut = buttons_[5]->Object().AddComponent<platform::KeyShortcut>();
  shortcut.keys = {Key::Enter};
  Tap(Key::Tab);
  ASSERT_EQ(Focused(), "A");
  Tap(Key::Enter);
  EXPECT_EQ(clicks_[0], 1);
  EXPECT_EQ(clicks_[5], 0);
  // With nothing to focus, the key is the shortcut's again.
  for (int i = 0; i < 5; ++i) buttons_[i]->Object().SetActive(false);
  buttons_[5]->Object().AddComponent<platform::KeyFocusOff>();
  Frames();
  Tap(Key::Enter);
  EXPECT_EQ(clicks_[5], 1);
}

TEST_F(Focus, AnOverlayTakesTheFocusAndGivesItBackWhenItCloses) {
  Tap(Key::Tab);
  Tap(Key::RightArrow);
  ASSERT_EQ(Focused(), "B");
  // A full-screen overlay with its own button (an ad, a rating request).
  platform::SceneObject& overlay = AddRect("Overlay", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  overlay.AddComponent<platform::UiImage>();
  int closes = 0;
  platform::UiButton& close = AddButton("Close", {0, 0}, {200, 100}, &closes, &overlay);
  close.onClick.AddListener([&] { overlay.SetActive(false); });
  Frames();
  EXPECT_EQ(Focused(), "Close") << "no key needed: the focus was showing";
  Tap(Key::Enter);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(Focused(), "nothing") << "the overlay is gone";
  Frames();
  EXPECT_EQ(Focused(), "A") << "back on the panel under it, from its first button";
  // A focused button hidden by a script or a routine shows no focus from that moment.
  buttons_[0]->Object().SetActive(false);
  EXPECT_EQ(Focused(), "nothing");
  Frames();
  EXPECT_EQ(Focused(), "B");
}

}  // namespace
}  // namespace ui_testing
