// Level set-up: the layout and environment of each mode, the rig on its markers, the start on
// foot or in the cab, the camera far distance and the creation order.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "gameplay/level_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/nav/nav_obstacle.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/vehicle/vehicle_controller.h"

namespace level_test {
namespace {

// Layouts are named with two digits: 7 becomes "07" and 12 stays "12".
std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// The names are part of object paths and marker list names built below, so they must match the
// scene exactly. The switch has no default, which lets a compiler warn when a new mode is left
// out.
const char* Name(LevelMode mode) {
  switch (mode) {
    case LevelMode::Offroad: return "Offroad";
    case LevelMode::Hill: return "Hill";
    case LevelMode::City: return "City";
    case LevelMode::Parking: return "Parking";
    case LevelMode::None: break;
  }
  return "None";
}

// ---- the mode's objects --------------------------------------------------------------------

struct ModeCase {
  LevelMode mode;
  // The expected own state of each object, whatever its parents do. Parking therefore keeps road
  // true although the environment holding Road is hidden, and Offroad hides Road inside a shown
  // environment.
  bool road, hill_environment, city_environment, parking_environment;
  std::vector<std::string> minimaps;  // shown afterwards
};

// The test framework finds this by argument type and prints the mode's name in a failure instead
// of the raw bytes of the struct.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << Name(c.mode); }

class ModeObjects : public LevelFixture, public ::testing::WithParamInterface<ModeCase> {};

// The scene starts with Road, the city and every minimap shown, hill and parking hidden.
INSTANTIATE_TEST_SUITE_P(Modes, ModeObjects,
                         ::testing::Values(ModeCase{LevelMode::Offroad, false, true, false, false, {"OffroadMinimap"}},
                                           ModeCase{LevelMode::Hill, true, true, false, false, {"HillMinimap"}},
                                           ModeCase{LevelMode::City, false, false, true, false, {"CityMinimap"}},
                                           // Road and the minimap views are left as the scene has them.
                                           ModeCase{LevelMode::Parking, true, false, false, true, {}}),
                         [](const auto& info) { return std::string(Name(info.param.mode)); });

TEST_P(ModeObjects, ShowOnlyTheChosenLayoutWithItsEnvironmentAndMinimap) {
  const ModeCase& c = GetParam();
  Open({.mode = c.mode, .level = 7});
  // Levels are chosen from 1 but stored from 0, so level 7 is kept as 6.
  EXPECT_EQ(Level().SelectedLevel, 6);
  EXPECT_EQ(ActiveSelf("/Level/Environment/HillAndOffroadEnvironment/Road"), c.road);
  EXPECT_EQ(ActiveSelf("/Level/Environment/HillAndOffroadEnvironment"), c.hill_environment);
  EXPECT_EQ(ActiveSelf("/Level/Environment/CityEnvironment"), c.city_environment);
  EXPECT_EQ(ActiveSelf("/Level/Environment/ParkingEnvironment"), c.parking_environment);
  std::vector<std::string> layouts, minimaps;
  // Every shown layout of all four modes is collected and compared with a list of one. This fails
  // both when the right layout is hidden and when another is left on, and the message names the
  // extras.
  for (LevelMode m : {LevelMode::Hill, LevelMode::Offroad, LevelMode::City, LevelMode::Parking})
    for (int n = 1; n <= 15; ++n) {
      const std::string name = Name(m) + Two(n);
      if (ActiveSelf("/Level/Levels/" + std::string(Name(m)) + "/" + name)) layouts.push_back(name);
    }
  EXPECT_EQ(layouts, std::vector<std::string>{std::string(Name(c.mode)) + "07"});
  // The loop order fixes the order of the result, which matters only if a case ever expects more
  // than one minimap.
  for (const char* map : {"HillMinimap", "OffroadMinimap", "CityMinimap"})
    if (ActiveSelf(std::string("/Level/Minimaps/") + map)) minimaps.push_back(map);
  EXPECT_EQ(minimaps, c.minimaps);
}

// The truck stands on the mode's truck marker of the level, and only the city carves the
// navigation mesh round it.
TEST_P(ModeObjects, PlaceTheTruckOnTheModesMarker) {
  const ModeCase& c = GetParam();
  Open({.mode = c.mode, .level = 9, .truck = 4, .trailer = 2});
  // A frame runs before the checks, so the truck must still be on its marker after the first step
  // and not only right after it was placed.
  Frames(1);
  platform::SceneObject& truck = At("/Level/Trucks/Truck4");
  // Builds the marker list's name from the mode, for example "TruckStartPositionCityLevels". Level
  // 9 uses entry 8 of that list, and truck 4 is stored as 3.
  const std::string list = std::string("TruckStartPosition") + Name(c.mode) + "Levels";
  EXPECT_EQ(Level().SelectedTruck, 3);
  EXPECT_TRUE(truck.ActiveSelf());
  EXPECT_NEAR(glm::distance(truck.WorldPosition(), MarkerPosition(list, 8)), 0.0f, 1e-4f);
  EXPECT_NEAR(truck.LocalEulerAngles().y, MarkerYaw(8), 1e-3f);
  EXPECT_EQ(GamePlay::Instance(), truck.GetComponent<GamePlay>());
  for (int id : {1, 2, 3, 5}) EXPECT_FALSE(ActiveSelf("/Level/Trucks/Truck" + std::to_string(id)));
  // Checked for equality, so the obstacle must be on in the city and off in the other three modes.
  EXPECT_EQ(truck.GetComponent<platform::NavObstacle>()->Enabled(), c.mode == LevelMode::City);
  const std::string trailer_list = std::string("TrailerStartPosition") + Name(c.mode) + "Levels";
  EXPECT_NEAR(glm::distance(At("/Level/Trailers/Trailer2").WorldPosition(), MarkerPosition(trailer_list, 8)), 0.0f,
              1e-4f);
}

// ---- trailer and coupling point -------------------------------------------------------------

struct TrailerCase {
  int truck, trailer;
  // Counted from 0, so trailer 2 is 1. The value 3 lies past the last trailer and means that none
  // is coupled.
  int selected_trailer;
  std::vector<std::string> shown;  // trailers and coupling points shown afterwards
};

void PrintTo(const TrailerCase& c, std::ostream* os) { *os << "truck " << c.truck << ", trailer " << c.trailer; }

class TrailerChoice : public LevelFixture, public ::testing::WithParamInterface<TrailerCase> {};

// Trucks 1 and 2 end up without a trailer whichever one was chosen. For trucks 3 to 5 the chosen
// trailer appears with the one coupling point named after the truck: truck 5 with trailer 2 shows
// ForTruck5.
INSTANTIATE_TEST_SUITE_P(
    Rigs, TrailerChoice,
    ::testing::Values(TrailerCase{1, 2, 3, {}}, TrailerCase{2, 3, 3, {}},
                      TrailerCase{3, 2, 1, {"Trailer2", "Trailer2/AttachPoints/ForTruck3"}},
                      TrailerCase{5, 2, 1, {"Trailer2", "Trailer2/AttachPoints/ForTruck5"}},
                      TrailerCase{4, 1, 0, {"Trailer1", "Trailer1/AttachPoints/ForTruck4"}},
                      TrailerCase{3, 3, 2, {"Trailer3", "Trailer3/AttachPoints/ForTruck3"}}),
    [](const auto& info) {
      return "Truck" + std::to_string(info.param.truck) + "Trailer" + std::to_string(info.param.trailer);
    });

TEST_P(TrailerChoice, ShowsOnlyTheCouplingPointThatFitsTheTruck) {
  const TrailerCase& c = GetParam();
  Open({.mode = LevelMode::Offroad, .level = 2, .truck = c.truck, .trailer = c.trailer});
  EXPECT_EQ(Level().SelectedTrailer, c.selected_trailer);
  std::vector<std::string> shown;
  // Each trailer is listed before its points, with points in rising order, and the expected lists
  // must use the same order. A point is asked for its own state even under a hidden trailer, so
  // the points of unchosen trailers must be off too.
  for (int t = 1; t <= 3; ++t) {
    const std::string trailer = "Trailer" + std::to_string(t);
    if (ActiveSelf("/Level/Trailers/" + trailer)) shown.push_back(trailer);
    for (int k = 3; k <= 5; ++k) {
      const std::string point = trailer + "/AttachPoints/ForTruck" + std::to_string(k);
      if (ActiveSelf("/Level/Trailers/" + point)) shown.push_back(point);
    }
  }
  EXPECT_EQ(shown, c.shown);
  // Without a trailer there is no position to check. Otherwise level 2 must put it on entry 1 of
  // the Offroad trailer markers.
  if (c.selected_trailer != 3) {
    const auto& trailer = At("/Level/Trailers/Trailer" + std::to_string(c.trailer));
    EXPECT_NEAR(glm::distance(trailer.WorldPosition(), MarkerPosition("TrailerStartPositionOffroadLevels", 1)), 0.0f,
                1e-4f);
  }
}

// ---- on foot or in the cab ------------------------------------------------------------------

class StartOfLevel : public LevelFixture {};

TEST_F(StartOfLevel, WalkModeOffStartsInTheCab) {
  Open({.mode = LevelMode::City, .level = 4, .truck = 2, .walk = 0});
  EXPECT_FALSE(ActiveSelf("/Level/FirstPersonCharacter"));
  EXPECT_TRUE(ActiveSelf("/Level/DriveCanvas"));
  EXPECT_FALSE(ActiveSelf("/Level/FPCanvas"));
  EXPECT_TRUE(ActiveSelf("/Level/Cameras/DriveMainCamera"));
  platform::SceneObject& truck = At("/Level/Trucks/Truck2");
  // The flags keep the order of the truck's box colliders, body first and enter zone second, so
  // adding or reordering boxes on the truck changes the expected list.
  std::vector<bool> enabled;
  for (auto* box : truck.GetComponents<platform::BoxCollider>()) enabled.push_back(box->Enabled());
  EXPECT_EQ(enabled, (std::vector<bool>{true, false})) << "the enter zone is off, the body collider stays on";
}

TEST_F(StartOfLevel, WalkModeByDefaultStartsOnFootAtTheWalkMarker) {
  // With -1 the default applies and the player starts on foot. Level 4 uses entry 3 of the walk
  // markers.
  Open({.mode = LevelMode::City, .level = 4, .truck = 2, .walk = -1});
  EXPECT_TRUE(ActiveSelf("/Level/FirstPersonCharacter"));
  EXPECT_NEAR(glm::distance(At("/Level/FirstPersonCharacter").WorldPosition(),
                            MarkerPosition("FPStartPositionCityLevels", 3)),
              0.0f, 1e-4f);
  EXPECT_FALSE(ActiveSelf("/Level/DriveCanvas")) << "canvases and cameras stay as the scene has them";
  EXPECT_TRUE(ActiveSelf("/Level/FPCanvas"));
  EXPECT_FALSE(ActiveSelf("/Level/Cameras/DriveMainCamera"));
  // On foot both boxes must stay on, unlike the start in the cab, which switches the enter zone
  // off.
  for (auto* box : At("/Level/Trucks/Truck2").GetComponents<platform::BoxCollider>()) EXPECT_TRUE(box->Enabled());
}

// Shared by the far distance and the field of view tests: a whole number goes into the settings
// and a float is expected on the camera.
struct FarCase {
  int stored;  // -1: no "CameraFar" key
  float expected;
};

void PrintTo(const FarCase& c, std::ostream* os) { *os << "stored " << c.stored; }

class CameraFar : public LevelFixture, public ::testing::WithParamInterface<FarCase> {};

INSTANTIATE_TEST_SUITE_P(Settings, CameraFar, ::testing::Values(FarCase{-1, 300.0f}, FarCase{450, 450.0f}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so -1
                           // cannot be printed as it is and becomes "Absent".
                           return info.param.stored < 0 ? std::string("Absent") : std::to_string(info.param.stored);
                         });

TEST_P(CameraFar, ReachesTheChaseWalkingDriverAndTopCameras) {
  // Written before Open because the set-up happens there. For a negative value the key is not
  // written at all, which tests the fallback of 300 and not a stored -1.
  if (GetParam().stored >= 0) engine().Prefs().SetInt("CameraFar", GetParam().stored);
  Open({.mode = LevelMode::Hill, .level = 1, .truck = 3});
  Frames(1);  // the truck's own cameras are set at its start
  GamePlay& truck = TruckGamePlay(3);
  // Two of the cameras belong to the level and two to the chosen truck, so the setting has to
  // reach both places.
  for (platform::Camera* camera :
       {Level().DriveCamera.Get(), Level().FPCamera.Get(), truck.DriverCamera->GetComponent<platform::Camera>(),
        truck.TopCamera->GetComponent<platform::Camera>()})
    EXPECT_FLOAT_EQ(camera->farClipPlane, GetParam().expected) << camera->Object().Path();
}

// The player's field of view for the chase camera (the settings' DISPLAY page), kept to 40..100.
class ChaseFieldOfView : public LevelFixture, public ::testing::WithParamInterface<FarCase> {};

// Covers the fallback of 60, a value inside the range passed on unchanged, and 500 cut down to the
// upper limit of 100.
INSTANTIATE_TEST_SUITE_P(Settings, ChaseFieldOfView,
                         ::testing::Values(FarCase{-1, 60.0f}, FarCase{75, 75.0f}, FarCase{500, 100.0f}),
                         [](const auto& info) {
                           return info.param.stored < 0 ? std::string("Absent") : std::to_string(info.param.stored);
                         });

TEST_P(ChaseFieldOfView, ReachesTheChaseCamera) {
  if (GetParam().stored >= 0) engine().Prefs().SetInt("ChaseFieldOfView", GetParam().stored);
  Open({.mode = LevelMode::Hill, .level = 1, .truck = 3});
  Frames(1);
  EXPECT_FLOAT_EQ(Level().DriveCamera->fieldOfView, GetParam().expected);
}

// ---- creation -------------------------------------------------------------------------------

// Stands in for a component created after LevelManager (PlayUI's order) that reads the set-up.
class SetUpReader final : public platform::Component {
 public:
  // Sharing PlayUI's order makes this component see exactly what the HUD would find when it is
  // created.
  int ExecutionOrder() const override { return PlayUI::kExecutionOrder; }
  void Awake() override {
    saw_level = LevelManager::Instance() != nullptr;
    saw_truck = GamePlay::Instance() != nullptr;
  }
  // Both start false, so the test also fails if Awake never ran.
  bool saw_level = false;
  bool saw_truck = false;
};

TEST_F(StartOfLevel, CreationClearsTheEndingAndSetsUpBeforeTheHud) {
  // Set to full first, so the 0.1 expected below can only come from the level's creation.
  BackgroundLoop().volume = 1.0f;
  // On an object before the level controller's, so only the execution order puts it after.
  auto& reader = At("/Level/First").AddComponent<SetUpReader>();
  Open({.mode = LevelMode::Parking, .level = 3, .truck = 1});
  EXPECT_TRUE(reader.saw_level);
  EXPECT_TRUE(reader.saw_truck);
  EXPECT_EQ(LevelManager::Instance(), &Level());
  EXPECT_FALSE(Game().IsGameEnded);
  EXPECT_FLOAT_EQ(BackgroundLoop().volume, 0.1f);
  // Nothing has set a reward in this scene, so it must be 0 after creation; the call that follows
  // checks the setter on its own.
  EXPECT_EQ(Level().RewardAmount, 0);
  Level().SetRewardAmount(500);
  EXPECT_EQ(Level().RewardAmount, 500);
}

// ---- the player truck's start ---------------------------------------------------------------

TEST_F(StartOfLevel, TheTrucksStartRoutesAndSilencesItsEngineSounds) {
  Open({.mode = LevelMode::Hill, .level = 1, .truck = 5, .trailer = 3});
  Frames(1);
  GamePlay& truck = TruckGamePlay(5);
  EXPECT_TRUE(truck.GetComponent<platform::VehicleController>()->SemiAutomaticGear());
  EXPECT_EQ(truck.engineSoundGroup.Get(), &At("/Level/Trucks/Truck5/All Audio Sources"));
  // The truck counts the children of its engine sound group at its start. The same number is
  // expected in the log.
  EXPECT_EQ(truck.totalChildsOfEngineSound, 2);
  EXPECT_TRUE(engine().Log().Contains("2"));
  EXPECT_FALSE(truck.engineSoundGroup->ActiveSelf()) << "silent until engine start";
  // Each engine sound must play through the game sound group, or the volume set for that group
  // would not reach it.
  for (auto* child : truck.engineSoundGroup->Children())
    EXPECT_EQ(child->GetComponent<platform::AudioSource>()->outputAudioMixerGroup.Get(), &GameSound());
  // The hidden trucks never started.
  EXPECT_TRUE(ActiveSelf("/Level/Trucks/Truck1/All Audio Sources"));
}

}  // namespace
}  // namespace level_test
