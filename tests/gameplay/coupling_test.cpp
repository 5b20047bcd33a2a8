// Coupling: the detector's ray every physics step, only the fitting point, the order of the
// coupling and the seat 1.5 s of scaled time later, the logs, the sound, the camera and the
// cargo panel, the trailer's nav obstacle in City mode only.
#include <gtest/gtest.h>

#include <optional>

#include "flow_fixture.h"
#include "gameplay/scene_lookup.h"
#include "gameplay/trailer.h"
#include "gameplay/trailer_attach.h"
#include "gameplay/trailer_attach_point.h"
#include "platform/nav/nav_obstacle.h"
#include "platform/physics/configurable_joint.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/chase_camera.h"
#include "platform/vehicle/vehicle_trailer.h"

namespace flow_test {
namespace {

// Runs just before the detector in every physics step and writes down what its ray would see.
class RayProbe : public platform::Component {
 public:
  struct Step {
    std::uint64_t step;
    std::optional<float> distance;  // to a collider tagged "Trailer", within a metre
    bool attached_before;
  };
  std::vector<Step> steps;
  const TrailerAttach* detector = nullptr;

  int ExecutionOrder() const override { return -1000; }
  void FixedUpdate() override {
    auto* physics = GetEngine().GetSystem<platform::PhysicsWorld>();
    platform::RaycastQuery query;
    query.ignore = Object().GetComponentInParent<platform::RigidBody>();
    auto hit = physics->Raycast(Object().WorldPosition(), -Object().Forward(), 1.0f, query);
    std::optional<float> distance;
    if (hit && hit->object && hit->object->CompareTag("Trailer")) distance = hit->distance;
    steps.push_back({physics->StepCount(), distance, detector->IsAttached});
  }
};

class Couplings : public FlowLevel {
 protected:
  // Stands the trailer so that its point for the truck is gap m behind the truck's coupling.
  void StandTrailer(int truck, int trailer, float gap) {
    const Vec3 coupling = Coupling(truck).WorldPosition();
    const Vec3 point = Point(trailer, truck).WorldPosition();
    // The point's box: its near face is half its depth in front of its centre.
    const float half_depth = 0.1f;
    SceneObject& t = Trailer(trailer);
    t.SetWorldPosition(t.WorldPosition() + Vec3(0.0f, 0.0f, (coupling.z - gap - half_depth) - point.z));
  }
  using SceneObject = platform::SceneObject;

  platform::ConfigurableJoint& Joint(int trailer) { return *Trailer(trailer).GetComponent<platform::ConfigurableJoint>(); }
  std::size_t Logged(const std::string& line) { return engine().Log().Count(line); }
  bool AnyCargoPanel() {
    return Level().CargoSelectionPanel1->ActiveSelf() || Level().CargoSelectionPanel2->ActiveSelf() ||
           Level().CargoSelectionPanel3->ActiveSelf();
  }
  // Opens the level with the trailer standing gap m behind the truck's coupling, still.
  void OpenStanding(const Selection& s, float gap) {
    Open(s);
    StandTrailer(s.truck, s.trailer, gap);
    Frames(1);
  }
};

TEST_F(Couplings, TheRigCouplesInTheStepItsCouplingComesWithinReachThenSeatsAfterOneAndAHalfSeconds) {
  Open({LevelMode::Hill, 1, 4, 2});
  Frames(2);
  EXPECT_TRUE(Point(2, 4).ActiveInHierarchy());
  EXPECT_FALSE(Point(2, 3).ActiveSelf());
  EXPECT_FALSE(Point(2, 5).ActiveSelf());
  EXPECT_FALSE(Trailer(2).FindChild("Wheels")->ActiveSelf()) << "frozen and on its legs until coupled";
  EXPECT_EQ(Trailer(2).GetComponent<platform::RigidBody>()->Constraints(), platform::BodyConstraints::All());

  Player().StartEngine();
  EXPECT_TRUE(Hud().AttachTruckPanel->ActiveSelf()) << "the coupling instruction";
  EXPECT_FALSE(AnyCargoPanel()) << "no cargo choice before coupling";

  auto& probe = Coupling(4).AddComponent<RayProbe>();
  probe.detector = &Detector(4);
  ASSERT_TRUE(BackOntoTrailer(4, 2));

  // The first step whose ray reached the point within RayCastDistance is the step that coupled.
  std::size_t first = probe.steps.size();
  for (std::size_t i = 0; i < probe.steps.size(); ++i)
    if (probe.steps[i].distance && *probe.steps[i].distance <= Detector(4).RayCastDistance) {
      first = i;
      break;
    }
  ASSERT_LT(first, probe.steps.size()) << "the probe saw the point come within reach";
  EXPECT_FALSE(probe.steps[first].attached_before);
  EXPECT_EQ(probe.steps.size(), first + 1) << "the detector hid itself, and its probe with it, in that step";
  ASSERT_GE(first, 1u);
  EXPECT_TRUE(probe.steps[first - 1].distance) << "it was closing in";

  // At once: the log lines in order, the sound, the joint, the trailer free on its wheels.
  EXPECT_EQ(Logged("TrailerIn"), 1u);
  EXPECT_EQ(Logged("Trailer"), 1u);
  const auto& lines = engine().Log().Lines();
  const auto in = std::find(lines.begin(), lines.end(), "TrailerIn");
  EXPECT_EQ(std::find(in, lines.end(), "Trailer") - in, 1) << "\"Trailer\" right after \"TrailerIn\"";
  EXPECT_EQ(PlayingEffects(), 1) << "the coupling sound, once";
  EXPECT_TRUE(Player().IsTrailerAttached);
  EXPECT_TRUE(Detector(4).IsAttached);
  EXPECT_FALSE(Coupling(4).ActiveSelf()) << "the detector is hidden";
  EXPECT_EQ(Joint(2).ConnectedBody(), Truck(4).GetComponent<platform::RigidBody>());
  EXPECT_TRUE(Joint(2).AutoConfigureConnectedAnchor());
  EXPECT_EQ(Trailer(2).GetComponent<platform::RigidBody>()->Constraints(), platform::BodyConstraints::None());
  EXPECT_TRUE(Trailer(2).FindChild("Wheels")->ActiveSelf());
  EXPECT_TRUE(Trailer(2).GetComponent<platform::VehicleTrailer>()->Enabled());
  EXPECT_EQ(Trailer(2).Parent(), &Truck(4));
  EXPECT_FALSE(Trailer(2).FindChild("PickPoint")->ActiveSelf());
  EXPECT_TRUE(Point(2, 4).ActiveSelf()) << "the point stays until the seat";

  // Settling: nothing more until 1.5 s of scaled time have passed.
  const double coupled_at = engine().Time().Time();
  while (engine().Time().Time() < coupled_at + 1.4) Frames(1);
  EXPECT_FALSE(Level().CargoSelectionPanel2->ActiveSelf());
  EXPECT_TRUE(Joint(2).AutoConfigureConnectedAnchor());
  while (engine().Time().Time() < coupled_at + 1.55) Frames(1);
  EXPECT_FALSE(Joint(2).AutoConfigureConnectedAnchor());
  EXPECT_EQ(Joint(2).ConnectedAnchor(), AnchorFor("Truck4"));
  EXPECT_TRUE(Level().CargoSelectionPanel2->ActiveSelf()) << "trailer 2's cargo choice";
  EXPECT_FALSE(Level().CargoSelectionPanel1->ActiveSelf());
  EXPECT_FALSE(Point(2, 4).ActiveSelf());
  // The body view, with the rig's values kept for the main view.
  EXPECT_TRUE(Hud().IsBodyCameraOn);
  EXPECT_FLOAT_EQ(Chase().Distance(), kBodyDistance);
  EXPECT_FLOAT_EQ(Chase().Height(), kBodyHeight);
  EXPECT_FLOAT_EQ(Player().CurrentTpsDistance, kTpsDistance);
  EXPECT_FLOAT_EQ(Player().CurrentTpsHeight, kTpsHeight);
  Seconds(3.0);
  EXPECT_LT(Joint(2).AnchorSeparation(), 0.05f) << "pulled onto the truck's anchor";
  Player().SetMainCamera();
  EXPECT_FLOAT_EQ(Chase().Distance(), kTpsDistance);
  EXPECT_FLOAT_EQ(Chase().Height(), kTpsHeight);
  EXPECT_EQ(Logged("Trailer"), 1u);
  EXPECT_FALSE(Point(2, 3).ActiveSelf());
  EXPECT_FALSE(Point(2, 5).ActiveSelf());
}

struct Rig {
  int truck, trailer;
};

void PrintTo(const Rig& rig, std::ostream* os) { *os << "Truck" << rig.truck << " + Trailer" << rig.trailer; }

class EveryRig : public Couplings, public ::testing::WithParamInterface<Rig> {};

TEST_P(EveryRig, OnlyThePointThatFitsTheChosenTruckIsShownAndCouples) {
  const Rig rig = GetParam();
  Open({LevelMode::Offroad, 1, rig.truck, rig.trailer});
  Frames(2);
  for (int t = 1; t <= 3; ++t) EXPECT_EQ(Trailer(t).ActiveSelf(), t == rig.trailer);
  for (int k = 3; k <= 5; ++k) EXPECT_EQ(Point(rig.trailer, k).ActiveSelf(), k == rig.truck);
  Player().StartEngine();
  ASSERT_TRUE(BackOntoTrailer(rig.truck, rig.trailer));
  Seconds(3.0);
  for (int k = 3; k <= 5; ++k) EXPECT_FALSE(Point(rig.trailer, k).ActiveSelf());
  EXPECT_EQ(Joint(rig.trailer).ConnectedAnchor(), AnchorFor("Truck" + std::to_string(rig.truck)));
  EXPECT_LT(Joint(rig.trailer).AnchorSeparation(), 0.05f);
  // Each trailer opens its own cargo choice.
  const platform::Ref<platform::SceneObject>* panels[] = {&Level().CargoSelectionPanel1, &Level().CargoSelectionPanel2,
                                                           &Level().CargoSelectionPanel3};
  for (int p = 0; p < 3; ++p) EXPECT_EQ((*panels[p])->ActiveSelf(), p == rig.trailer - 1);
}

INSTANTIATE_TEST_SUITE_P(Rigs, EveryRig, ::testing::Values(Rig{3, 1}, Rig{4, 3}, Rig{5, 2}),
                         [](const auto& info) {
                           return "Truck" + std::to_string(info.param.truck) + "Trailer" +
                                  std::to_string(info.param.trailer);
                         });

// What the detector's ray meets, standing still: a table of gaps and points.
struct Reach {
  const char* name;
  float gap;           // m from the coupling back to the point's face
  const char* tag;     // the point's tag
  bool with_point;     // the point carries its TrailerAttachPoint
  bool couples;
  std::size_t trailer_in;  // "TrailerIn" lines in ten steps
};

void PrintTo(const Reach& reach, std::ostream* os) { *os << reach.name; }

class RayReach : public Couplings, public ::testing::WithParamInterface<Reach> {};

TEST_P(RayReach, CouplesOnlyAPointTaggedTrailerWithinItsLength) {
  const Reach c = GetParam();
  OpenStanding({LevelMode::Hill, 1, 3, 1}, 1.0f);
  Point(1, 3).SetTag(c.tag);
  if (!c.with_point) engine().Destroy(PointOf(1, 3));
  Frames(1);
  StandTrailer(3, 1, c.gap);
  Steps(10);
  EXPECT_EQ(Player().IsTrailerAttached, c.couples);
  EXPECT_EQ(Detector(3).IsAttached, c.couples);
  EXPECT_EQ(Coupling(3).ActiveSelf(), !c.couples);
  EXPECT_EQ(Logged("TrailerIn"), c.trailer_in);
  EXPECT_EQ(Logged("Trailer"), c.couples ? 1u : 0u);
  EXPECT_EQ(Logged(Point(1, 3).Path() + " is tagged Trailer but has no TrailerAttachPoint"),
            c.with_point ? 0u : 1u)
      << "said once, not every step";
}

INSTANTIATE_TEST_SUITE_P(Cases, RayReach,
                         ::testing::Values(Reach{"WithinReach", 0.05f, "Trailer", true, true, 1},
                                           Reach{"JustOutOfReach", 0.15f, "Trailer", true, false, 0},
                                           Reach{"NotTaggedTrailer", 0.05f, "Untagged", true, false, 0},
                                           Reach{"NoAttachPoint", 0.05f, "Trailer", false, false, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Couplings, ASecondContactAfterCouplingDoesNothing) {
  OpenStanding({LevelMode::Hill, 1, 3, 2}, 0.05f);
  Steps(2);
  ASSERT_TRUE(Player().IsTrailerAttached);
  // Shown again by hand, the detector meets the point again: it notes it, and that is all.
  Coupling(3).SetActive(true);
  Steps(3);
  EXPECT_EQ(Logged("TrailerIn"), 4u);
  EXPECT_EQ(Logged("Trailer"), 1u);
  EXPECT_EQ(PlayingEffects(), 1) << "one coupling sound";
  Seconds(2.0);
  EXPECT_TRUE(Level().CargoSelectionPanel2->ActiveSelf());
  Level().CargoSelectionPanel2->SetActive(false);
  Seconds(2.0);
  EXPECT_FALSE(Level().CargoSelectionPanel2->ActiveSelf()) << "one seat, one cargo choice";
}

TEST_F(Couplings, APauseWhileSettlingDelaysTheSeatByItsLength) {
  OpenStanding({LevelMode::Hill, 1, 5, 3}, 0.05f);
  Steps(2);
  ASSERT_TRUE(Player().IsTrailerAttached);
  const double real_start = engine().Time().RealTime();
  Seconds(1.0);
  engine().Time().SetTimeScale(0.0f);
  Seconds(2.0);
  EXPECT_FALSE(Level().CargoSelectionPanel3->ActiveSelf());
  engine().Time().SetTimeScale(1.0f);
  while (!Level().CargoSelectionPanel3->ActiveSelf() && engine().Time().RealTime() < real_start + 10.0) Frames(1);
  EXPECT_NEAR(engine().Time().RealTime() - real_start, 3.5, 0.05);
}

std::string ModeName(LevelMode mode) {
  constexpr const char* kNames[] = {"None", "Offroad", "Hill", "City", "Parking"};
  return kNames[static_cast<int>(mode)];
}

class EveryMode : public Couplings, public ::testing::WithParamInterface<LevelMode> {};

TEST_P(EveryMode, TheTrailersNavObstacleStandsOnlyInCityMode) {
  Open({GetParam(), 1, 4, 1});
  Frames(1);
  EXPECT_EQ(Trailer(1).GetComponent<platform::NavObstacle>()->Enabled(), GetParam() == LevelMode::City);
}

INSTANTIATE_TEST_SUITE_P(Modes, EveryMode,
                         ::testing::Values(LevelMode::Hill, LevelMode::Offroad, LevelMode::City, LevelMode::Parking),
                         [](const auto& info) { return ModeName(info.param); });

TEST_F(Couplings, TrucksOneAndTwoHaveNoTrailerToCouple) {
  for (int truck : {1, 2}) {
    SCOPED_TRACE(truck);
    Open({LevelMode::Hill, 1, truck, 2});
    Frames(2);
    for (int t = 1; t <= 3; ++t) EXPECT_FALSE(Trailer(t).ActiveSelf());
    EXPECT_EQ(Level().SelectedTrailer, LevelManager::kNoTrailer);
    EXPECT_EQ(Truck(truck).FindChild("Coupling"), nullptr);
  }
}

}  // namespace
}  // namespace flow_test
