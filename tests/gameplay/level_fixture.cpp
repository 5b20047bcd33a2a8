/*
 * Builds a level scene in memory and opens it with a chosen mode, level, truck and trailer, so
 * tests can run LevelManager, PlayUI and GamePlay together. The constructor installs the platform
 * systems, sets up the game object with its managers, runs one frame and then has BuildScene
 * create the level under a single inactive root, storing pointers to the new objects in the
 * components' fields. Open comes last: it writes the selections into GameManager and switches the
 * root on, so the level's components wake with both in place. Tests look objects up by path, so
 * renaming one here breaks them.
 */
#include "gameplay/level_fixture.h"

#include <stdexcept>

#include "gameplay/arrow_follow.h"
#include "platform/ads/ads_sdk.h"
#include "platform/audio/audio_mixer_group.h"
#include "platform/audio/audio_source.h"
#include "platform/nav/nav_obstacle.h"
#include "platform/nav/navigation_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/directional_light.h"
#include "platform/render/material.h"
#include "platform/render/sky_material.h"
#include "platform/render/terrain.h"
#include "platform/vehicle/chase_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_system.h"
#include "sound/sound_manager.h"

namespace level_test {
namespace {

using platform::SceneObject;
using ObjectRef = platform::Ref<SceneObject>;

// The active argument sets the object's own flag. Under the level root even an object made active
// stays inactive in the hierarchy until Open switches the root on.
SceneObject& Make(platform::Engine& engine, SceneObject& parent, const std::string& name, bool active = true) {
  SceneObject& o = engine.CreateObject(name, &parent);
  o.SetActive(active);
  return o;
}

// Pads to two digits, so 7 gives "07" and 12 gives "12"; used here for the numbers 1 to 15.
std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

constexpr const char* kModes[] = {"Hill", "Offroad", "City", "Parking"};

}  // namespace

// The list name picks the x lane, from 0 to 288 in steps of 3, and the level sets height and
// depth: level 3 lies at y 0.8, z 60. std::hash may give other values on another standard library,
// so a test should call this function instead of writing the coordinates down.
platform::Vec3 MarkerPosition(const std::string& list, int level) {
  const float lane = static_cast<float>(std::hash<std::string>{}(list) % 97);
  return {lane * 3.0f, 0.5f + 0.1f * static_cast<float>(level), 20.0f * static_cast<float>(level)};
}

// Turns by 10 degrees per level: index 0 gives -60, index 6 gives 0 and index 14 gives 80.
float MarkerYaw(int level) { return 10.0f * static_cast<float>(level) - 60.0f; }

// The order matters. The systems are installed before objects that use them exist, the sound
// references are set before the first frame runs, and that frame comes before a test can call
// Open, which indexes the catalogue lists.
LevelFixture::LevelFixture() {
  platform::InstallPhysics(engine());
  platform::InstallVehicles(engine());
  platform::InstallNavigation(engine());
  // With no ad ever filled, ads cannot cover the screen or hold up a level test.
  platform::InstallAds(engine(), {.fill = platform::FillPolicy::Never()});
  SceneObject& game = engine().CreateObject("Game");
  game.AddComponent<GameManager>();
  SceneObject& mixer = engine().CreateObject("GameSound", &game);
  game_sound_ = &mixer.AddComponent<platform::AudioMixerGroup>();
  SceneObject& music = engine().CreateObject("Music", &game);
  background_loop_ = &music.AddComponent<platform::AudioSource>();
  auto& sound = game.AddComponent<SoundManager>();
  sound.gameSound = game_sound_;
  sound.backgroundLoop = background_loop_;
  Frames(1);  // GameManager's start fills the catalogue
  BuildScene();
}

// Throws instead of handing out a null reference; GoogleTest reports the exception as a failure of
// the running test and goes on with the next.
GameManager& LevelFixture::Game() {
  GameManager* game = GameManager::Instance();
  if (!game) throw std::runtime_error("no GameManager");
  return *game;
}

SceneObject& LevelFixture::At(const std::string& path) {
  SceneObject* o = engine().FindByPath(path);
  // The path in the message shows which lookup failed, which a null dereference would not.
  if (!o) throw std::runtime_error("no object " + path);
  return *o;
}

// Ids count from 1, matching the names Truck1 to Truck5. The component is dereferenced unchecked,
// since BuildScene gives one to each of the five trucks.
GamePlay& LevelFixture::TruckGamePlay(int id) {
  return *At("/Level/Trucks/Truck" + std::to_string(id)).GetComponent<GamePlay>();
}

void LevelFixture::BuildScene() {
  platform::Engine& e = engine();
  scene_ = &e.CreateObject("Level");
  // The root goes off before it has children. Otherwise components would wake as they are added,
  // before the fields and lists below are filled.
  scene_->SetActive(false);
  Make(e, *scene_, "First");  // a test's components that must wake before the others' would
  SceneObject& manager = Make(e, *scene_, "LevelManager");
  level_ = &manager.AddComponent<LevelManager>();
  LevelManager& L = *level_;
  SceneObject& hud = Make(e, *scene_, "PlayUI");
  hud_ = &hud.AddComponent<PlayUI>();

  SceneObject& sun = Make(e, *scene_, "Sun");
  auto& light = sun.AddComponent<platform::DirectionalLight>();
  // Neither 0.8 nor hard shadows is the result of a look in the level look tests, so a set-up that
  // leaves the sun alone is noticed.
  light.intensity = 0.8f;
  light.shadows = platform::ShadowMode::Hard;
  // Starts disabled, so finding it enabled later shows that the level set-up switched it on.
  sun.AddComponent<platform::AudioSource>().SetEnabled(false);
  L.DirectionalLight = &light;

  SceneObject& environment = Make(e, *scene_, "Environment");
  SceneObject& hill = Make(e, environment, "HillAndOffroadEnvironment", false);
  L.HillAndOffroadEnvironment = &hill;
  auto& terrain = Make(e, hill, "trn").AddComponent<platform::Terrain>();
  terrain.layers.assign(4, platform::TerrainLayer{});
  // The index in each texture name reveals a layer that received the texture of another: layer 2
  // goes from "scene2" to "snow2" or "green2".
  for (int i = 0; i < 4; ++i) {
    terrain.layers[static_cast<std::size_t>(i)].texture = "scene" + std::to_string(i);
    L.SnowTextures.push_back("snow" + std::to_string(i));
    L.GreenTextures.push_back("green" + std::to_string(i));
  }
  L.trn = &terrain;
  L.Road = &Make(e, hill, "Road");
  L.SnowTrees = &Make(e, hill, "SnowTrees", false);
  L.GreenTrees = &Make(e, hill, "GreenTrees", false);
  L.RainTrees = &Make(e, hill, "RainTrees", false);
  // The city starts shown while the other two environments start hidden, so a Hill or Parking
  // level does not find its surroundings already arranged.
  L.CityEnvironment = &Make(e, environment, "CityEnvironment");
  L.ParkingEnvironment = &Make(e, environment, "ParkingEnvironment", false);
  SceneObject& looks = Make(e, *scene_, "Looks", false);
  // Makes a material whose texture "scene" marks it as untouched. The returned pointer refers to a
  // component owned by its object in the scene, so it stays usable after the lambda ends.
  const auto material = [&](const char* name) {
    auto& m = Make(e, looks, name).AddComponent<platform::Material>();
    m.mainTexture = "scene";
    return &m;
  };
  L.RockMat = material("RockMat");
  L.RoadMat = material("RoadMat");
  L.RoadSidesMat = material("RoadSidesMat");
  L.RockSnowTex = "RockSnow";
  L.RockSimpleTex = "RockSimple";
  L.RoadSnowTex = "RoadSnow";
  L.RoadSimpleTex = "RoadSimple";
  L.RoadSideSnowTex = "RoadSideSnow";
  L.RoadSideSimpleTex = "RoadSideSimple";
  L.GreenSky = &Make(e, looks, "GreenSky").AddComponent<platform::SkyMaterial>();
  L.NightSky = &Make(e, looks, "NightSky").AddComponent<platform::SkyMaterial>();
  L.SnowSky = &Make(e, looks, "SnowSky").AddComponent<platform::SkyMaterial>();
  L.RainSky = &Make(e, looks, "RainSky").AddComponent<platform::SkyMaterial>();

  SceneObject& levels = Make(e, *scene_, "Levels");
  // Same order as kModes, because the loop uses one index for both; changing one alone would put
  // layouts under the wrong mode.
  LevelManager::LevelList* layout_lists[] = {&L.HillLevels, &L.OffroadLevels, &L.CityLevels, &L.ParkingLevels};
  for (int m = 0; m < 4; ++m) {
    SceneObject& mode = Make(e, levels, kModes[m]);
    for (int i = 0; i < 15; ++i) {
      // Names count from 1 and slots from 0, so "Hill01" lands in slot 0. The layouts start
      // hidden, leaving it to the level set-up to show one.
      SceneObject& layout = Make(e, mode, kModes[m] + Two(i + 1), false);
      // The parking point stands inside the layout's parking zone.
      SceneObject& zone = Make(e, layout, "ParkingZone");
      // The x coordinate tells the levels apart: level 3 has its parking point at x 102.
      Make(e, zone, "ParkingPoint").SetWorldPosition({100.0f + static_cast<float>(i), 0.0f, 300.0f});
      (*layout_lists[m])[static_cast<std::size_t>(i)] = &layout;
    }
  }

  SceneObject& markers = Make(e, *scene_, "Markers");
  // Each name serves twice, as the folder in the scene and as the key for MarkerPosition. A test
  // has to pass the same string to get the marker's place.
  const std::pair<const char*, LevelManager::LevelList*> marker_lists[] = {
      {"FPStartPositionOffroadLevels", &L.FPStartPositionOffroadLevels},
      {"TruckStartPositionOffroadLevels", &L.TruckStartPositionOffroadLevels},
      {"TrailerStartPositionOffroadLevels", &L.TrailerStartPositionOffroadLevels},
      {"FPStartPositionHillLevels", &L.FPStartPositionHillLevels},
      {"TruckStartPositionHillLevels", &L.TruckStartPositionHillLevels},
      {"TrailerStartPositionHillLevels", &L.TrailerStartPositionHillLevels},
      {"FPStartPositionCityLevels", &L.FPStartPositionCityLevels},
      {"TruckStartPositionCityLevels", &L.TruckStartPositionCityLevels},
      {"TrailerStartPositionCityLevels", &L.TrailerStartPositionCityLevels},
      {"FPStartPositionParkingLevels", &L.FPStartPositionParkingLevels},
      {"TruckStartPositionParkingLevels", &L.TruckStartPositionParkingLevels},
      {"TrailerStartPositionParkingLevels", &L.TrailerStartPositionParkingLevels}};
  for (const auto& [name, list] : marker_lists) {
    SceneObject& folder = Make(e, markers, name);
    for (int i = 0; i < 15; ++i) {
      // The object name is one-based while position and yaw use the zero-based index, so marker
      // "04" stands at z 60 with yaw -30.
      SceneObject& marker = Make(e, folder, Two(i + 1));
      marker.SetWorldPosition(MarkerPosition(name, i));
      marker.SetLocalEulerAngles({0.0f, MarkerYaw(i), 0.0f});
      (*list)[static_cast<std::size_t>(i)] = &marker;
    }
  }

  SceneObject& cameras = Make(e, *scene_, "Cameras");
  SceneObject& chase_object = Make(e, cameras, "DriveMainCamera", false);
  L.DriveCamera = &chase_object.AddComponent<platform::Camera>();
  auto& chase = chase_object.AddComponent<platform::ChaseCamera>();
  // Differs from the 20 and 7 given to the trucks' body camera fields below, so a test can tell
  // which pair the chase camera is using.
  chase.SetDistance(12.0f);
  chase.SetHeight(4.0f);
  L.DriveMainCamera = &chase_object;
  L.Arrow = &Make(e, *scene_, "Arrow", false);
  L.Arrow->AddComponent<ArrowFollow>();
  SceneObject& minimaps = Make(e, *scene_, "Minimaps");
  L.HillMinimap = &Make(e, minimaps, "HillMinimap");
  L.OffroadMinimap = &Make(e, minimaps, "OffroadMinimap");
  L.CityMinimap = &Make(e, minimaps, "CityMinimap");

  SceneObject& walker = Make(e, *scene_, "FirstPersonCharacter", false);
  L.FirstPersonCharacter = &walker;
  L.FPCamera = &Make(e, walker, "FPCamera").AddComponent<platform::Camera>();

  SceneObject& drive_canvas = Make(e, *scene_, "DriveCanvas", false);
  L.DriveCanvas = &drive_canvas;
  L.FPCanvas = &Make(e, *scene_, "FPCanvas");
  hud_->DriveMainCamera = &chase_object;
  hud_->PlayPanel = &Make(e, drive_canvas, "PlayPanel", false);
  hud_->AttachTruckPanel = &Make(e, drive_canvas, "AttachTruckPanel", false);
  hud_->LoadingCargoPanel = &Make(e, drive_canvas, "LoadingCargoPanel", false);
  L.CargoSelectionPanel1 = &Make(e, *scene_, "CargoSelectionPanel1", false);
  L.CargoSelectionPanel2 = &Make(e, *scene_, "CargoSelectionPanel2", false);
  L.CargoSelectionPanel3 = &Make(e, *scene_, "CargoSelectionPanel3", false);
  L.CityTraffic = &Make(e, *scene_, "CityTraffic");

  SceneObject& trucks = Make(e, *scene_, "Trucks");
  for (int t = 0; t < 5; ++t) {
    SceneObject& truck = Make(e, trucks, "Truck" + std::to_string(t + 1), false);
    truck.SetTag("Player");
    // A kinematic body is not moved by gravity or collisions, so a truck stays where it is put
    // although the scene has no ground collider.
    truck.AddComponent<platform::RigidBody>().SetKinematic(true);
    truck.AddComponent<platform::BoxCollider>().SetSize({2.5f, 3.0f, 8.0f});
    // A second, larger box acts as the trigger around the solid one: 5 by 10 against 2.5 by 8
    // reaches 1.25 further on both sides and 1 further at both ends.
    auto& zone = truck.AddComponent<platform::BoxCollider>();
    zone.SetSize({5.0f, 3.0f, 10.0f});
    zone.SetTrigger(true);
    truck.AddComponent<platform::VehicleController>();
    truck.AddComponent<platform::NavObstacle>();
    auto& play = truck.AddComponent<GamePlay>();
    play.DriverCamera = &Make(e, truck, "DriverCamera", false);
    play.DriverCamera->AddComponent<platform::Camera>();
    play.TopCamera = &Make(e, truck, "TopCamera", false);
    play.TopCamera->AddComponent<platform::Camera>();
    play.Headlights = &Make(e, truck, "Headlights", false);
    play.Lights = &Make(e, truck, "Lights", false);
    play.Rain = &Make(e, truck, "Rain", false);
    // The five trucks share this one chase camera.
    play.DriveCamera = &chase;
    play.BodyCameraTpsDistance = 20.0f;
    play.BodyCameraTpsHeight = 7.0f;
    SceneObject& sounds = Make(e, truck, "All Audio Sources");
    for (const char* name : {"EngineLoop", "EngineIdle"}) Make(e, sounds, name).AddComponent<platform::AudioSource>();
    L.Trucks[static_cast<std::size_t>(t)] = &truck;
  }

  SceneObject& trailers = Make(e, *scene_, "Trailers");
  LevelManager::ObjectArray<3>* point_lists[] = {&L.Trailer1AttachPoints, &L.Trailer2AttachPoints,
                                                 &L.Trailer3AttachPoints};
  for (int t = 0; t < 3; ++t) {
    SceneObject& trailer = Make(e, trailers, "Trailer" + std::to_string(t + 1), false);
    SceneObject& points = Make(e, trailer, "AttachPoints");
    for (int k = 0; k < 3; ++k) {
      // The coupling points belong to trucks 3 to 5, so slot k serves truck k + 3: slot 0 holds
      // "ForTruck3". They start hidden.
      SceneObject& point = Make(e, points, "ForTruck" + std::to_string(k + 3), false);
      point.SetTag("Trailer");
      (*point_lists[t])[static_cast<std::size_t>(k)] = &point;
    }
    L.Trailers[static_cast<std::size_t>(t)] = &trailer;
  }

  SceneObject& cargo = Make(e, *scene_, "Cargo");
  const std::pair<const char*, std::vector<ObjectRef>*> cargo_lists[] = {{"Truck1Cargo", &L.Truck1Cargo},
                                                                        {"Truck2Cargo", &L.Truck2Cargo},
                                                                        {"Trailer1Cargo", &L.Trailer1Cargo},
                                                                        {"Trailer2Cargo", &L.Trailer2Cargo},
                                                                        {"Trailer3Cargo", &L.Trailer3Cargo}};
  for (const auto& [name, list] : cargo_lists) {
    SceneObject& folder = Make(e, cargo, name);
    // These lists are vectors, so items are appended in name order and item "0" sits at index 0.
    for (int i = 0; i < 3; ++i) list->push_back(&Make(e, folder, std::to_string(i), false));
  }
}

void LevelFixture::Open(const Selection& s) {
  GameManager& game = Game();
  // One mode flag ends up true and the other three false, which also clears the mode of an earlier
  // selection.
  game.IsOffroadMode = s.mode == LevelMode::Offroad;
  game.IsHillMode = s.mode == LevelMode::Hill;
  game.IsCityMode = s.mode == LevelMode::City;
  game.IsParkingMode = s.mode == LevelMode::Parking;
  // Turns the one-based level number into an index. The access is unchecked, so the number must
  // lie between 1 and the length of the list. The same number is selected in the four modes,
  // leaving the mode flags to decide which one counts.
  const auto pick = [&](const std::vector<LevelItemRef>& list) { return list[static_cast<std::size_t>(s.level - 1)]; };
  game.SelectedOffroadLevel = pick(game.OffroadLevelsDataList);
  game.SelectedHillLevel = pick(game.HillLevelsDataList);
  game.SelectedCityLevel = pick(game.CityLevelsDataList);
  game.SelectedParkingLevel = pick(game.ParkingLevelsDataList);
  game.SelectedTruck = game.TrucksDataList[static_cast<std::size_t>(s.truck - 1)];
  game.SelectedTrailer = game.TrailersDataList[static_cast<std::size_t>(s.trailer - 1)];
  game.IsGameEnded = true;
  // With -1 nothing is written, so a test can see how the game behaves when the preference is
  // absent.
  if (s.walk >= 0) engine().Prefs().SetInt("FPStatus", s.walk);
  // Wakes the level's components, so the selections and the preference have to be written before
  // this line.
  scene_->SetActive(true);
}

}  // namespace level_test
