// Scene files fill the level controllers' fields by their own names, with the loader's checks:
// every field below must read, and a list of the wrong length is refused.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/game_setup.h"
#include "gameplay/game_play.h"
#include "gameplay/level_manager.h"
#include "gameplay/play_ui.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_loader.h"
#include "platform/render/directional_light.h"
#include "support/test_support.h"

namespace {

using nlohmann::json;

// Paths(3) gives ["/O", "/O", "/O"]. Repeating one object is enough, because the tests care about
// a list's length and that each path resolves. The count must not be negative, as the cast would
// turn it into a huge size.
json Paths(int count) { return json(std::vector<std::string>(static_cast<std::size_t>(count), "/O")); }

// One object per kind of reference, so every field can point at something of its type.
json Targets() {
  // The order matters: the first test takes roots[0] as O and roots[1] as Sun. Add new targets
  // after these two.
  return json::array({
      {{"name", "O"}},
      {{"name", "Sun"}, {"components", {{{"type", "DirectionalLight"}}}}},
      {{"name", "Terrain"}, {"components", {{{"type", "Terrain"}}}}},
      {{"name", "Cam"}, {"components", {{{"type", "Camera"}}}}},
      {{"name", "Mat"}, {"components", {{{"type", "Material"}}}}},
      {{"name", "Sky"}, {"components", {{{"type", "SkyMaterial"}}}}},
      {{"name", "Chase"}, {"components", {{{"type", "ChaseCamera"}}}}},
      {{"name", "Canvas"},
       {"components", {{{"type", "UiCanvas"}}}},
       {"children", {{{"name", "Text"}, {"components", {{{"type", "UiRect"}}, {{"type", "UiText"}}}}}}}},
  });
}

// Holds one key per registered field plus "type". A field added to LevelManager needs an entry
// here, or the count check in the first test fails.
json LevelManagerFields() {
  json c = {{"type", "LevelManager"}};
  c["DirectionalLight"] = "/Sun";
  for (const char* f : {"DriveCanvas", "FPCanvas", "DriveMainCamera", "SnowTrees", "GreenTrees", "RainTrees",
                        "HillAndOffroadEnvironment", "CityEnvironment", "ParkingEnvironment", "Road", "CityTraffic",
                        "CargoSelectionPanel1", "CargoSelectionPanel2", "CargoSelectionPanel3",
                        "FirstPersonCharacter", "Arrow", "OffroadMinimap", "HillMinimap", "CityMinimap"})
    c[f] = "/O";
  for (const char* f : {"RockMat", "RoadMat", "RoadSidesMat"}) c[f] = "/Mat";
  // Texture fields hold a name rather than a reference, so each gets its own field name as text
  // and no target object is needed.
  for (const char* f : {"RockSnowTex", "RockSimpleTex", "RoadSnowTex", "RoadSimpleTex", "RoadSideSnowTex",
                        "RoadSideSimpleTex"})
    c[f] = std::string(f);
  for (const char* f : {"GreenSky", "NightSky", "SnowSky", "RainSky"}) c[f] = "/Sky";
  c["trn"] = "/Terrain";
  c["SnowTextures"] = {"snow", "snow_dirt", "rock_snow", "snow"};
  c["GreenTextures"] = {"grass", "dirt", "rock", "meadow"};
  c["DriveCamera"] = "/Cam";
  c["FPCamera"] = "/Cam";
  c["Trucks"] = Paths(5);
  c["Trailers"] = Paths(3);
  for (const char* f : {"Trailer1AttachPoints", "Trailer2AttachPoints", "Trailer3AttachPoints"}) c[f] = Paths(3);
  for (const char* f : {"Truck1Cargo", "Truck2Cargo", "Trailer1Cargo", "Trailer2Cargo", "Trailer3Cargo"})
    c[f] = Paths(4);
  // Four lists per mode, sixteen in all. For "Hill" the keys come out as HillLevels,
  // FPStartPositionHillLevels, TruckStartPositionHillLevels and TrailerStartPositionHillLevels,
  // each with 15 paths.
  for (const char* mode : {"Offroad", "Hill", "City", "Parking"}) {
    c[std::string(mode) + "Levels"] = Paths(15);
    for (const char* what : {"FP", "Truck", "Trailer"})
      c[std::string(what) + "StartPosition" + mode + "Levels"] = Paths(15);
  }
  c["RewardAmount"] = 0;
  c["SelectedLevel"] = 0;
  c["SelectedTruck"] = 0;
  c["SelectedTrailer"] = 0;
  return c;
}

json GamePlayFields() {
  json c = {{"type", "GamePlay"}};
  for (const char* f : {"DriverCamera", "TopCamera", "Headlights", "Lights", "Rain", "engineSoundGroup"}) c[f] = "/O";
  // The same key points at /Cam in LevelManagerFields. Here it needs the object with a
  // ChaseCamera, because the field's type differs between the two controllers.
  c["DriveCamera"] = "/Chase";
  for (const char* f : {"ParkingStayTime", "totalChildsOfEngineSound"}) c[f] = 0;
  for (const char* f : {"CurrentTpsDistance", "CurrentTpsHeight", "BodyCameraTpsDistance", "BodyCameraTpsHeight"})
    c[f] = 9.5;
  for (const char* f : {"IsTrailerAttached", "IsEngineOn", "IsCameraSet"}) c[f] = false;
  return c;
}

json PlayUIFields() {
  json c = {{"type", "PlayUI"}};
  for (const char* f : {"DriveMainCamera", "PlayPanel", "PausePanel", "TimesUpPanel", "LevelFailPanel",
                        "LevelCompleteMainPanel", "LevelCompletePanel", "DoubleRewardPanel", "FeedbackPanel",
                        "LoadingCargoPanel", "AttachTruckPanel", "MobileDrag", "MinimapBG", "MinimapObj",
                        "HeadlightsOn", "HeadlightsOff", "RightIndiGlow", "LefttIndiGlow", "Gear", "StartEngineButton"})
    c[f] = "/O";
  // These fields and the control positions in the next loop can share one path because that object
  // carries both a UiText and a UiRect. Dropping either component from Targets would leave one
  // group without its type.
  for (const char* f : {"TimeLeft", "RewardText", "RewardTextOnRewardPanel", "DoubleRewardTextOnRewardPanel"})
    c[f] = "/Canvas/Text";
  for (const char* f : {"Gas", "Brake", "RightButton", "LeftButton", "Steering", "GasPositionInRightControl",
                        "BrakePositionInRightControl", "RightButtonPositionInRightControl",
                        "LeftButtonPositionInRightControl", "SteeringPositionInRightControl",
                        "GearPositionInRightControl", "BrakePositionInTiltLeftControl",
                        "BrakePositionInTiltRightControl"})
    c[f] = "/Canvas/Text";
  for (const char* f : {"time", "min", "sec", "NextLevelIndex"}) c[f] = 0;
  for (const char* f : {"IsMainCameraOn", "IsTopCameraOn", "IsDriverCameraOn", "IsBodyCameraOn", "IsHeadlightsOn",
                        "IsRewardGiven"})
    c[f] = false;
  return c;
}

class SceneFields : public ::testing::Test {
 protected:
  SceneFields() { RegisterAllComponents(harness.engine()); }
  // Puts the controller after the targets, so it is the last root, and sends the scene through
  // text as a file would be read. The returned vector owns the roots: pointers taken from them are
  // good only while it lives. The name passed last is what the error messages are expected to
  // carry.
  std::vector<std::unique_ptr<platform::SceneObject>> Read(const json& controller) {
    json objects = Targets();
    objects.push_back({{"name", "Controller"}, {"components", {controller}}});
    return platform::ReadSceneJson(harness.engine(), json{{"objects", objects}}.dump(), "GamePlay.json");
  }
  testing_support::EngineHarness harness;
};

TEST_F(SceneFields, EveryFieldOfTheLevelControllersReadsFromAScene) {
  const std::vector<std::pair<std::string, json>> controllers = {
      {"LevelManager", LevelManagerFields()}, {"GamePlay", GamePlayFields()}, {"PlayUI", PlayUIFields()}};
  for (const auto& [type, fields] : controllers) {
    SCOPED_TRACE(type);
    const auto* registered = harness.engine().Registry().Find(type);
    ASSERT_NE(registered, nullptr);
    // The extra one is the "type" key, which is not a field. Assigning a key twice does not grow
    // the object, so a repeated name in the lists above cannot make up for a missing one.
    EXPECT_EQ(registered->Fields().size() + 1, fields.size()) << "every registered field is written here";
    EXPECT_NO_THROW(Read(fields));
  }
  // Kept in a variable, unlike the read in the loop, because the checks below compare addresses
  // inside these roots.
  auto roots = Read(LevelManagerFields());
  const auto* level = roots.back()->GetComponent<LevelManager>();
  // Index 4 is the last of the five trucks. Every entry was written as "/O", so it must resolve to
  // the first root.
  EXPECT_EQ(level->Trucks[4].Get(), roots[0].get());
  // The scene names an object, yet the field must hold that object's component, so the path is
  // resolved by the field's type.
  EXPECT_EQ(level->DirectionalLight.Get(), roots[1]->GetComponent<platform::DirectionalLight>());
  EXPECT_EQ(level->GreenTextures, (std::vector<std::string>{"grass", "dirt", "rock", "meadow"}));
  EXPECT_EQ(level->Truck1Cargo.size(), 4u);
  EXPECT_LT(LevelManager::kExecutionOrder, PlayUI::kExecutionOrder);
}

TEST_F(SceneFields, AListOfTheWrongLengthIsASceneFault) {
  // Each length is one off what LevelManagerFields writes: 4 for 5, 2 for 3, 14 for 15, and 16 for
  // 15, so that a list too long is covered as well as lists too short.
  const std::vector<std::pair<std::string, int>> faults = {
      {"Trucks", 4}, {"Trailers", 2}, {"Trailer2AttachPoints", 2}, {"CityLevels", 14},
      {"TruckStartPositionHillLevels", 16}};
  for (const auto& [field, length] : faults) {
    SCOPED_TRACE(field);
    // Built anew for each fault, so the list under test is the only wrong one and the error can be
    // pinned to it.
    json fields = LevelManagerFields();
    fields[field] = Paths(length);
    try {
      Read(fields);
      // Reached only when the read was accepted. An exception of another type is not caught here
      // and fails the test by itself.
      ADD_FAILURE() << "read a " << field << " of " << length;
    } catch (const platform::SceneError& e) {
      // Refusing is not enough: the message must name both the field and the scene file, so that
      // whoever edits the scene can find the list.
      EXPECT_NE(std::string(e.what()).find(field), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("GamePlay.json"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
