/*
 * Builds the world and the level that the flow tests play in, and gives them helpers to open and
 * drive it. FlowWorld installs the game, loads the rig catalogue and lays the ground; FlowLevel
 * adds the managers and then a hidden level tree whose references are wired in code. Open writes
 * the chosen mode, level, truck and trailer into the GameManager, places the trailer's marker and
 * only then shows the tree. The catalogue is the common source for the trailer's start and the
 * joint anchors, so both follow the rigs' data. The truck stands along +z, and the placing helpers
 * move trailers along z only.
 */
#include "flow_fixture.h"

#include <stdexcept>

#include "game/game_setup.h"
#include "gameplay/scene_lookup.h"
#include "gameplay/trailer.h"
#include "gameplay/trailer_attach.h"
#include "gameplay/trailer_attach_point.h"
#include "platform/audio/audio_mixer_group.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/scene_loader.h"
#include "platform/nav/nav_obstacle.h"
#include "platform/physics/configurable_joint.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/vehicle/autopilot.h"
#include "platform/vehicle/chase_camera.h"
#include "platform/vehicle/vehicle_trailer.h"
#include "rigs/rig_builder.h"
#include "sound/sound_manager.h"

namespace flow_test {

using platform::SceneObject;

// Each panel's loads, in the order of its entries (tools/scenes/cargo_panels.py).
constexpr const char* kLoads[][3] = {{"Crates", "Barrels", "Bricks"},
                                     {"HayBales", "Pipes", "Tyres"},
                                     {"Logs", "Container", "Coils"}};

// Component types are registered first, because Spawn reads JSON that names them, BoxCollider here
// and the managers later.
FlowWorld::FlowWorld() {
  RegisterAllComponents(engine());
  GameSetupOptions options;
  options.audio.output = platform::AudioOutput::Loopback;
  InstallGame(engine(), options);
  catalogue = rigs::LoadRigCatalogue(testing_support::ContentDir() / "vehicles" / "rigs.json");
  // A box 1 high centred at y = -0.5 has its top face at y = 0, the height at which the rigs are
  // placed.
  Spawn(nlohmann::json{{"name", "Ground"},
                       {"position", {0, -0.5, 0}},
                       {"components", {{{"type", "BoxCollider"}, {"size", {600, 1, 600}}}}}});
}

// Runs whole frames until physics has made at least count more steps. A frame that holds more than
// one step can overshoot the target, and a count of 0 runs nothing. The loop has no time limit, so
// physics must be advancing when this is called.
void FlowWorld::Steps(int count) {
  const auto target = world().StepCount() + static_cast<std::uint64_t>(count);
  while (world().StepCount() < target) harness.Frames(1);
}

// Wraps one object as a scene of its own, so it goes through the same JSON reader as scene files,
// then hands it to the engine under the active scene's name. The engine owns the object; the
// caller gets a reference.
SceneObject& FlowWorld::Spawn(const nlohmann::json& object) {
  auto roots = platform::ReadSceneJson(engine(), nlohmann::json{{"objects", {object}}}.dump(), "test scene");
  // Taken before the move below, which leaves roots without its contents. The object itself stays
  // where it is, so the reference remains good.
  SceneObject& root = *roots.front();
  engine().AdoptRoots(std::move(roots), engine().ActiveSceneName());
  return root;
}

namespace {

// Refers to the rig's prefab by name, so Truck3 gives rigs/Truck3. The empty children array lets
// BuildLevel append a cargo group without checking for one.
nlohmann::json RigReference(const std::string& name, Vec3 position, float yaw) {
  return nlohmann::json{{"name", name},
                        {"prefab", "rigs/" + name},
                        {"position", {position.x, position.y, position.z}},
                        {"rotation", {0.0f, yaw, 0.0f}},
                        {"children", nlohmann::json::array()}};
}

}  // namespace

nlohmann::json FlowWorld::TruckJson(const std::string& name, Vec3 position, float yaw) const {
  return RigReference(name, position, yaw);
}

nlohmann::json FlowWorld::TrailerJson(const std::string& name, Vec3 position, float yaw) const {
  return RigReference(name, position, yaw);
}

// Loads are stored per carrier, so the same load name leads to different prefabs: Crates on Truck1
// is cargo/Truck1/Crates.
nlohmann::json FlowWorld::LoadJson(const std::string& carrier, const std::string& load, bool active) const {
  return nlohmann::json{{"name", load}, {"prefab", "cargo/" + carrier + "/" + load}, {"active", active}};
}

// BuildLevel gives the attach points this value and the tests compare the seated joint with it, so
// both sides come from one calculation.
Vec3 FlowWorld::AnchorFor(const std::string& truck) const {
  return rigs::TractorConnectedAnchor(catalogue, rigs::FindRigModel(catalogue, "trucks", truck));
}

// panel counts from 0 and is not checked, so it must be 0 to 2; 1 gives HayBales, Pipes and Tyres.
// The loads start hidden, and their order here is the order in which BuildLevel fills the cargo
// lists.
nlohmann::json FlowWorld::CargoGroupJson(const std::string& carrier, int panel) const {
  nlohmann::json loads = nlohmann::json::array();
  for (const char* name : kLoads[panel]) loads.push_back(LoadJson(carrier, name, false));
  return nlohmann::json{{"name", "Cargo"}, {"children", loads}};
}

// The result is in the truck's own space. Open can add its z to kTruckZ directly because the
// truck's marker is not turned.
Vec3 FlowWorld::CouplingOf(const std::string& truck) const {
  return rigs::TruckCouplingLocal(rigs::FindRigModel(catalogue, "trucks", truck));
}

// ---- the level ----------------------------------------------------------------------------

namespace {

SceneObject& Make(platform::Engine& engine, SceneObject& parent, const std::string& name, bool active = true) {
  SceneObject& o = engine.CreateObject(name, &parent);
  o.SetActive(active);
  return o;
}

// Truck and trailer starts: the trailer stands straight behind the truck, its point a gap
// behind the truck's coupling. The same for every level and mode.
constexpr float kTruckZ = 0.0f;

}  // namespace

FlowLevel::FlowLevel() {
  // The run's managers, as the loading scene brings them.
  SceneObject& game = Spawn(nlohmann::json{{"name", "Game"}, {"components", {{{"type", "GameManager"}}}}});
  // The mixer is a child of the same object, so gameSound can only be set once the whole object
  // has been spawned.
  SceneObject& sound_object = Spawn(nlohmann::json{
      {"name", "SoundManager"},
      {"components",
       {{{"type", "AudioSource"}, {"playOnAwake", false}},
        {{"type", "SoundManager"}, {"TrailerAttach", "CouplingClunk"}, {"failure", "Failure"}, {"success", "Success"}}}},
      {"children", {{{"name", "Mixer"}, {"components", {{{"type", "AudioMixerGroup"}}}}}}}});
  (void)game;
  // Kept for PlayingEffects, which counts the one-shot sounds on this source.
  effects_ = sound_object.GetComponent<platform::AudioSource>();
  sound_object.GetComponent<SoundManager>()->gameSound =
      sound_object.FindChild("Mixer")->GetComponent<platform::AudioMixerGroup>();
  Frames(1);  // GameManager's start fills the catalogue
  BuildLevel();
}

// Makes the tree with its root inactive and wires the managers, panels, markers, trucks and
// trailers into it. The root stays hidden to the end, so every reference is in place before Open
// shows the level.
void FlowLevel::BuildLevel() {
  platform::Engine& e = engine();
  nlohmann::json trucks = nlohmann::json::array(), trailers = nlohmann::json::array();
  for (int t = 1; t <= 5; ++t) {
    const std::string name = "Truck" + std::to_string(t);
    auto truck = TruckJson(name, Vec3(0.0f));
    truck["active"] = false;
    // Trucks 1 and 2 carry cargo themselves and get a group of their own, truck 2 taking panel
    // index 1. The other trucks load their trailers instead.
    if (t <= 2) truck["children"].push_back(CargoGroupJson(name, t - 1));
    trucks.push_back(truck);
  }
  for (int t = 1; t <= 3; ++t) {
    const std::string name = "Trailer" + std::to_string(t);
    auto trailer = TrailerJson(name, Vec3(0.0f), 0.0f);
    trailer["active"] = false;
    trailer["children"].push_back(CargoGroupJson(name, t - 1));
    trailers.push_back(trailer);
  }
  scene_ = &Spawn(nlohmann::json{{"name", "Level"},
                                 {"active", false},
                                 {"children",
                                  {{{"name", "Trucks"}, {"children", trucks}},
                                   {{"name", "Trailers"}, {"children", trailers}}}}});

  SceneObject& manager = Make(e, *scene_, "LevelManager");
  level_ = &manager.AddComponent<LevelManager>();
  SceneObject& hud = Make(e, *scene_, "PlayUI");
  hud_ = &hud.AddComponent<PlayUI>();
  LevelManager& L = *level_;

  SceneObject& chase_object = Make(e, *scene_, "DriveMainCamera", false);
  L.DriveCamera = &chase_object.AddComponent<platform::Camera>();
  auto& chase = chase_object.AddComponent<platform::ChaseCamera>();
  chase.SetDistance(14.0f);
  chase.SetHeight(5.0f);
  L.DriveMainCamera = &chase_object;
  hud_->DriveMainCamera = &chase_object;

  SceneObject& canvas = Make(e, *scene_, "DriveCanvas", false);
  L.DriveCanvas = &canvas;
  // Pairs each PlayUI field with an object name, so a new panel needs one entry. The first entry
  // spells out std::pair to give the list its type; the others are braces converted to it.
  for (auto [field, name] : {std::pair{&PlayUI::PlayPanel, "PlayPanel"}, {&PlayUI::MobileDrag, "MobileDrag"},
                             {&PlayUI::AttachTruckPanel, "AttachTruckPanel"},
                             {&PlayUI::LoadingCargoPanel, "LoadingCargoPanel"},
                             {&PlayUI::LevelFailPanel, "LevelFailPanel"},
                             {&PlayUI::LevelCompleteMainPanel, "LevelCompleteMainPanel"},
                             {&PlayUI::LevelCompletePanel, "LevelCompletePanel"},
                             {&PlayUI::DoubleRewardPanel, "DoubleRewardPanel"},
                             {&PlayUI::FeedbackPanel, "FeedbackPanel"}, {&PlayUI::TimesUpPanel, "TimesUpPanel"}})
    hud_->*field = &Make(e, canvas, name, false);
  L.CargoSelectionPanel1 = &Make(e, *scene_, "CargoSelectionPanel1", false);
  L.CargoSelectionPanel2 = &Make(e, *scene_, "CargoSelectionPanel2", false);
  L.CargoSelectionPanel3 = &Make(e, *scene_, "CargoSelectionPanel3", false);
  L.Arrow = &Make(e, *scene_, "Arrow", false);

  // One start marker per list and level: the truck at the origin facing +z, the trailer behind.
  SceneObject& markers = Make(e, *scene_, "Markers");
  using List = LevelManager::LevelList LevelManager::*;
  // This table and the next list the modes in the same order, Hill, Offroad, City, Parking. The
  // loop below uses one index for both, so a change of order in one must be made in the other.
  const List truck_lists[] = {&LevelManager::TruckStartPositionHillLevels, &LevelManager::TruckStartPositionOffroadLevels,
                              &LevelManager::TruckStartPositionCityLevels, &LevelManager::TruckStartPositionParkingLevels};
  const List trailer_lists[] = {&LevelManager::TrailerStartPositionHillLevels,
                                &LevelManager::TrailerStartPositionOffroadLevels,
                                &LevelManager::TrailerStartPositionCityLevels,
                                &LevelManager::TrailerStartPositionParkingLevels};
  SceneObject& truck_marker = Make(e, markers, "Truck");
  truck_marker.SetWorldPosition(Vec3(0.0f, 0.0f, kTruckZ));
  // One marker serves all 60 trailer slots, four modes of 15 levels, so Open has a single object
  // to move whatever the mode and level.
  SceneObject& trailer_markers = Make(e, markers, "Trailer");
  for (int m = 0; m < 4; ++m)
    for (std::size_t i = 0; i < 15; ++i) {
      (L.*truck_lists[m])[i] = &truck_marker;
      (L.*trailer_lists[m])[i] = &trailer_markers;  // placed per truck when the level opens
    }

  SceneObject& tree = *scene_;
  for (int t = 1; t <= 5; ++t) {
    SceneObject& truck = *tree.FindChild("Trucks/Truck" + std::to_string(t));
    truck.SetTag("Player");
    auto& play = truck.AddComponent<GamePlay>();
    play.DriveCamera = &chase;
    play.BodyCameraTpsDistance = kBodyDistance;
    play.BodyCameraTpsHeight = kBodyHeight;
    play.Lights = truck.FindChild("Lights");
    L.Trucks[static_cast<std::size_t>(t - 1)] = &truck;
    // Only trucks 3 to 5 have a Coupling child. Without this condition FindChild would give null
    // for trucks 1 and 2 and the call through it would fail.
    if (t >= 3) truck.FindChild("Coupling")->AddComponent<TrailerAttach>();
    if (t <= 2) {
      auto* loads = truck.FindChild("Cargo");
      auto& list = t == 1 ? L.Truck1Cargo : L.Truck2Cargo;
      // A load's place among the children becomes its index in the list, the number that
      // SelectCargo is given.
      for (auto* load : loads->Children()) list.emplace_back(load);
    }
  }
  // Indexed by trailer number less one, like cargo_lists below, so both tables must stay in
  // trailer order.
  LevelManager::ObjectArray<3>* point_lists[] = {&L.Trailer1AttachPoints, &L.Trailer2AttachPoints,
                                                 &L.Trailer3AttachPoints};
  std::vector<platform::Ref<SceneObject>>* cargo_lists[] = {&L.Trailer1Cargo, &L.Trailer2Cargo, &L.Trailer3Cargo};
  for (int t = 1; t <= 3; ++t) {
    SceneObject& trailer = *tree.FindChild("Trailers/Trailer" + std::to_string(t));
    auto& obstacle = trailer.AddComponent<platform::NavObstacle>();
    obstacle.SetBox(Vec3(2.5f, 3.0f, 9.0f));
    // The leading :: is needed: inside FlowLevel the plain name Trailer means the method that
    // looks up a trailer.
    trailer.AddComponent<::Trailer>().trailerJoint = trailer.GetComponent<platform::ConfigurableJoint>();
    L.Trailers[static_cast<std::size_t>(t - 1)] = &trailer;
    for (auto* load : trailer.FindChild("Cargo")->Children()) cargo_lists[t - 1]->emplace_back(load);
    // Each trailer has one point per truck that can pull it, stored at k - 3: ForTruck4 goes to
    // slot 1.
    for (int k = 3; k <= 5; ++k) {
      SceneObject& point = *FindDescendant(trailer, "ForTruck" + std::to_string(k));
      // The three points of a trailer share its obstacle, wheels, body, joint and pick point. Only
      // the anchor differs, since it depends on the truck that the point fits.
      auto& attach = point.AddComponent<TrailerAttachPoint>();
      attach.TrailerNavObstacle = &obstacle;
      attach.TrailerWheels = trailer.FindChild("Wheels");
      attach.RootBody = trailer.GetComponent<platform::RigidBody>();
      attach.AttachingJoint = trailer.GetComponent<platform::ConfigurableJoint>();
      attach.DriveTrailerScript = trailer.GetComponent<platform::VehicleTrailer>();
      attach.TractorConnectedAnchor = AnchorFor("Truck" + std::to_string(k));
      attach.DriveCamera = &chase;
      attach.PickPoint = trailer.FindChild("PickPoint");
      attach.TpsDistance = kTpsDistance;
      attach.TpsHeight = kTpsHeight;
      (*point_lists[t - 1])[static_cast<std::size_t>(k - 3)] = &point;
    }
  }
}

// Level, truck and trailer count from 1 and are not checked, so a 0 would index far outside the
// lists. At most one mode flag ends up true, because all four are set on each call and none is
// left from an earlier one.
void FlowLevel::Open(const Selection& s) {
  GameManager& game = Game();
  game.IsOffroadMode = s.mode == LevelMode::Offroad;
  game.IsHillMode = s.mode == LevelMode::Hill;
  game.IsCityMode = s.mode == LevelMode::City;
  game.IsParkingMode = s.mode == LevelMode::Parking;
  const auto pick = [&](const std::vector<LevelItemRef>& list) { return list[static_cast<std::size_t>(s.level - 1)]; };
  // All four modes get the same level number, so the mode flags alone tell which selection counts.
  game.SelectedOffroadLevel = pick(game.OffroadLevelsDataList);
  game.SelectedHillLevel = pick(game.HillLevelsDataList);
  game.SelectedCityLevel = pick(game.CityLevelsDataList);
  game.SelectedParkingLevel = pick(game.ParkingLevelsDataList);
  game.SelectedTruck = game.TrucksDataList[static_cast<std::size_t>(s.truck - 1)];
  game.SelectedTrailer = game.TrailersDataList[static_cast<std::size_t>(s.trailer - 1)];
  // The trailer stands straight behind the chosen truck, its point a gap behind the coupling.
  if (s.truck >= 3) {
    const std::string truck = "Truck" + std::to_string(s.truck);
    const float kingpin =
        rigs::FindRigModel(catalogue, "trailers", "Trailer" + std::to_string(s.trailer))["kingpin"].get<float>();
    // Solves for the trailer's origin so that its kingpin ends up kTrailerGap behind the coupling.
    // With a coupling at z = -3, a gap of 1 and a kingpin 4 in front of the origin, the marker
    // goes to 0 - 3 - 1 - 4 = -8 and the kingpin stands at -4.
    At("/Level/Markers/Trailer").SetWorldPosition(Vec3(0.0f, 0.0f, kTruckZ + CouplingOf(truck).z - kTrailerGap - kingpin));
  }
  // Must stay last: the level is shown only when the selection and the trailer's marker are ready
  // for it.
  scene_->SetActive(true);
}

// Throws instead of returning null, so a mistyped path fails the test with the path in the
// message.
SceneObject& FlowLevel::At(const std::string& path) {
  SceneObject* o = engine().FindByPath(path);
  if (!o) throw std::runtime_error("no object " + path);
  return *o;
}

// The result is not checked for null, so truck must be 3 to 5; trailers have no points for trucks
// 1 and 2.
SceneObject& FlowLevel::Point(int trailer, int truck) {
  return *FindDescendant(Trailer(trailer), "ForTruck" + std::to_string(truck));
}

// Valid for trucks 3 to 5 only, the ones with a Coupling child; the same holds for Detector.
SceneObject& FlowLevel::Coupling(int truck) { return *Truck(truck).FindChild("Coupling"); }

TrailerAttach& FlowLevel::Detector(int truck) { return *Coupling(truck).GetComponent<TrailerAttach>(); }

TrailerAttachPoint& FlowLevel::PointOf(int trailer, int truck) {
  return *Point(trailer, truck).GetComponent<TrailerAttachPoint>();
}

platform::ChaseCamera& FlowLevel::Chase() { return *At("/Level/DriveMainCamera").GetComponent<platform::ChaseCamera>(); }

// Counts only sounds started on the SoundManager's source, so engine noise from the trucks does
// not add to it.
int FlowLevel::PlayingEffects() {
  return engine().GetSystem<platform::AudioSystem>()->PlayingOneShots(*effects_);
}

// Moves the trailer along z until the point's centre is 0.15 behind the coupling. With the
// coupling at z = -3 and the point at -5, gap is -3 - 0.15 + 5 = 1.85, which brings the point to
// -3.15. This assumes a truck facing +z.
void FlowLevel::StandWithinReach(int truck, int trailer) {
  SceneObject& t = Trailer(trailer);
  const float gap = Coupling(truck).WorldPosition().z - 0.15f - Point(trailer, truck).WorldPosition().z;
  t.SetWorldPosition(t.WorldPosition() + Vec3(0.0f, 0.0f, gap));
}

// Takes the truck from the player and lets an autopilot reverse it onto the fitting point until it
// couples or time runs out. The loop watches Player() while it drives Truck(truck), so truck must
// be the one the level was opened with.
bool FlowLevel::BackOntoTrailer(int truck, int trailer, double timeout_seconds) {
  auto& vehicle = Vehicle(truck);
  vehicle.SetPlayerControlled(false);
  auto& pilot = Truck(truck).AddComponent<platform::Autopilot>();
  pilot.ReverseOnto(Point(trailer, truck), Coupling(truck));
  // The time limit is counted in frames, 60 to the second, so 2.5 s allows 150 frames. A trailer
  // that is already attached runs none.
  for (int i = 0; i < static_cast<int>(timeout_seconds * 60) && !Player().IsTrailerAttached; ++i) Frames(1);
  // Stops the pilot on success and on timeout alike, so it does not go on reversing while the test
  // makes its checks.
  pilot.Stop();
  return Player().IsTrailerAttached;
}

}  // namespace flow_test
