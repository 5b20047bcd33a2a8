/*
 * Boots the game's engine on a temporary content folder, loads the driving level with a test's
 * choices, and lets the test press buttons and read the HUD's state. The constructor installs the
 * game and loads Boot, whose managers the later steps use; Open writes the choices into the
 * preferences and the GameManager and then loads GamePlay, so it must run before the HUD or the
 * truck is looked up. Lookups are made afresh at each call and throw when nothing is there, except
 * Active, which answers false.
 */
#include "gameplay/hud_fixture.h"

#include <stdexcept>

#include "game/game_setup.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/ui/input_system.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_system.h"
#include "sound/sound_manager.h"

namespace hud_test {

namespace {

// The first scene of a run: the three managers that outlive scene loads. The music is a short
// clip: the real loop costs more to make than a whole test.
constexpr const char* kBoot = R"({"objects": [
  {"name": "GameManager", "components": [{"type": "GameManager"}]},
  {"name": "SoundManager", "components": [
     {"type": "AudioSource", "playOnAwake": false},
     {"type": "SoundManager", "gameSound": "/SoundManager/Mixer", "backgroundLoop": "/SoundManager/Music",
      "BeepSound": "/SoundManager/Beep", "buttonClick": "Click", "TrailerAttach": "CouplingClunk",
      "failure": "Failure", "success": "Success"}],
   "children": [
     {"name": "Music", "components": [{"type": "AudioSource", "clip": "Click", "loop": true, "volume": 0.3}]},
     {"name": "Beep", "components": [{"type": "AudioSource", "clip": "ReverseBeep", "loop": true,
                                       "playOnAwake": false}]},
     {"name": "Mixer", "components": [{"type": "AudioMixerGroup"}]}]},
  {"name": "AdsManager", "components": [{"type": "AdsManager", "InterstitialAdId": "level-interstitial",
    "RewardedVideoId": "level-video",
    "BannerHandler": [{"Name": "Top", "Id": "level-banner", "Banner_Sample_Position": "TopCentre",
                       "UseBannerSampleSize": true, "Banner_Sample_Sizes": "StandardBanner320x50_Phone_Tablets"}]}]}
]})";

void Copy(const std::filesystem::path& to, const std::string& from_name, const std::string& as) {
  const auto from = testing_support::ContentDir() / "scenes" / (from_name + ".json");
  testing_support::WriteFile(to / "scenes" / (as + ".json"), testing_support::ReadFile(from));
}

}  // namespace

// Function-local statics make the folder once per process and share it among the fixtures. written
// is set only after the last file, so if a write throws, the next call starts over.
const std::filesystem::path& HudFixture::Content() {
  static testing_support::TempDir dir;
  static bool written = false;
  if (!written) {
    testing_support::WriteFile(dir.Path() / "scenes" / "Boot.json", kBoot);
    Copy(dir.Path(), "DriveHud", "GamePlay");
    // Home and next level leave for these; nothing of them is run.
    testing_support::WriteFile(dir.Path() / "scenes" / "Loading.json", R"({"objects": []})");
    testing_support::WriteFile(dir.Path() / "scenes" / "MainMenu.json", R"({"objects": []})");
    for (const char* file : {"settings.json", "vehicles/rigs.json"})  // the rig builder reads the rigs
      testing_support::WriteFile(dir.Path() / file, testing_support::ReadFile(testing_support::ContentDir() / file));
    written = true;
  }
  return dir.Path();
}

// Content() runs in the initialiser, so the files are on disk before the harness gets the folder.
// The components are registered before the first scene that names them is loaded.
HudFixture::HudFixture(platform::FillPolicy fill, HudWindow window) : harness_(Content()) {
  RegisterAllComponents(engine());
  GameSetupOptions options;
  options.audio.output = platform::AudioOutput::Loopback;
  options.audio.make_clips_at_start = false;
  options.ads.fill = fill;
  options.setting_overrides.emplace_back("crossPromoHost", "127.0.0.1:1");
  // The width alone decides: with 0 the window options stay untouched and the height is not read.
  if (window.width > 0) {
    options.window = true;
    options.window_options.width = window.width;
    options.window_options.height = window.height;
    options.window_options.hidden = true;
    options.window_options.vsync = false;
    options.window_options.max_fps = 0;
  }
  InstallGame(engine(), options);
  sdk_ = &platform::Ads(engine());
  engine().LoadSceneNow("Boot");
  Frames(1);
}

void HudFixture::Open(const Choice& c) {
  platform::PreferenceStore& prefs = engine().Prefs();
  prefs.SetInt("ControlType", c.control_type);
  prefs.SetInt("ControlSide", c.control_side);
  prefs.SetInt("Traffic", c.traffic);
  prefs.SetInt("Map", c.minimap);
  prefs.SetInt("FPStatus", 0);
  GameManager& game = Game();
  // The GameManager outlives scene loads, so each flag is assigned, true or false, to clear the
  // mode of an earlier Open.
  game.IsOffroadMode = c.mode == LevelMode::Offroad;
  game.IsHillMode = c.mode == LevelMode::Hill;
  game.IsCityMode = c.mode == LevelMode::City;
  game.IsParkingMode = c.mode == LevelMode::Parking;
  const auto pick = [&](const std::vector<LevelItemRef>& list) { return list[static_cast<std::size_t>(c.level - 1)]; };
  game.SelectedOffroadLevel = pick(game.OffroadLevelsDataList);
  game.SelectedHillLevel = pick(game.HillLevelsDataList);
  game.SelectedCityLevel = pick(game.CityLevelsDataList);
  game.SelectedParkingLevel = pick(game.ParkingLevelsDataList);
  if (LevelItemRef level = SelectedLevelOf(game)) level->TimeSeconds = c.seconds;
  game.SelectedTruck = game.TrucksDataList[0];
  // The menu sets the vehicle controller's control mode from the same setting.
  const platform::ControlMode modes[] = {platform::ControlMode::TouchButtons, platform::ControlMode::SteeringWheel,
                                         platform::ControlMode::Tilt};
  // A type outside 0 to 2 is still stored as a preference but leaves the vehicle controller's mode
  // as it was.
  if (c.control_type >= 0 && c.control_type < 3)
    platform::InstallVehicles(engine()).SetMode(modes[c.control_type]);
  // The load is carried out by the frame below, unlike LoadSceneNow in the constructor, so the
  // scene's name can be checked only after that frame.
  engine().LoadScene("GamePlay");
  Frames(1);
  if (engine().ActiveSceneName() != "GamePlay") throw std::runtime_error("the level did not load");
}

PlayUI& HudFixture::Hud() {
  PlayUI* hud = PlayUI::Instance();
  if (!hud) throw std::runtime_error("no live PlayUI");
  return *hud;
}

GameManager& HudFixture::Game() {
  GameManager* game = GameManager::Instance();
  if (!game) throw std::runtime_error("no GameManager");
  return *game;
}

platform::VehicleController& HudFixture::Truck() {
  auto* truck = At("/Trucks/Truck1").GetComponent<platform::VehicleController>();
  if (!truck) throw std::runtime_error("the yard truck has no VehicleController");
  return *truck;
}

platform::SceneObject& HudFixture::At(const std::string& path) {
  platform::SceneObject* object = engine().FindByPath(path);
  if (!object) throw std::runtime_error("no object at " + path);
  return *object;
}

// A missing object and an inactive one both give false, so expecting false does not show that the
// path exists.
bool HudFixture::Active(const std::string& path) {
  platform::SceneObject* object = engine().FindByPath(path);
  return object && object->ActiveInHierarchy();
}

// The reference is to the widget's own string, so copy it to compare the text before and after a
// change.
const std::string& HudFixture::Text(const std::string& path) {
  auto* text = At(path).GetComponent<platform::UiText>();
  if (!text) throw std::runtime_error("no text at " + path);
  return text->text;
}

void HudFixture::Tap(const std::string& path) {
  Press(path);
  auto* widget = At(path).GetComponent<platform::UiButton>();
  widget->PointerUp();
  widget->Click();
}

void HudFixture::Press(const std::string& path) {
  auto* widget = At(path).GetComponent<platform::UiButton>();
  if (!widget) throw std::runtime_error("no button at " + path);
  if (!widget->AcceptsInput()) throw std::runtime_error("the button at " + path + " takes no input");
  widget->PointerDown();
}

// Asks only for a button, not for one that accepts input, so a button disabled while held can
// still be let go.
void HudFixture::Release(const std::string& path) {
  auto* widget = At(path).GetComponent<platform::UiButton>();
  if (!widget) throw std::runtime_error("no button at " + path);
  widget->PointerUp();
}

// Only hands the change to the input; run a frame afterwards for the game to react to it.
void HudFixture::Key(const char* name, bool down) {
  const auto key = platform::KeyFromName(name);
  if (!key) throw std::runtime_error(std::string("no key ") + name);
  platform::InputOf(engine()).GetInput().PushKey(*key, down);
}

// Takes the one-shots playing after act minus those before: 2 before and 3 after give 1. act
// should not run frames, since a sound that ends meanwhile would lower the result.
int HudFixture::ClicksOf(const std::function<void()>& act) {
  auto* sound = SoundManager::Instance();
  auto* effects = sound ? sound->GetComponent<platform::AudioSource>() : nullptr;
  auto* audio = engine().GetSystem<platform::AudioSystem>();
  if (!effects || !audio) throw std::runtime_error("no sound manager to count clicks on");
  const int before = audio->PlayingOneShots(*effects);
  act();
  return audio->PlayingOneShots(*effects) - before;
}

}  // namespace hud_test
