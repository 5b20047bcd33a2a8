/*
 * Drives GameManager inside a real engine to check what it restores from the preference store at
 * start-up, what it writes back, and that one instance lives on across scene loads. Start stores
 * the given values first, then registers the components, loads the first scene and runs a frame,
 * so the manager finds the values when it wakes. Calling Start again restarts the engine on the
 * same data folder; dropping harness_ first gives a clean store.
 */
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "core/register_core.h"
#include "support/test_support.h"

using namespace platform;
using testing_support::EngineHarness;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

// A content folder with a first scene that carries a GameManager, and a later one that
// brings a second copy, as the loading scene does when it is entered again.
class GameState : public ::testing::Test {
 protected:
  GameState() {
    const std::string scene = R"({"objects": [{"name": "GameManager", "components": [{"type": "GameManager"}]}]})";
    WriteFile(content_.Path() / "scenes/First.json", scene);
    // The same content under a second name: loading it brings in another GameManager while the
    // first is still alive.
    WriteFile(content_.Path() / "scenes/Again.json", scene);
    WriteFile(content_.Path() / "scenes/Empty.json", R"({"objects": []})");
  }

  // Starts the game on the harness's data folder with these stored values.
  GameManager& Start(const std::vector<std::pair<std::string, int>>& stored = {}) {
    // The first call builds the harness and later ones restart it, which keeps the stored
    // preferences. Tests of repeated starts rely on that, and a reference from an earlier call
    // belongs to the engine before the restart.
    if (!harness_) harness_ = std::make_unique<EngineHarness>(content_.Path());
    else harness_->Restart();
    // Must come before the scene is loaded, since the manager reads these keys during its
    // start-up.
    for (auto& [key, value] : stored) prefs().SetInt(key, value);
    // Done again after each restart and ahead of the load, because the scene names its component
    // by type.
    RegisterCoreComponents(engine().Registry());
    engine().LoadSceneNow("First");
    // One frame lets the manager's start-up run before a test looks at it.
    harness_->Frames(1);
    GameManager* gm = GameManager::Instance();
    EXPECT_NE(gm, nullptr);
    return *gm;
  }
  Engine& engine() { return harness_->engine(); }
  PreferenceStore& prefs() { return engine().Prefs(); }

  TempDir content_;
  // Declared after content_, so it is destroyed first and the engine is gone before its content
  // folder.
  std::unique_ptr<EngineHarness> harness_;
};

// Counts the open levels. A list fresh from the catalogue gives 1, as its first level is unlocked.
int Unlocked(const std::vector<LevelItemRef>& levels) {
  int n = 0;
  for (auto& l : levels) n += !l->IsLocked;
  return n;
}

}  // namespace

TEST_F(GameState, FirstRunOnAnEmptyStore) {
  GameManager& gm = Start();
  EXPECT_EQ(gm.Currency, 100);
  EXPECT_TRUE(gm.IsCurrencyUpdated);
  EXPECT_EQ(gm.SelectedTruckIndex, 0);
  EXPECT_EQ(gm.SelectedTrailerIndex, 0);
  EXPECT_EQ(gm.GameStartCount, 1);
  EXPECT_TRUE(gm.IsGameFirstLoop);
  EXPECT_FALSE(gm.IsGameEnded);
  EXPECT_FALSE(gm.IsHillMode || gm.IsOffroadMode || gm.IsCityMode || gm.IsParkingMode);
  EXPECT_EQ(gm.SelectedTruck, nullptr);
  EXPECT_EQ(gm.SelectedHillLevel, nullptr);
  for (auto* list : {&gm.HillLevelsDataList, &gm.OffroadLevelsDataList, &gm.CityLevelsDataList, &gm.ParkingLevelsDataList})
    EXPECT_EQ(Unlocked(*list), 1);
  EXPECT_FALSE(gm.TrucksDataList[0]->IsLocked);
  EXPECT_TRUE(gm.TrucksDataList[1]->IsLocked);
  EXPECT_FALSE(gm.TrailersDataList[0]->IsLocked);
  for (const char* key : {"Level1IsLocked", "OffLevel1IsLocked", "CityLevel1IsLocked", "ParkingLevel1IsLocked"}) {
    EXPECT_TRUE(prefs().HasKey(key)) << key;
    // The fallback of 1 means locked, so a 0 can only come from a value that was really written.
    EXPECT_EQ(prefs().GetInt(key, 1), 0) << key;
  }
  EXPECT_EQ(prefs().GetInt("Curreny"), 100);
  EXPECT_EQ(prefs().GetInt("GameStartCount"), 1);
  EXPECT_FALSE(prefs().Dirty()) << "the start-up writes were saved";
  EXPECT_TRUE(engine().Log().Contains("Awake Called"));
  EXPECT_TRUE(engine().Log().Contains("Start Called"));
  EXPECT_TRUE(engine().Screen().never_sleep);
}

TEST_F(GameState, StartingCoinsOnlyWhenTheBalanceIsExactlyZero) {
  // A balance of 1 must stay 1: the gift of 100 is tied to zero, not to being short of coins.
  const std::pair<int, int> cases[] = {{0, 100}, {1, 1}, {4100, 4100}};
  for (auto [stored, expected] : cases) {
    SCOPED_TRACE(stored);
    // The harness is shared by the three cases, so the stored balance is overwritten here before
    // each restart.
    GameManager& gm = Start({{"Curreny", stored}});
    EXPECT_EQ(gm.Currency, expected);
    // The flag is raised when the coins are given and stays down when the stored balance is used
    // as it is.
    EXPECT_EQ(gm.IsCurrencyUpdated, stored == 0);
  }
}

TEST_F(GameState, StartCountGrowsByOnePerStart) {
  EXPECT_EQ(Start().GameStartCount, 1);
  EXPECT_EQ(Start().GameStartCount, 2);
  EXPECT_EQ(Start().GameStartCount, 3);
}

TEST_F(GameState, LevelRestores) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, int>> stored;
    // Includes level 1, which is open whatever is stored, so 1 means that nothing was restored.
    int hill_unlocked;
    bool level1_completed;
    bool level3_completed;
  };
  // The second level's lock key decides whether the mode is restored at all: unless it holds 0,
  // the other keys are passed over, even a third level stored as open and completed. Past that, a
  // level opens on a stored 0 and its completion counts on a stored 1, provided its own lock key
  // holds 0. With levels 2 and 3 at 0 and level 3 completed, three levels are open and the third
  // is done; with level 3 at 5, two are open and none is done.
  const Case cases[] = {
      {"Hill level 1 completed after a first run", {{"Level1IsLocked", 0}, {"Level2IsLocked", 0}, {"Level1IsCompleted", 1}}, 2, true, false},
      {"second level never unlocked: no completion restored", {{"Level1IsCompleted", 1}, {"Level3IsLocked", 0}, {"Level3IsCompleted", 1}}, 1, false, false},
      {"second level key holds 1", {{"Level2IsLocked", 1}, {"Level1IsCompleted", 1}}, 1, false, false},
      {"completed but its lock key absent", {{"Level2IsLocked", 0}, {"Level3IsCompleted", 1}}, 2, false, false},
      {"lock 0 and completion 1", {{"Level2IsLocked", 0}, {"Level3IsLocked", 0}, {"Level3IsCompleted", 1}}, 3, false, true},
      {"lock key neither 0 nor 1", {{"Level2IsLocked", 0}, {"Level3IsLocked", 5}, {"Level3IsCompleted", 1}}, 2, false, false},
      {"completion key neither 0 nor 1", {{"Level1IsLocked", 0}, {"Level2IsLocked", 0}, {"Level1IsCompleted", 2}}, 2, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Forces a new harness, since a key left from the case before, such as an open second level,
    // would change the result of the next.
    harness_.reset();
    GameManager& gm = Start(c.stored);
    EXPECT_EQ(Unlocked(gm.HillLevelsDataList), c.hill_unlocked);
    EXPECT_EQ(gm.HillLevelsDataList[0]->IsCompleted, c.level1_completed);
    EXPECT_EQ(gm.HillLevelsDataList[2]->IsCompleted, c.level3_completed);
    EXPECT_FALSE(gm.HillLevelsDataList[0]->IsLocked);
    EXPECT_EQ(Unlocked(gm.OffroadLevelsDataList), 1) << "other modes take the first-run branch";
  }
}

TEST_F(GameState, BoughtVehiclesAreRestoredAndUnlockedTrailersLogged) {
  // The 2 stored for the third truck is neither locked nor unlocked; it must leave the truck
  // locked, as only 0 opens a vehicle.
  GameManager& gm = Start({{"Truck2IsLocked", 0}, {"Truck3IsLocked", 2}, {"Trailer2IsLocked", 0}, {"Trailer3IsLocked", 1}});
  EXPECT_FALSE(gm.TrucksDataList[1]->IsLocked);
  EXPECT_TRUE(gm.TrucksDataList[2]->IsLocked);
  EXPECT_FALSE(gm.TrailersDataList[1]->IsLocked);
  EXPECT_TRUE(gm.TrailersDataList[2]->IsLocked);
  EXPECT_TRUE(engine().Log().Contains("Trailer2Unlocked"));
  EXPECT_FALSE(engine().Log().Contains("Trailer3Unlocked"));
  EXPECT_FALSE(engine().Log().Contains("Truck2Unlocked")) << "trucks log nothing";
}

TEST_F(GameState, StoredSelectionOutsideItsListIsClampedAndLogged) {
  // With five trucks the valid indexes are 0 to 4, so 9 becomes 4, and -2 for the trailer becomes
  // 0.
  GameManager& gm = Start({{"SelectedTruck", 9}, {"SelectedTrailer", -2}});
  EXPECT_EQ(gm.SelectedTruckIndex, 4);
  EXPECT_EQ(gm.SelectedTrailerIndex, 0);
  EXPECT_TRUE(engine().Log().Contains("Stored SelectedTruck 9 is out of range; using 4"));
  EXPECT_EQ(prefs().GetInt("SelectedTruck"), 9) << "the stored value is left alone";
}

TEST_F(GameState, CoinsAndSelectionsAreWrittenAndSaved) {
  GameManager& gm = Start({{"Curreny", 4100}});
  // Start-up may have set the flag already, so it is cleared to show that the update itself raises
  // it.
  gm.IsCurrencyUpdated = false;
  // The argument is a change and not a new balance: 4100 with -4000 leaves 100.
  gm.UpdateCurrencyStatus(-4000);
  EXPECT_EQ(gm.Currency, 100);
  EXPECT_TRUE(gm.IsCurrencyUpdated);
  gm.UpdateSelectedTruckIndex(3);
  gm.UpdateSelectedTrailerIndex(2);
  EXPECT_FALSE(prefs().Dirty());
  // A second store on the same file sees what reached the disk, whatever the engine's own store
  // holds in memory.
  PreferenceStore reread(harness_->DataDir() / "prefs.json", engine().Log());
  reread.Load();
  EXPECT_EQ(reread.GetInt("Curreny"), 100);
  EXPECT_EQ(reread.GetInt("SelectedTruck"), 3);
  EXPECT_EQ(reread.GetInt("SelectedTrailer"), 2);
}

TEST_F(GameState, SettingsReadTheirDefaultsAndStoreWhatTheyAreGiven) {
  GameManager& gm = Start();
  struct Setting {
    const char* key;
    // Pointers to member functions, so that the six settings go through one loop. The .* calls
    // below need their inner parentheses, because the call binds tighter.
    void (GameManager::*write)(int);
    int (GameManager::*read)();
    // What the getter returns on an empty store.
    int fallback;
  };
  const Setting settings[] = {
      {"ControlType", &GameManager::UpdateControlType, &GameManager::GetControlType, 0},
      {"ControlSide", &GameManager::UpdateControlSide, &GameManager::GetControlSide, 0},
      {"FPStatus", &GameManager::UpdateFPControlStatus, &GameManager::GetFPControlStatus, 1},
      {"Graphics", &GameManager::UpdateGraphicsSettings, &GameManager::GetGraphics, 1},
      {"Traffic", &GameManager::UpdateTrafficStatus, &GameManager::GetTrafficStatus, 1},
      {"Map", &GameManager::UpdateMiniMapStatus, &GameManager::GetMiniMapStatus, 1},
  };
  for (const Setting& s : settings) {
    SCOPED_TRACE(s.key);
    EXPECT_EQ((gm.*s.read)(), s.fallback);
    (gm.*s.write)(7);
    // A 7 is stored as given; the update puts no range on the setting.
    EXPECT_EQ(prefs().GetInt(s.key), 7);
    EXPECT_FALSE(prefs().Dirty());
    prefs().SetInt(s.key, 2);  // read at each use, never cached
    EXPECT_EQ((gm.*s.read)(), 2);
  }
}

TEST_F(GameState, ASecondGameManagerDestroysItselfAndKeepsTheFirst) {
  GameManager& gm = Start();
  // These changes tell the living manager from a fresh one: 100 starting coins and 50 more make
  // 150, where a copy that had taken over would lack the extra coins, the mode and the selected
  // truck.
  gm.IsOffroadMode = true;
  gm.UpdateCurrencyStatus(50);
  gm.SelectedTruck = gm.TrucksDataList[2];
  engine().LoadScene("Again");
  // By the end of these frames the scene has changed and the copy is gone, which the object count
  // below depends on.
  harness_->Frames(2);
  EXPECT_EQ(GameManager::Instance(), &gm);
  EXPECT_EQ(engine().FindObjectsOfType<GameManager>().size(), 1u);
  // Both managers wake, but the copy goes away before its start-up, so the start counter stays at
  // 1 too.
  EXPECT_EQ(engine().Log().Count("Awake Called"), 2u);
  EXPECT_EQ(engine().Log().Count("Start Called"), 1u) << "the copy runs no start-up";
  EXPECT_EQ(gm.Currency, 150);
  EXPECT_TRUE(gm.IsOffroadMode);
  EXPECT_EQ(gm.SelectedTruck, gm.TrucksDataList[2]);
  EXPECT_EQ(prefs().GetInt("GameStartCount"), 1);
}

TEST_F(GameState, InstanceIsNoneWithoutAGameManagerAndFindsOneOtherwise) {
  // Start is not used here, as it expects the loaded scene to contain a manager.
  harness_ = std::make_unique<EngineHarness>(content_.Path());
  RegisterCoreComponents(engine().Registry());
  engine().LoadSceneNow("Empty");
  EXPECT_EQ(GameManager::Instance(), nullptr);
  auto& object = engine().CreateObject("Late");
  // The component is added while its object is inactive and the object is then switched on, so the
  // instance is found without having come from a scene file.
  object.SetActive(false);
  auto& gm = object.AddComponent<GameManager>();
  object.SetActive(true);
  EXPECT_EQ(GameManager::Instance(), &gm);
  // Being kept across loads is what lets the manager hold its state from one scene to the next.
  EXPECT_TRUE(object.KeptAcrossLoads());
}
