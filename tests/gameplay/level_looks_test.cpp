// The look of each level: sky, terrain layers, trees, sun, shadows, material textures and
// rain; and the rain routine's lightning over one cycle, standing still while paused.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "gameplay/level_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/render/directional_light.h"
#include "platform/render/material.h"
#include "platform/render/sky_material.h"
#include "platform/render/terrain.h"

namespace level_test {
namespace {

using platform::ShadowMode;

// One row pairs a level with the complete look expected right after opening. Fields that a look
// leaves alone hold the scene's own marker, "" or "scene", so unwanted changes fail as well.
struct LookCase {
  LevelMode mode;
  int level;  // number, 1..15
  std::string look;
  std::string sky;        // the scene's sky afterwards ("" : the scene's own)
  std::string terrain;    // layer textures' prefix ("scene": untouched)
  std::string trees;      // the tree set shown ("" : none)
  float sun;              // intensity right after set-up
  ShadowMode shadows;
  std::string materials;  // "Snow", "Simple" or "scene"
  bool rain;
};

void PrintTo(const LookCase& c, std::ostream* os) { *os << c.look << " level " << c.level; }

class Looks : public LevelFixture, public ::testing::WithParamInterface<LookCase> {
 protected:
  // Identifies the sky by the name of the object holding it, and gives "" when the scene has no
  // sky set.
  std::string SkyName() {
    platform::SkyMaterial* sky = platform::SceneSky(engine());
    return sky ? sky->Object().Name() : "";
  }
  std::vector<std::string> Layers() {
    std::vector<std::string> out;
    for (int i = 0; i < Level().trn->LayerCount(); ++i) out.push_back(Level().trn->LayerTexture(i));
    return out;
  }
  // Reads each set's own flag, so a set switched on inside a hidden environment is still listed,
  // as could happen in City or Parking.
  std::vector<std::string> TreesShown() {
    std::vector<std::string> out;
    for (const char* set : {"SnowTrees", "GreenTrees", "RainTrees"})
      if (ActiveSelf(std::string("/Level/Environment/HillAndOffroadEnvironment/") + set)) out.push_back(set);
    return out;
  }
};

// Rows use level numbers, while the cycle runs on the index one below: level 13 is index 12, and
// 12 % 4 = 0 gives snow; level 12 is index 11, remainder 3, night. For Parking, level 14 is index
// 13, odd, so it rains. Night shares its ground, trees and materials with snow.
INSTANTIATE_TEST_SUITE_P(
    Levels, Looks,
    ::testing::Values(
        // Hill and Offroad cycle snow, green, rain, night over the level index.
        LookCase{LevelMode::Hill, 1, "Snow", "SnowSky", "snow", "SnowTrees", 1.0f, ShadowMode::Soft, "Snow", false},
        LookCase{LevelMode::Hill, 2, "Green", "GreenSky", "green", "GreenTrees", 1.0f, ShadowMode::Soft, "Simple",
                 false},
        LookCase{LevelMode::Hill, 3, "Rain", "RainSky", "green", "RainTrees", 1.0f, ShadowMode::None, "Simple", true},
        LookCase{LevelMode::Hill, 4, "Night", "NightSky", "snow", "SnowTrees", 0.0f, ShadowMode::None, "Snow", false},
        LookCase{LevelMode::Offroad, 13, "Snow", "SnowSky", "snow", "SnowTrees", 1.0f, ShadowMode::Soft, "Snow",
                 false},
        LookCase{LevelMode::Offroad, 12, "Night", "NightSky", "snow", "SnowTrees", 0.0f, ShadowMode::None, "Snow",
                 false},
        LookCase{LevelMode::Offroad, 15, "Rain", "RainSky", "green", "RainTrees", 1.0f, ShadowMode::None, "Simple",
                 true},
        // City and Parking: odd level indices rain, even ones keep the scene's look in the sun.
        LookCase{LevelMode::City, 1, "CityDry", "", "scene", "", 1.0f, ShadowMode::Soft, "scene", false},
        LookCase{LevelMode::City, 2, "CityRain", "RainSky", "scene", "", 1.0f, ShadowMode::None, "scene", true},
        LookCase{LevelMode::Parking, 15, "ParkingDry", "", "scene", "", 1.0f, ShadowMode::Soft, "scene", false},
        LookCase{LevelMode::Parking, 14, "ParkingRain", "RainSky", "scene", "", 1.0f, ShadowMode::None, "scene",
                 true}),
    [](const auto& info) { return info.param.look + std::to_string(info.param.level); });

TEST_P(Looks, FollowTheLevelIndex) {
  const LookCase& c = GetParam();
  // Guards the shadow check further down: if the scene already had the expected shadows, a set-up
  // that did nothing would pass.
  ASSERT_EQ(Level().DirectionalLight->shadows, ShadowMode::Hard) << "the scene's sun differs from every look";
  // Truck 2 differs from the default selection, so rain attached to the first truck regardless of
  // the choice would fail.
  Open({.mode = c.mode, .level = c.level, .truck = 2});
  EXPECT_EQ(SkyName(), c.sky);
  // A prefix stands for four layers: "snow" expects snow0, snow1, snow2 and snow3 in that order.
  const std::vector<std::string> layers = {c.terrain + "0", c.terrain + "1", c.terrain + "2", c.terrain + "3"};
  EXPECT_EQ(Layers(), layers);
  // Comparing whole lists also fails when a second tree set is left showing beside the right one.
  EXPECT_EQ(TreesShown(), c.trees.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.trees});
  EXPECT_FLOAT_EQ(Level().DirectionalLight->intensity, c.sun);
  EXPECT_EQ(Level().DirectionalLight->shadows, c.shadows);
  const std::string suffix = c.materials == "scene" ? "" : c.materials;
  // Builds the names given in the fixture: "Snow" expects "RockSnow", while a case marked "scene"
  // expects the texture to be untouched.
  EXPECT_EQ(Level().RockMat->GetTexture("_MainTex"), c.materials == "scene" ? "scene" : "Rock" + suffix);
  EXPECT_EQ(Level().RoadMat->GetTexture("_MainTex"), c.materials == "scene" ? "scene" : "Road" + suffix);
  EXPECT_EQ(Level().RoadSidesMat->GetTexture("_MainTex"), c.materials == "scene" ? "scene" : "RoadSide" + suffix);
  EXPECT_EQ(ActiveSelf("/Level/Trucks/Truck2/Rain"), c.rain) << "the rain travels with the player truck";
  // The audio source on the sun must be enabled exactly in the rainy looks; the fixture starts it
  // disabled.
  EXPECT_EQ(Level().DirectionalLight->Object().GetComponent<platform::AudioSource>()->Enabled(), c.rain);
}

// ---- the rain routine -----------------------------------------------------------------------

class RainRoutine : public LevelFixture {
 protected:
  float Sun() { return Level().DirectionalLight->intensity; }
  // Runs until this much scaled time has passed since the level opened.
  void RunTo(double seconds) { Seconds(seconds - (engine().Time().Time() - opened_at_)); }
  // Level 3 of Hill is index 2, the rainy look. The start time is taken right after opening, so
  // RunTo counts from the set-up and not from the frames the fixture has already run.
  void OpenRainy() {
    Open({.mode = LevelMode::Hill, .level = 3});
    opened_at_ = engine().Time().Time();
  }
  double opened_at_ = 0.0;
};

TEST_F(RainRoutine, FlickersThroughOneSeventeenSecondCycle) {
  OpenRainy();
  // Samples must be listed in rising order, since RunTo can only move time forward.
  struct Sample {
    double at;  // seconds after set-up, mid-way through a step
    float intensity;
  };
  // The light takes 1, 1.5, 0.5, 1 and 0.3 in half-second steps, and 0.3 then holds from 2 s until
  // the cycle ends at 17 s. So 17.25 repeats 0.25, and 34.25 opens the third round. Sampling
  // mid-step keeps a frame's rounding from changing the result.
  const std::vector<Sample> samples = {{0.25, 1.0f},  {0.75, 1.5f},  {1.25, 0.5f},  {1.75, 1.0f},
                                       {2.25, 0.3f},  {16.9, 0.3f},  {17.25, 1.0f}, {17.75, 1.5f},
                                       {18.25, 0.5f}, {18.75, 1.0f}, {19.25, 0.3f}, {34.25, 1.0f}};
  // The values are gathered first and compared as a whole, so a failure prints the entire sequence
  // and shows where it shifted.
  std::vector<float> seen, expected;
  for (const Sample& s : samples) {
    RunTo(s.at);
    seen.push_back(Sun());
    expected.push_back(s.intensity);
  }
  EXPECT_EQ(seen, expected);
}

TEST_F(RainRoutine, StandsStillWhileTheGameIsPaused) {
  OpenRainy();
  RunTo(0.75);
  ASSERT_FLOAT_EQ(Sun(), 1.5f);
  engine().Time().SetTimeScale(0.0f);
  // Longer than a full 17 s cycle, so a routine running on unscaled time would reach 30.75 s and
  // show 0.3.
  Seconds(30.0);
  EXPECT_FLOAT_EQ(Sun(), 1.5f);
  engine().Time().SetTimeScale(1.0f);
  // Scaled time goes from 0.75 to 1.25 s, the middle of the third step, whose intensity is 0.5.
  Seconds(0.5);
  EXPECT_FLOAT_EQ(Sun(), 0.5f) << "it goes on from where it stood";
}

}  // namespace
}  // namespace level_test
