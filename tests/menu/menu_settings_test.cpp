// The settings overlay: pages, option buttons, switches and the slider, each with its stored
// key and its effect; and the first state the menu gives the widgets at start-up.
#include <cmath>

#include "menu_fixture.h"
#include "platform/audio/audio_system.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/vehicle_system.h"

using menu_test::MenuFixture;

namespace {

const std::string kPages = "/Canvas/SettingsPanel/Box/Pages/";

// Opens the menu and then the overlay through the top bar, as a player would. The parameterised
// suites below build on it and share its readers for the widgets, the engine state and the saved
// file.
class Settings : public MenuFixture {
 protected:
  Settings() {
    OpenMenu();
    Tap("/Canvas/Hud/Settings");
  }
  // Whether the highlight itself is switched on (its page may be hidden).
  bool On(const std::string& glow) { return At(kPages + glow).ActiveSelf(); }
  // Called anew for each reading, so it relies on InstallVehicles handing back the system in use
  // and not a reset one.
  platform::ControlMode Mode() { return platform::InstallVehicles(engine()).Mode(); }
  int Quality() { return engine().Screen().quality_level; }
  // The key as saved on disk, not only in memory.
  int Saved(const std::string& key) {
    // Reads the file again on each call, so a value that was set but not yet written out is not
    // seen. -999 stands for a missing key and lies outside the values the tests expect.
    auto text = testing_support::ReadFile(engine().Prefs().File());
    auto json = platform::Json::parse(text);
    const auto& values = json["values"];
    return values.contains(key) ? values[key].get<int>() : -999;
  }
};

// An option: the button's handler and value, the key it stores, and which glow of its group
// is on afterwards (-1: the group as it was).
struct Option {
  const char* name;
  const char* method;
  int value;
  const char* key;
  // Listed in the order of the option values, so a glow's index is the value that lights it: in
  // kControl, index 2 is Tilt and is lit by SetControl(2).
  std::vector<std::string> glows;
  int lit;
};

class Options : public Settings, public ::testing::WithParamInterface<Option> {
 protected:
  // Calls the handler directly, because values such as 5 or -1 have no button to tap. A name not
  // matched here ends up in SetQuality, so another handler needs its own branch.
  void Call(const Option& o) {
    const std::string m = o.method;
    if (m == "SetSound") Menu().SetSound(o.value);
    else if (m == "SetControl") Menu().SetControl(o.value);
    else if (m == "SetControlSide") Menu().SetControlSide(o.value);
    else Menu().SetQuality(o.value);
  }
};

const std::vector<std::string> kSound = {"Game/Sound/Off/Glow", "Game/Sound/On/Glow"};
const std::vector<std::string> kControl = {"Controls/Steering/Touch/Glow", "Controls/Steering/Wheel/Glow",
                                           "Controls/Steering/Tilt/Glow"};
const std::vector<std::string> kSide = {"Controls/Side/Left/Glow", "Controls/Side/Right/Glow"};
const std::vector<std::string> kQuality = {"Graphics/Quality/Low/Glow", "Graphics/Quality/Medium/Glow",
                                           "Graphics/Quality/High/Glow"};

TEST_P(Options, StoreAndLightExactlyTheChosenOne) {
  const Option& o = GetParam();
  // Taken before the call, because a refused value is judged by nothing having changed.
  std::vector<bool> before;
  for (const auto& glow : o.glows) before.push_back(On(glow));
  const int stored_before = Key(o.key);
  const auto mode_before = Mode();
  const int quality_before = Quality();

  // One click is expected for refused values too.
  EXPECT_EQ(ClicksOf([&] { Call(o); }), 1);

  // For Wheel, lit is 1 and the glows must read off, on, off. With lit at -1 each glow is compared
  // with its own earlier state instead.
  for (std::size_t i = 0; i < o.glows.size(); ++i)
    EXPECT_EQ(On(o.glows[i]), o.lit < 0 ? bool(before[i]) : int(i) == o.lit) << o.glows[i];
  // A refused value was never applied, so the test stops before the checks that expect o.value.
  if (o.lit < 0) {
    EXPECT_EQ(Key(o.key), stored_before);
    EXPECT_EQ(Mode(), mode_before);
    EXPECT_EQ(Quality(), quality_before);
    return;
  }
  EXPECT_EQ(Key(o.key), o.value);
  EXPECT_EQ(Saved(o.key), o.value) << "saved at once";
  const std::string m = o.method;
  if (m == "SetControl") {
    // The stored number is the enum's own number, so reordering ControlMode would change the
    // meaning of saved settings.
    EXPECT_EQ(static_cast<int>(Mode()), o.value);
  } else if (m == "SetQuality") {
    EXPECT_EQ(Quality(), o.value);
  } else if (m == "SetSound") {
    // The stored 0 or 1 serves directly as the listener's volume.
    EXPECT_FLOAT_EQ(engine().GetSystem<platform::AudioSystem>()->ListenerVolume(), static_cast<float>(o.value));
  }
}

// Each group has its valid values and at least one outside them. The first field becomes part of
// the test's name, where a minus sign is not allowed, hence ControlMinusOne.
INSTANTIATE_TEST_SUITE_P(
    Menu, Options,
    ::testing::Values(Option{"SoundOff", "SetSound", 0, "SoundVolume", kSound, 0},
                      Option{"SoundOn", "SetSound", 1, "SoundVolume", kSound, 1},
                      Option{"SoundTwo", "SetSound", 2, "SoundVolume", kSound, -1},
                      Option{"Touch", "SetControl", 0, "ControlType", kControl, 0},
                      Option{"Wheel", "SetControl", 1, "ControlType", kControl, 1},
                      Option{"Tilt", "SetControl", 2, "ControlType", kControl, 2},
                      Option{"ControlThree", "SetControl", 3, "ControlType", kControl, -1},
                      Option{"ControlMinusOne", "SetControl", -1, "ControlType", kControl, -1},
                      Option{"Left", "SetControlSide", 0, "ControlSide", kSide, 0},
                      Option{"Right", "SetControlSide", 1, "ControlSide", kSide, 1},
                      Option{"SideTwo", "SetControlSide", 2, "ControlSide", kSide, -1},
                      Option{"Low", "SetQuality", 0, "Graphics", kQuality, 0},
                      Option{"Medium", "SetQuality", 1, "Graphics", kQuality, 1},
                      Option{"High", "SetQuality", 2, "Graphics", kQuality, 2},
                      Option{"QualityFive", "SetQuality", 5, "Graphics", kQuality, -1}),
    [](const auto& info) { return std::string(info.param.name); });

struct Switch {
  const char* name;
  const char* button;  // the switch's box
  // The stored key need not match the label: the minimap is kept under Map and the walk mode under
  // FPStatus.
  const char* key;
  const char* tick;
};

class Switches : public Settings, public ::testing::WithParamInterface<Switch> {};

TEST_P(Switches, FlipTheStoredValueAndTheTickAndBackAgain) {
  const Switch& s = GetParam();
  // The switches sit on the Game page, which has to be showing before they can be tapped and
  // before Active can be true for a tick on it.
  Tap("/Canvas/SettingsPanel/Box/Tabs/Game");
  const std::string tick = kPages + s.tick;
  EXPECT_TRUE(Active(tick)) << "on by default";
  // The first tap takes the value from on to 0 and the second brings it back to 1, each time
  // together with the tick.
  EXPECT_EQ(ClicksOf([&] { Tap(kPages + s.button); }), 1);
  EXPECT_FALSE(Active(tick));
  EXPECT_EQ(Key(s.key), 0);
  EXPECT_EQ(Saved(s.key), 0);
  Tap(kPages + s.button);
  EXPECT_TRUE(Active(tick));
  EXPECT_EQ(Key(s.key), 1);

  // A stored value that is neither 0 nor 1 is left alone.
  SetKey(s.key, 7);
  // The tap still clicks once, although neither the key nor the tick moves.
  EXPECT_EQ(ClicksOf([&] { Tap(kPages + s.button); }), 1);
  EXPECT_EQ(Key(s.key), 7);
  EXPECT_TRUE(Active(tick));
}

INSTANTIATE_TEST_SUITE_P(Menu, Switches,
                         ::testing::Values(Switch{"Traffic", "Game/Traffic/Box", "Traffic", "Game/Traffic/Box/Tick"},
                                           Switch{"Minimap", "Game/Minimap/Box", "Map", "Game/Minimap/Box/Tick"},
                                           Switch{"WalkMode", "Game/OnFoot/Box", "FPStatus", "Game/OnFoot/Box/Tick"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Settings, TabsShowOnlyTheirPage) {
  const std::string tabs = "/Canvas/SettingsPanel/Box/Tabs/";
  const char* names[] = {"Controls", "Graphics", "Game"};
  // Each tab is checked against all three pages. After Graphics (page 1), Controls and Game must
  // be hidden and their glows off, so a page left open behind the new one is caught.
  for (int page = 0; page < 3; ++page) {
    EXPECT_EQ(ClicksOf([&] { Tap(tabs + names[page]); }), 1);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(Active(kPages + names[i]), i == page) << page << " " << names[i];
      EXPECT_EQ(Active(tabs + names[i] + "/Glow"), i == page) << page << " " << names[i];
    }
  }
}

struct SliderCase {
  float value;
  int stored;
};

class ViewDistance : public Settings, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(ViewDistance, StoresTheFloorOfTheSliderWithoutAClick) {
  auto* slider = At(kPages + "Graphics/ViewDistance/Slider").GetComponent<platform::UiSlider>();
  // Sets the slider directly in place of a drag; the handler bound to its value change then does
  // the storing.
  int clicks = ClicksOf([&] { slider->SetValue(GetParam().value); });
  EXPECT_EQ(Key("CameraFar"), GetParam().stored);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(Text(kPages + "Graphics/ViewDistance/Value"), std::to_string(GetParam().stored) + " m");
}

// 250.99 stores 250, which rules out rounding to the nearest. Values beyond the ends are held to
// the slider's range first: 5000 gives 1000 and -3 gives 100. None of the expected numbers is the
// default 300, so a handler that never ran would fail.
INSTANTIATE_TEST_SUITE_P(Menu, ViewDistance,
                         ::testing::Values(SliderCase{250.7f, 250}, SliderCase{250.0f, 250}, SliderCase{250.99f, 250},
                                           SliderCase{999.5f, 999}, SliderCase{5000.0f, 1000},
                                           SliderCase{-3.0f, 100}));

TEST_F(Settings, FirstStartShowsTheDefaults) {
  EXPECT_TRUE(On("Game/Sound/On/Glow"));
  EXPECT_FALSE(On("Game/Sound/Off/Glow"));
  EXPECT_TRUE(On("Controls/Steering/Touch/Glow"));
  EXPECT_FALSE(On("Controls/Steering/Wheel/Glow") || On("Controls/Steering/Tilt/Glow"));
  EXPECT_TRUE(On("Controls/Side/Left/Glow"));
  EXPECT_FALSE(On("Controls/Side/Right/Glow"));
  EXPECT_TRUE(On("Game/OnFoot/Box/Tick"));
  EXPECT_TRUE(On("Graphics/Quality/Medium/Glow"));
  EXPECT_FALSE(On("Graphics/Quality/Low/Glow") || On("Graphics/Quality/High/Glow"));
  EXPECT_TRUE(On("Game/Traffic/Box/Tick"));
  EXPECT_TRUE(On("Game/Minimap/Box/Tick"));
  EXPECT_FLOAT_EQ(Menu().CameraFarSlider->Value(), 300.0f);
  EXPECT_EQ(Text(kPages + "Graphics/ViewDistance/Value"), "300 m");
  EXPECT_EQ(Mode(), platform::ControlMode::TouchButtons);
  EXPECT_EQ(Quality(), 1);
  // The menu logs RightControl when it applies the right-hand side, so its absence shows that the
  // left was taken.
  EXPECT_FALSE(engine().Log().Contains("RightControl"));
  // Giving the slider its first value must not count as a choice by the player, or the default
  // would be written to the store.
  EXPECT_FALSE(engine().Prefs().HasKey("CameraFar")) << "showing the settings stores nothing";
}

TEST_F(Settings, TheNextMenuStartAppliesTheStoredChoicesAgain) {
  Menu().SetControl(2);
  Menu().SetControlSide(1);
  Menu().SetQuality(0);
  Menu().SetSound(0);
  // Takes no value but flips the stored one: from the default on to off, which is why the tick is
  // expected to be gone after the restart.
  Menu().SetMiniMap();
  // Stored as 640, so the slider comes back at exactly 640 and not at 640.4.
  At(kPages + "Graphics/ViewDistance/Slider").GetComponent<platform::UiSlider>()->SetValue(640.4f);
  Restart();  // a new run: the control mode and the quality start from the platform's defaults
  OpenMenu();
  EXPECT_EQ(Mode(), platform::ControlMode::Tilt);
  EXPECT_EQ(Quality(), 0);
  // The overlay is not opened again after the restart. On reads the glow's own switch, so the
  // check works while the page is hidden.
  EXPECT_TRUE(On("Controls/Steering/Tilt/Glow"));
  EXPECT_FALSE(On("Controls/Steering/Touch/Glow"));
  EXPECT_TRUE(On("Controls/Side/Right/Glow"));
  EXPECT_TRUE(engine().Log().Contains("RightControl"));
  EXPECT_TRUE(On("Game/Sound/Off/Glow"));
  EXPECT_FALSE(On("Game/Minimap/Box/Tick"));
  // Not touched before the restart, so it shows that the other choices did not spill over into
  // this switch.
  EXPECT_TRUE(On("Game/Traffic/Box/Tick"));
  EXPECT_FLOAT_EQ(Menu().CameraFarSlider->Value(), 640.0f);
  EXPECT_FLOAT_EQ(engine().GetSystem<platform::AudioSystem>()->ListenerVolume(), 0.0f);
}

TEST_F(Settings, StoredValuesOutsideTheListsLeaveTheWidgetsAlone) {
  // Each value lies outside its own list: steering and quality run from 0 to 2, side, sound and
  // walk mode from 0 to 1.
  SetKey("ControlType", 5);
  SetKey("Graphics", -2);
  SetKey("ControlSide", 4);
  SetKey("SoundVolume", 3);
  SetKey("FPStatus", 9);
  Restart();
  // Set between the restart and the opening of the menu. 2 differs from the default 1 and from the
  // stored -2, so finding it unchanged proves that the menu applied neither.
  engine().Screen().quality_level = 2;
  OpenMenu();
  for (const auto* group : {&kControl, &kQuality, &kSide, &kSound})
    for (const auto& glow : *group) EXPECT_FALSE(On(glow)) << glow << " keeps its scene state (off)";
  EXPECT_EQ(Quality(), 2) << "no quality applied";
  // Touch is also the mode a new run starts with, so the stored 5 has left it as it was.
  EXPECT_EQ(Mode(), platform::ControlMode::TouchButtons);
  EXPECT_TRUE(On("Game/OnFoot/Box/Tick")) << "the tick keeps its scene state (on)";
}

}  // namespace
