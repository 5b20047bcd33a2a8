#pragma once
// LevelRun: one level played by the autoplay, from the scene's start to its end panel, as a
// player would play it: walk to the truck and get in (or start in the cab), press the
// start-engine button, reverse onto the trailer (trucks 3 to 5), pick a load on the cargo
// panel and close the ad, drive the level's route — waiting at closed gates — and stand in the
// parking zone until the level completes. Everything it does goes through the HUD (HudHands);
// it reads the scene only to see what a player sees: where things are and which panel shows.
//
// Step() once per frame. The run ends when an end panel shows, when it makes no headway for a
// while (stuck), or when it cannot do the next thing at all (broken); Report() then says how.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "autoplay/autoplay_report.h"
#include "autoplay/hud_driver.h"
#include "autoplay/hud_hands.h"
#include "autoplay/traffic_watch.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

class GamePlay;
class LevelFail;
class LevelManager;
class PlayUI;
class RigWitness;

namespace platform {
class Autopilot;
class Engine;
class SceneObject;
class VehicleController;
}  // namespace platform

class LevelRun {
 public:
  struct Options {
    int cargo = -1;  // entry of the cargo panel to pick; -1: by level (level index mod 3)
    double stuck_seconds = 30.0;  // without headway before the run gives up
  };

  LevelRun(platform::Engine& engine, Options options);
  ~LevelRun();
  LevelRun(const LevelRun&) = delete;
  LevelRun& operator=(const LevelRun&) = delete;

  void Step();
  bool Finished() const { return report_.has_value(); }
  const std::optional<AutoplayReport>& Report() const { return report_; }
  // The route the rig was to drive and the path its truck drove (sampled every couple of metres).
  const std::vector<platform::Vec3>& Route() const { return route_; }
  const std::vector<platform::Vec3>& Driven() const { return driven_; }

 private:
  enum class Stage { Arriving, Walking, StartingEngine, Coupling, ChoosingCargo, Loading, Driving, Parking };

  bool Arrive();
  void Walk();
  void StartEngine();
  void Couple();
  void ChooseCargo();
  void Load();
  void DriveRoute();
  void Park();

  bool Ended();
  void CloseAds();
  void Track();
  bool Headway(float progress);
  float GateCap() const;
  // The lower of the gates' and the traffic's caps (km/h), or negative.
  float SpeedCap();
  // A car that waits for the rig while the rig waits for it.
  bool FaceOff() const;
  void CheckCargo();
  // The rig's loads, by cargo index, or none.
  const std::vector<platform::Ref<platform::SceneObject>>* Loads() const;
  void Finish(AutoplayReport::Outcome outcome, std::string cause);
  void Enter(Stage stage);
  std::string StageName() const;
  double Now() const;  // scaled seconds
  platform::SceneObject* Truck() const;

  platform::Engine& engine_;
  Options options_;
  HudHands hands_;
  TrafficWatch traffic_;
  std::unique_ptr<HudDriver> driver_;
  Stage stage_ = Stage::Arriving;
  std::optional<AutoplayReport> report_;

  platform::Ref<LevelManager> level_;
  platform::Ref<PlayUI> hud_;
  platform::Ref<GamePlay> player_;
  platform::Ref<platform::VehicleController> truck_;
  platform::Ref<platform::Autopilot> pilot_;
  platform::Ref<platform::SceneObject> layout_;
  platform::Ref<platform::SceneObject> trailer_;
  platform::Ref<platform::SceneObject> trailer_point_;  // the coupling point shown for this truck
  platform::Ref<platform::SceneObject> coupling_;       // the truck's own coupling
  std::vector<platform::Ref<RigWitness>> witnesses_;
  std::vector<platform::Ref<LevelFail>> level_fails_;  // what a dropped load can land on
  std::vector<platform::Ref<platform::SceneObject>> gates_;
  std::vector<platform::Vec3> route_;
  std::vector<platform::Vec3> driven_;

  struct CargoPiece {
    platform::Ref<platform::SceneObject> piece;
    platform::Ref<platform::SceneObject> carrier;
    platform::Vec3 seat{0.0f};  // where it sat on the carrier once loaded, carrier's frame
  };
  std::vector<CargoPiece> cargo_;
  int cargo_index_ = -1;

  double scene_start_ = 0.0;
  double engine_start_ = -1.0;
  double stage_start_ = 0.0;
  double best_time_ = 0.0;     // when the best headway was made
  float best_progress_ = 0.0f;
  bool loading_seen_ = false;
  bool walked_ = false;
  double ad_seen_ = -1.0;       // real time the interstitial showed
  std::string blocked_;         // why the last touch failed
  double blocked_since_ = -1.0;
  std::string cargo_cause_;     // a load that fell onto something that fails the level
  double face_off_since_ = -1.0;
  double backing_until_ = -1.0;  // backing off from a face-off until then
};
