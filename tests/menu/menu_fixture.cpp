/*
 * Boots the game on a small content directory and gives menu tests the means to drive and read it.
 * Building the fixture installs the game's systems and loads the Boot scene, after which OpenMenu
 * brings in the real MainMenu scene. Tests then act by object path, let game time pass with Settle
 * or FramesUntil, and read panels, texts and sounds back from the live scene. The engine, the
 * chosen window and the feed are shared state, and Restart boots again with the same choices.
 */
#include "menu_fixture.h"

#include <chrono>
#include <filesystem>
#include <thread>
#include <utility>

#include "game/game_setup.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/os/os_services.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/widgets.h"
#include "sound/sound_manager.h"

namespace menu_test {

namespace {

// The first scene of a run: the three managers that outlive scene loads. The music is a short
// clip: making the real loop costs more than a whole menu test.
constexpr const char* kBoot = R"({"objects": [
  {"name": "GameManager", "components": [{"type": "GameManager"}]},
  {"name": "SoundManager", "components": [
     {"type": "AudioSource", "playOnAwake": false},
     {"type": "SoundManager", "gameSound": "/SoundManager/Mixer", "backgroundLoop": "/SoundManager/Music",
      "BeepSound": "/SoundManager/Beep", "buttonClick": "Click", "TrailerAttach": "CouplingClunk",
      "failure": "Failure", "success": "Success"}],
   "children": [
     {"name": "Music", "components": [{"type": "AudioSource", "clip": "Click", "loop": true, "volume": 0.1}]},
     {"name": "Beep", "components": [{"type": "AudioSource", "clip": "ReverseBeep", "loop": true,
                                       "playOnAwake": false}]},
     {"name": "Mixer", "components": [{"type": "AudioMixerGroup"}]}]},
  {"name": "AdsManager", "components": [{"type": "AdsManager", "InterstitialAdId": "menu-interstitial",
    "RewardedVideoId": "menu-video",
    "BannerHandler": [{"Name": "Top", "Id": "menu-banner", "Banner_Sample_Position": "TopCentre",
                       "UseBannerSampleSize": true, "Banner_Sample_Sizes": "StandardBanner320x50_Phone_Tablets"}]}]}
]})";

void CopyScene(const std::filesystem::path& to, const std::string& name) {
  const auto from = testing_support::ContentDir() / "scenes" / (name + ".json");
  testing_support::WriteFile(to / "scenes" / (name + ".json"), testing_support::ReadFile(from));
}

}  // namespace

// The directory is static, so it is filled once per process and shared by every fixture after
// that. A test that changed a file in it would change it for later tests too.
const std::filesystem::path& MenuFixture::Content() {
  static testing_support::TempDir dir;
  static bool written = false;
  if (!written) {
    testing_support::WriteFile(dir.Path() / "scenes" / "Boot.json", kBoot);
    CopyScene(dir.Path(), "MainMenu");
    CopyScene(dir.Path(), "GamePlay");
    // What the scenes reference: the rig catalogue and the prefab files.
    testing_support::WriteFile(dir.Path() / "vehicles" / "rigs.json",
                               testing_support::ReadFile(testing_support::ContentDir() / "vehicles" / "rigs.json"));
    // Without the recursive option only the files directly in prefabs would be copied, not those
    // in its subdirectories.
    std::filesystem::copy(testing_support::ContentDir() / "prefabs", dir.Path() / "prefabs",
                          std::filesystem::copy_options::recursive);
    testing_support::WriteFile(dir.Path() / "settings.json",
                               testing_support::ReadFile(testing_support::ContentDir() / "settings.json"));
    written = true;
  }
  return dir.Path();
}

// The boot happens here, so whatever the feed points to must be ready before a derived class calls
// this constructor.
MenuFixture::MenuFixture(platform::FillPolicy fill, MenuWindow window, MenuFeed feed)
    : harness_(Content()), fill_(fill), window_(window), feed_(std::move(feed)) {
  Boot();
}

// Component types are registered before any scene is loaded, because the scene files name them by
// type. Also called by Restart, so it must set everything that depends on the engine again.
void MenuFixture::Boot() {
  RegisterAllComponents(engine());
  GameSetupOptions options;
  options.audio.output = platform::AudioOutput::Loopback;
  options.audio.make_clips_at_start = false;
  options.ads.fill = fill_;
  // Always overridden, even by an empty host, which turns the feed off whatever the copied
  // settings.json says.
  options.setting_overrides.emplace_back("crossPromoHost", feed_.host);
  options.http.ca_file = feed_.ca_file;
  // A width of 0 means no window. With one, it stays hidden and neither vsync nor a frame cap
  // slows the test.
  if (window_.width > 0) {
    options.window = true;
    options.window_options.width = window_.width;
    options.window_options.height = window_.height;
    options.window_options.hidden = true;
    options.window_options.vsync = false;
    options.window_options.max_fps = 0;
  }
  InstallGame(engine(), options);
  sdk_ = &platform::Ads(engine());
  // The cast succeeds only if the game was installed with the opener that records links; tests
  // read the opened addresses from it.
  opener_ = dynamic_cast<platform::RecordingUrlOpener*>(&platform::OsServices::Of(engine()).Opener());
  if (!opener_) throw std::logic_error("headless runs record links instead of opening them");

  engine().LoadSceneNow("Boot");
  Frames(1);
}

// The harness restarts first, then Boot installs the game again and renews sdk_ and opener_, so
// pointers a test took earlier must not be used afterwards.
void MenuFixture::Restart() {
  harness_.Restart();
  Boot();
}

// The load is only requested here and takes effect in the frame that follows, hence the check
// after it. A failed ASSERT leaves this function but not the calling test.
void MenuFixture::OpenMenu() {
  engine().LoadScene("MainMenu");
  Frames(1);
  ASSERT_EQ(engine().ActiveSceneName(), "MainMenu");
  Seconds(0.2);
}

// The limit counts real seconds while the frames advance the game. The condition is tested before
// the first frame, so one that already holds costs nothing.
bool MenuFixture::FramesUntil(const std::function<bool()>& condition, double real_seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(real_seconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    Frames(1);
    // Gives work outside the frame loop, such as a download, real time to progress.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Without a window, 1.2 seconds of game time let the panel slides finish. With one, the canvas
// tweens are ended at once and a single frame runs, so a countdown hardly moves.
void MenuFixture::Settle() {
  if (window_.width == 0) {
    Seconds(1.2);
    return;
  }
  platform::Tweens(engine()).KillAll(At("/Canvas"), true);
  Frames(1);
}

MainMenu& MenuFixture::Menu() {
  MainMenu* menu = MainMenu::Instance();
  if (!menu) throw std::runtime_error("no live MainMenu");
  return *menu;
}

GameManager& MenuFixture::Game() {
  GameManager* game = GameManager::Instance();
  if (!game) throw std::runtime_error("no GameManager");
  return *game;
}

platform::SceneObject& MenuFixture::At(const std::string& path) {
  platform::SceneObject* object = engine().FindByPath(path);
  if (!object) throw std::runtime_error("no object at " + path);
  return *object;
}

// A missing object counts as inactive, whereas At throws; a mistyped path therefore passes an
// EXPECT_FALSE unnoticed.
bool MenuFixture::Active(const std::string& path) {
  platform::SceneObject* object = engine().FindByPath(path);
  return object && object->ActiveInHierarchy();
}

// Returns a reference to the widget's own string, so copy it to compare texts across frames or
// scene loads.
const std::string& MenuFixture::Text(const std::string& path) {
  auto* text = At(path).GetComponent<platform::UiText>();
  if (!text) throw std::runtime_error("no text at " + path);
  return text->text;
}

// A panel is shown when it rests at exactly x 0. The result is empty when none does, as in the
// middle of a slide, and also when two do.
std::string MenuFixture::ShownPanel() {
  static const char* panels[] = {"MainMenuPanel", "TruckSelectionPanel", "TrailerSelectionPanel",
                                 "ModeSelectionPanel", "HillLevelsPanel", "OffroadLevelsPanel",
                                 "CityLevelsPanel", "ParkingLevelsPanel", "LoadingPanel"};
  std::string shown;
  for (const char* panel : panels) {
    if (PanelX(panel) != 0.0f) continue;
    if (!shown.empty()) return "";
    shown = panel;
  }
  return shown;
}

// Calls the button directly without a hit test, so it works even on a button covered by another
// object. No frame is run, so callers see the immediate effect.
void MenuFixture::Tap(const std::string& path) {
  auto* widget = At(path).GetComponent<platform::UiButton>();
  if (!widget) throw std::runtime_error("no button at " + path);
  if (!widget->AcceptsInput()) throw std::runtime_error("the button at " + path + " takes no input");
  widget->PointerDown();
  widget->PointerUp();
  widget->Click();
}

// Counts the one-shots added on the sound manager's own source: 1 playing before and 2 after gives
// 1. The act should run no frames, as a sound ending meanwhile would lower the result.
int MenuFixture::ClicksOf(const std::function<void()>& act) {
  auto* sound = SoundManager::Instance();
  auto* effects = sound ? sound->GetComponent<platform::AudioSource>() : nullptr;
  auto* audio = engine().GetSystem<platform::AudioSystem>();
  if (!effects || !audio) throw std::runtime_error("no sound manager to count clicks on");
  const int before = audio->PlayingOneShots(*effects);
  act();
  return audio->PlayingOneShots(*effects) - before;
}

}  // namespace menu_test
