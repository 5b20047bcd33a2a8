// route_check: drives levels with the autopilot along their routes and reports, for each,
// whether the level completed and how much of its time limit was left. Trucks 3 to 5 first
// back onto their trailer. Headless, on the simulated clock; traffic and walkers as a player
// meets them (the autopilot does not wait for them). A report for people; no test runs it.
//
//   route_check [--truck N] [--trailer N] [--traffic 0|1] [--trace] MODE:N ...   (no levels: all sixty)
//
// --trace prints where the rig is every ten seconds.
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "game/game_setup.h"
#include "game/level_session.h"
#include "gameplay/game_play.h"
#include "gameplay/level_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/vehicle/autopilot.h"
#include "platform/vehicle/vehicle_controller.h"

namespace {

constexpr platform::Micros kFrame = 16667;
// Added to the clock once per tick. A tick is a third of a microsecond longer, which comes to
// about 6 ms in five minutes.
constexpr double kFrameSeconds = 1.0 / 60.0;

// What stopped the level: the hurdle or water the rig met, for the report.
class Witness : public platform::Component {
 public:
  // Borrowed from the caller and must be alive while the engine ticks; null turns the witness off.
  // Truck and trailer share one string.
  std::string* what = nullptr;
  void OnCollisionEnter(const platform::ContactEvent& e) override { Note(e, "Hurdle", "hit "); }
  void OnTriggerEnter(const platform::ContactEvent& e) override { Note(e, "Water", "in "); }

 private:
  // Only the first contact is kept, because a filled string is left alone; later bumps would hide
  // what came first.
  void Note(const platform::ContactEvent& e, const char* tag, const char* verb) {
    if (what && what->empty() && e.other && e.other->CompareTag(tag)) *what = verb + e.other->Path();
  }
};

std::string LayoutName(const LevelChoice& c) {
  return std::string(ModeName(c.mode)) + (c.level < 10 ? "0" : "") + std::to_string(c.level);
}

}  // namespace

int main(int argc, char** argv) {
  int truck = 1, trailer = 1, traffic = 1;
  bool trace = false;
  std::vector<LevelChoice> levels;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option that lacks its value fails this test and falls through to the level parser.
    if (arg == "--truck" && i + 1 < argc) truck = std::atoi(argv[++i]);
    else if (arg == "--trailer" && i + 1 < argc) trailer = std::atoi(argv[++i]);
    else if (arg == "--traffic" && i + 1 < argc) traffic = std::atoi(argv[++i]);
    else if (arg == "--trace") trace = true;
    else if (auto choice = ParseLevelChoice(arg)) levels.push_back(*choice);
    else {
      std::cerr << "usage: route_check [--truck N] [--trailer N] [--traffic 0|1] [--trace] [MODE:N ...]\n";
      return 2;
    }
  }
  if (levels.empty())
    for (LevelMode mode : {LevelMode::Hill, LevelMode::Offroad, LevelMode::City, LevelMode::Parking})
      for (int n = 1; n <= 15; ++n) levels.push_back(LevelChoice{mode, n});

  // Picks OpenAL Soft's silent driver. The final 0 keeps a value already set in the environment,
  // and it must come before InstallGame sets up the audio.
  setenv("ALSOFT_DRIVERS", "null", 0);
  platform::EngineOptions options;
  options.content_dir = CARGOHAUL_SOURCE_CONTENT_DIR;
  options.data_dir = std::filesystem::temp_directory_path() / "cargohaul-route-check";
  std::filesystem::remove_all(options.data_dir);
  platform::Engine engine(options);
  GameSetupOptions setup;
  setup.audio.output = platform::AudioOutput::Loopback;
  RegisterAllComponents(engine);
  InstallGame(engine, setup);

  int failures = 0;
  for (LevelChoice choice : levels) {
    choice.truck = truck;
    choice.trailer = trailer;
    OpenLevel(engine, choice);
    GameManager::Instance()->UpdateTrafficStatus(traffic);
    engine.Tick(kFrame);
    GamePlay* player = GamePlay::Instance();
    LevelManager* level = LevelManager::Instance();
    if (!traffic) engine.FindByPath("/CityTraffic")->SetActive(false);
    player->StartEngine();
    // The player's control is switched off before the autopilot is added, so that the two do not
    // both drive the truck.
    player->GetComponent<platform::VehicleController>()->SetPlayerControlled(false);
    auto& pilot = player->Object().AddComponent<platform::Autopilot>();
    std::string stopped;
    player->Object().AddComponent<Witness>().what = &stopped;
    double t = 0.0;
    if (truck >= 3) {
      // Trailers count from 1 on the command line and from 0 in the list. The trailer carries one
      // target per truck, "ForTruck3" for truck 3, and the truck's Coupling is steered onto it.
      platform::SceneObject* rig = level->Trailers[static_cast<std::size_t>(trailer - 1)].Get();
      rig->AddComponent<Witness>().what = &stopped;
      pilot.ReverseOnto(*rig->FindChild("ForTruck" + std::to_string(truck)), *player->Object().FindChild("Coupling"));
      // Coupling gets at most 90 simulated seconds, and they stay on t, so they also use up the
      // level's time. If it fails, the route is driven all the same and the report says so, in
      // place of any earlier contact.
      while (t < 90.0 && !player->IsTrailerAttached) {
        engine.Tick(kFrame);
        t += kFrameSeconds;
      }
      if (!player->IsTrailerAttached) stopped = "could not couple";
    }
    std::vector<platform::Vec3> route;
    // Positions are taken in child order, which is the order the autopilot is given them in.
    for (auto* point : engine.FindByPath("/Levels/" + std::string(ModeName(choice.mode)) + "/" + LayoutName(choice) +
                                         "/Route")->Children())
      route.push_back(point->WorldPosition());
    pilot.DriveRoute(route);
    const double limit = SelectedLevelOf(*GameManager::Instance())->TimeSeconds;
    for (int frame = 0; t < limit && !GameManager::Instance()->IsGameEnded; ++frame) {
      engine.Tick(kFrame);
      t += kFrameSeconds;
      // 600 frames are ten seconds. They count from the start of the route, so the first line
      // comes at once, while the printed time includes the coupling.
      if (trace && frame % 600 == 0) {
        const platform::Vec3 at = player->Object().WorldPosition();
        std::cout << "  " << std::fixed << std::setprecision(0) << t << " s: " << std::setprecision(1) << at.x << ", "
                  << at.y << ", " << at.z << "  "
                  << player->GetComponent<platform::VehicleController>()->SpeedKmh() << " km/h\n";
      }
    }
    // A game can also end without the truck being parked, so the stay time has to be above 51 as
    // well.
    const bool done = GameManager::Instance()->IsGameEnded && player->ParkingStayTime > 51;
    const double spare = (limit - t) / limit;
    // Parking alone is not enough: with a limit of 200 s, arriving at 150 leaves 25% and passes,
    // while 170 leaves 15% and is printed as parked but marked with the arrow and counted as a
    // failure.
    const bool ok = done && spare >= 0.2;
    failures += ok ? 0 : 1;
    std::cout << std::left << std::setw(10) << LayoutName(choice) << (done ? "parked " : "failed ") << std::right
              << std::fixed << std::setprecision(0) << std::setw(5) << t << " s of " << std::setw(3) << limit
              << " s, " << std::setw(3) << 100.0 * spare << "% left" << (ok ? "" : "  <--") << (stopped.empty() ? "" : "  " + stopped)
              << "\n"
              << std::flush;
  }
  // Any marked level makes the exit code 1, so a script can tell without reading the report.
  return failures ? 1 : 0;
}
