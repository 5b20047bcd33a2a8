// Engine start, the cargo choice of each rig, the City arrow and the body view of the chase
// camera.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "gameplay/arrow_follow.h"
#include "gameplay/level_fixture.h"
#include "platform/vehicle/chase_camera.h"
#include "platform/vehicle/vehicle_controller.h"

namespace level_test {
namespace {

// Writes down, as its object is shown, what engine start had done by then.
class ShownProbe final : public platform::Component {
 public:
  // Snapshot of three flags at the moment one object is shown. Default equality lets a whole
  // journal be compared in one EXPECT_EQ, so a wrong order, a missing entry or an extra one fails
  // the same check.
  struct Seen {
    std::string object;
    bool engine_running, engine_on, chase_on_truck;
    bool operator==(const Seen&) const = default;
  };
  // All probes of a test push to the same vector, so the order of entries is the order in which
  // the objects were shown. OnEnable uses this pointer and truck unchecked, so both must be set
  // before the probed object is next shown.
  std::vector<Seen>* journal = nullptr;
  GamePlay* truck = nullptr;

  // Runs inside StartEngine, as it shows the object, so the flags are caught halfway through the
  // call and not after it. The chase entry is true only when a camera exists and its target is
  // this very truck.
  void OnEnable() override {
    auto* chase = truck->DriveCamera.Get();
    journal->push_back({Object().Name(), truck->GetComponent<platform::VehicleController>()->EngineRunning(),
                        truck->IsEngineOn, chase && chase->Target() == &truck->Object()});
  }
};

// gtest picks this up by argument lookup and prints readable entries when the journals differ.
void PrintTo(const ShownProbe::Seen& s, std::ostream* os) {
  *os << s.object << "{running " << s.engine_running << ", on " << s.engine_on << ", chase " << s.chase_on_truck
      << "}";
}

// One rig, with the name of the object expected to be shown last when its engine starts.
struct StartCase {
  int truck, trailer;
  std::string last_shown;  // the cargo panel, or the coupling instruction
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << "truck " << c.truck << ", trailer " << c.trailer; }

class EngineStart : public LevelFixture, public ::testing::WithParamInterface<StartCase> {
 protected:
  std::vector<ShownProbe::Seen> journal;
  // The pointers are filled in after AddComponent, so the object at path should still be hidden
  // here.
  void Probe(const std::string& path, GamePlay& truck) {
    auto& probe = At(path).AddComponent<ShownProbe>();
    probe.journal = &journal;
    probe.truck = &truck;
  }
};

class EngineStartFlow : public LevelFixture {};

// Truck 2 is paired with trailer 3 on purpose: it must still end on panel 2, which shows that the
// truck decides there. Truck 4 pulls a trailer, so its start ends on the coupling instruction and
// shows no cargo panel.
INSTANTIATE_TEST_SUITE_P(Rigs, EngineStart,
                         ::testing::Values(StartCase{1, 1, "CargoSelectionPanel1"},
                                           StartCase{2, 3, "CargoSelectionPanel2"},
                                           StartCase{4, 3, "AttachTruckPanel"}),
                         [](const auto& info) { return "Truck" + std::to_string(info.param.truck); });

TEST_P(EngineStart, RunsItsStepsInOrder) {
  const StartCase& c = GetParam();
  // Started on foot and got in with the chase camera still hidden: it has no target until
  // engine start gives it one.
  Open({.mode = LevelMode::Hill, .level = 2, .truck = c.truck, .trailer = c.trailer, .walk = 1});
  // PlayPanel and AttachTruckPanel lie under this canvas. It is shown before the probes are added,
  // so the journal holds what engine start shows and not what showing the canvas does.
  At("/Level/DriveCanvas").SetActive(true);
  Frames(1);
  GamePlay& truck = *GamePlay::Instance();
  ASSERT_EQ(truck.DriveCamera->Target(), nullptr);
  const std::string root = "/Level/Trucks/Truck" + std::to_string(c.truck);
  Probe(root + "/All Audio Sources", truck);
  Probe("/Level/DriveCanvas/PlayPanel", truck);
  Probe(root + "/Lights", truck);
  // The panels that should stay hidden are probed too: if a wrong one is shown, it adds an entry
  // and the comparison fails.
  for (const char* later : {"/Level/CargoSelectionPanel1", "/Level/CargoSelectionPanel2",
                            "/Level/CargoSelectionPanel3", "/Level/DriveCanvas/AttachTruckPanel"})
    Probe(later, truck);

  truck.StartEngine();
  // Read downwards, the flags give the order of the steps: the engine runs before the sounds are
  // shown, IsEngineOn turns true between PlayPanel and Lights, and the chase camera gets its
  // target between Lights and the last panel.
  const std::vector<ShownProbe::Seen> expected = {{"All Audio Sources", true, false, false},
                                                  {"PlayPanel", true, false, false},
                                                  {"Lights", true, true, false},
                                                  {c.last_shown, true, true, true}};
  EXPECT_EQ(journal, expected);
}

TEST_F(EngineStartFlow, TheCouplingInstructionStaysThreeSecondsOfRealTime) {
  Open({.mode = LevelMode::City, .level = 2, .truck = 3, .trailer = 1});
  Frames(1);
  GamePlay::Instance()->StartEngine();
  engine().Time().SetTimeScale(0.0f);  // real time goes on behind a pause
  // The two waits straddle the limit: 2.9 s is still inside the three seconds, and 2.9 + 0.2 = 3.1
  // s is past them.
  Seconds(2.9);
  EXPECT_TRUE(ActiveSelf("/Level/DriveCanvas/AttachTruckPanel"));
  Seconds(0.2);
  EXPECT_FALSE(ActiveSelf("/Level/DriveCanvas/AttachTruckPanel"));
  // Truck 3 has not coupled yet, so the instruction must close without a cargo choice taking its
  // place.
  for (int p = 1; p <= 3; ++p) EXPECT_FALSE(ActiveSelf("/Level/CargoSelectionPanel" + std::to_string(p)));
}

TEST_F(EngineStartFlow, ASetCameraKeepsItsTargetAtEngineStart) {
  Open({.mode = LevelMode::Hill, .level = 2, .truck = 1});
  Frames(1);
  GamePlay& truck = *GamePlay::Instance();
  // Any object other than the truck would do: the check only needs a target that StartEngine would
  // visibly replace if it ignored IsCameraSet.
  platform::SceneObject& elsewhere = At("/Level/Arrow");
  truck.DriveCamera->SetTarget(&elsewhere);
  truck.IsCameraSet = true;
  truck.StartEngine();
  EXPECT_EQ(truck.DriveCamera->Target(), &elsewhere);
  EXPECT_TRUE(truck.IsEngineOn);
}

// ---- cargo ----------------------------------------------------------------------------------

struct CargoCase {
  // The expected panel and cargo list are kept apart, because one panel can serve both a truck's
  // own list and a trailer's.
  int truck, trailer;
  std::string panel, list;
};

void PrintTo(const CargoCase& c, std::ostream* os) { *os << "truck " << c.truck << ", trailer " << c.trailer; }

class CargoChoice : public LevelFixture, public ::testing::WithParamInterface<CargoCase> {
 protected:
  // Keeps the order of paths, so results can be compared with a plain vector.
  std::vector<std::string> Shown(const std::vector<std::string>& paths) {
    std::vector<std::string> out;
    for (const auto& p : paths)
      if (ActiveSelf(p)) out.push_back(p);
    return out;
  }
  // Covers all 15 loads, five lists of three, so a load shown from another rig's list turns up in
  // the result as well as the expected one.
  std::vector<std::string> CargoShown() {
    std::vector<std::string> all;
    for (const char* list : {"Truck1Cargo", "Truck2Cargo", "Trailer1Cargo", "Trailer2Cargo", "Trailer3Cargo"})
      for (int i = 0; i < 3; ++i) all.push_back(std::string("/Level/Cargo/") + list + "/" + std::to_string(i));
    return Shown(all);
  }
  std::vector<std::string> PanelsShown() {
    return Shown({"/Level/CargoSelectionPanel1", "/Level/CargoSelectionPanel2", "/Level/CargoSelectionPanel3"});
  }
};

// Trucks 1 and 2 load their own lists whatever the trailer: truck 1 with trailer 3 uses
// Truck1Cargo. Trucks 3 to 5 follow the trailer, so truck 3 with trailer 1 opens the same panel 1
// but loads Trailer1Cargo.
INSTANTIATE_TEST_SUITE_P(Rigs, CargoChoice,
                         ::testing::Values(CargoCase{1, 3, "CargoSelectionPanel1", "Truck1Cargo"},
                                           CargoCase{2, 1, "CargoSelectionPanel2", "Truck2Cargo"},
                                           CargoCase{3, 1, "CargoSelectionPanel1", "Trailer1Cargo"},
                                           CargoCase{5, 2, "CargoSelectionPanel2", "Trailer2Cargo"},
                                           CargoCase{4, 3, "CargoSelectionPanel3", "Trailer3Cargo"}),
                         [](const auto& info) {
                           return "Truck" + std::to_string(info.param.truck) + "Trailer" +
                                  std::to_string(info.param.trailer);
                         });

TEST_P(CargoChoice, ShowsTheRigsPanelAndLoadsFromTheRigsList) {
  const CargoCase& c = GetParam();
  Open({.mode = LevelMode::Offroad, .level = 5, .truck = c.truck, .trailer = c.trailer});
  Level().ShowCargoSelectionPanel();
  EXPECT_EQ(PanelsShown(), std::vector<std::string>{"/Level/" + c.panel});

  // Index 2 is the last valid one in a list of three.
  Level().SelectCargo(2);
  EXPECT_EQ(CargoShown(), std::vector<std::string>{"/Level/Cargo/" + c.list + "/2"});
  EXPECT_TRUE(PanelsShown().empty());
  // The panel covers the interstitial sequence and two seconds after it, in real time.
  engine().Time().SetTimeScale(0.0f);
  AdsManager* ads = AdsManager::Instance();
  // The panel is checked before each frame, up to the one that ends the ad sequence. The cap of
  // 600 frames keeps a sequence that never ends from hanging the test; the assertion after the
  // loop then reports it.
  for (int frame = 0; frame < 600 && !ads->MoveOnAfterAd(); ++frame) {
    EXPECT_TRUE(ActiveSelf("/Level/DriveCanvas/LoadingCargoPanel"));
    Frames(1);
  }
  ASSERT_TRUE(ads->MoveOnAfterAd());
  // 1.9 s falls just short of the two seconds and 1.9 + 0.2 = 2.1 s just past them, so the panel
  // may close neither early nor late.
  Seconds(1.9);
  EXPECT_TRUE(ActiveSelf("/Level/DriveCanvas/LoadingCargoPanel"));
  Seconds(0.2);
  EXPECT_FALSE(ActiveSelf("/Level/DriveCanvas/LoadingCargoPanel"));
  EXPECT_FALSE(ActiveSelf("/Level/Arrow")) << "the arrow guides in City levels only";
}

// A plain TEST_F on the parameterised fixture: it has no parameter, so GetParam must not be called
// here.
TEST_F(CargoChoice, AnIndexOutsideTheListLoadsNothing) {
  Open({.mode = LevelMode::Offroad, .level = 5, .truck = 1});
  Level().ShowCargoSelectionPanel();
  // The lists hold indices 0 to 2, so 3 is the first one past the end. The panel still has to
  // close, and the log line tells why nothing was loaded.
  Level().SelectCargo(3);
  EXPECT_TRUE(CargoShown().empty());
  EXPECT_TRUE(PanelsShown().empty());
  EXPECT_TRUE(engine().Log().Contains("SelectCargo: no cargo 3 for this rig"));
}

TEST_F(CargoChoice, InTheCityTheArrowAimsAtTheParkingPointAfterASecondAndAHalf) {
  Open({.mode = LevelMode::City, .level = 6, .truck = 2});
  Frames(1);
  Level().SelectCargo(0);
  EXPECT_TRUE(ActiveSelf("/Level/Arrow"));
  auto* arrow = At("/Level/Arrow").GetComponent<ArrowFollow>();
  // The arrow is visible at once but gets its target later: at 1.4 s it has none, at 1.4 + 0.2 =
  // 1.6 s it has one.
  Seconds(1.4);
  EXPECT_FALSE(arrow->ArrowLookAtTarget);
  EXPECT_FALSE(arrow->ArrowTarget);
  Seconds(0.2);
  EXPECT_TRUE(arrow->ArrowLookAtTarget);
  EXPECT_EQ(arrow->ArrowTarget.Get(), &At("/Level/Levels/City/City06/ParkingZone/ParkingPoint"));
}

// ---- the body view --------------------------------------------------------------------------

TEST_F(EngineStartFlow, TheBodyViewSavesTheChaseValuesAndTheMainViewRestoresThem) {
  Open({.mode = LevelMode::Hill, .level = 1, .truck = 3, .trailer = 1});
  Frames(1);
  GamePlay& truck = *GamePlay::Instance();
  PlayUI& hud = Hud();
  // Starts from the top view, with flags set by hand to match, so that the body view has another
  // view to switch off.
  truck.TopCamera->SetActive(true);
  hud.IsMainCameraOn = false;
  hud.IsTopCameraOn = true;

  truck.SetBodyCamera();
  // The chase camera's 12 and 4 must be saved before the body view's 20 and 7 overwrite them;
  // saved afterwards, the main view would get 20 and 7 back.
  EXPECT_FLOAT_EQ(truck.CurrentTpsDistance, 12.0f);
  EXPECT_FLOAT_EQ(truck.CurrentTpsHeight, 4.0f);
  EXPECT_FLOAT_EQ(truck.DriveCamera->Distance(), 20.0f);
  EXPECT_FLOAT_EQ(truck.DriveCamera->Height(), 7.0f);
  // Exactly one view flag may be true. Comparing all four at once also catches an old flag left
  // on.
  const std::vector<bool> views = {hud.IsMainCameraOn, hud.IsTopCameraOn, hud.IsDriverCameraOn, hud.IsBodyCameraOn};
  EXPECT_EQ(views, (std::vector<bool>{false, false, false, true}));
  EXPECT_FALSE(truck.TopCamera->ActiveSelf());
  EXPECT_FALSE(truck.DriverCamera->ActiveSelf());
  EXPECT_TRUE(ActiveSelf("/Level/Cameras/DriveMainCamera"));

  truck.SetMainCamera();
  EXPECT_FLOAT_EQ(truck.DriveCamera->Distance(), 12.0f);
  EXPECT_FLOAT_EQ(truck.DriveCamera->Height(), 4.0f);
}

}  // namespace
}  // namespace level_test
