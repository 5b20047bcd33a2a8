/*
 * Runs small worlds frame by frame and checks when component hooks fire, when destruction and
 * scene loads take effect, and how objects are looked up, reparented and timed. The hook tests
 * share one pattern: a component writes to a journal, the test changes the world or runs frames,
 * and Take returns what was written since the last look. Creating, activating and enabling act at
 * once or wait for a frame depending on the hook, so where a Take stands between calls is part of
 * what is tested.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.h"

using namespace platform;
using testing_support::EngineHarness;

namespace {

// Records every hook it receives into a shared journal as "<name>.<hook>".
class Probe : public Component {
 public:
  // FixedUpdate and LateUpdate are not overridden here, so they do not appear in the expected
  // journals even though frames run.
  Probe(std::vector<std::string>* journal, std::string name, int order = 0)
      : journal_(journal), name_(std::move(name)), order_(order) {}
  int ExecutionOrder() const override { return order_; }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* hook) { journal_->push_back(name_ + "." + hook); }
  std::vector<std::string>* journal_;
  std::string name_;
  int order_;
};

// Emptying the journal on each look lets the next expectation list only new entries.
std::vector<std::string> Take(std::vector<std::string>& journal) { return std::exchange(journal, {}); }

}  // namespace

TEST(Lifecycle, HooksRunInOrderAcrossFrames) {
  std::vector<std::string> j;  // outlives the engine, which runs OnDestroy at its end
  EngineHarness h;
  auto& o = h.engine().CreateObject("A");
  o.AddComponent<Probe>(&j, "a");
  // On an active object these two run inside AddComponent, before any frame. Start waits for the
  // first frame.
  EXPECT_EQ(Take(j), (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  h.Frames(1);
  EXPECT_EQ(Take(j), (std::vector<std::string>{"a.Start", "a.Update"}));
  h.Frames(1);
  EXPECT_EQ(Take(j), (std::vector<std::string>{"a.Update"}));
  h.engine().Destroy(o);
  EXPECT_TRUE(j.empty()) << "destruction waits for the end of the frame";
  h.Frames(1);
  // No "a.Update" in this frame: an object marked for destruction gets no more updates while it
  // waits to be freed.
  EXPECT_EQ(Take(j), (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
}

TEST(Lifecycle, InactiveObjectRunsNoHooksUntilFirstActivated) {
  std::vector<std::string> j;  // outlives the engine, which runs OnDestroy at its end
  EngineHarness h;
  auto& parent = h.engine().CreateObject("Parent");
  // Switched off before the child is made, so the probe is never active at the moment it is added.
  parent.SetActive(false);
  auto& child = h.engine().CreateObject("Child", &parent);
  child.AddComponent<Probe>(&j, "c");
  h.Frames(2);
  EXPECT_TRUE(j.empty());
  // Nothing was called on the child itself; being inactive comes down from its parent.
  EXPECT_FALSE(child.ActiveInHierarchy());
  parent.SetActive(true);
  // Activation wakes the component within the call. Start still needs a frame.
  EXPECT_EQ(Take(j), (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  parent.SetActive(false);
  parent.SetActive(true);
  // Off and on again with no frame between gives both hooks, in order, and leaves the Start still
  // pending.
  EXPECT_EQ(Take(j), (std::vector<std::string>{"c.OnDisable", "c.OnEnable"})) << "Awake runs once";
  h.Frames(1);
  EXPECT_EQ(Take(j), (std::vector<std::string>{"c.Start", "c.Update"}));
}

TEST(Lifecycle, ExecutionOrderDecidesWhoRunsFirst) {
  std::vector<std::string> j;  // outlives the engine, which runs OnDestroy at its end
  EngineHarness h;
  auto& o = h.engine().CreateObject("O");
  // On an active object each AddComponent would wake its probe at once, in order of adding. Held
  // inactive, both wake together and the order numbers decide.
  o.SetActive(false);
  o.AddComponent<Probe>(&j, "late", 10);
  o.AddComponent<Probe>(&j, "early", -10);
  o.SetActive(true);
  // Awake and OnEnable run as a pair for one component before the next is touched.
  EXPECT_EQ(Take(j), (std::vector<std::string>{"early.Awake", "early.OnEnable", "late.Awake", "late.OnEnable"}));
  h.Frames(1);
  // Start is different: it runs for all components before the first Update.
  EXPECT_EQ(Take(j), (std::vector<std::string>{"early.Start", "late.Start", "early.Update", "late.Update"}));
}

TEST(Lifecycle, DisabledComponentAwakesButDoesNotStart) {
  std::vector<std::string> j;  // outlives the engine, which runs OnDestroy at its end
  EngineHarness h;
  auto& o = h.engine().CreateObject("O");
  o.SetActive(false);
  auto& p = o.AddComponent<Probe>(&j, "p");
  // Disabled before it ever wakes. Awake depends on the object being active only; OnEnable, Start
  // and Update also need the component enabled.
  p.SetEnabled(false);
  o.SetActive(true);
  h.Frames(1);
  EXPECT_EQ(Take(j), (std::vector<std::string>{"p.Awake"}));
  p.SetEnabled(true);
  h.Frames(1);
  // Start was postponed, not lost: it comes in the first frame after enabling.
  EXPECT_EQ(Take(j), (std::vector<std::string>{"p.OnEnable", "p.Start", "p.Update"}));
}

TEST(Lifecycle, RefsReadEmptyOnceTheTargetIsFreed) {
  std::vector<std::string> j;  // outlives the engine, which runs OnDestroy at its end
  EngineHarness h;
  auto& o = h.engine().CreateObject("O");
  Ref<SceneObject> object_ref = &o;
  Ref<Probe> component_ref = &o.AddComponent<Probe>(&j, "p");
  h.engine().Destroy(o);
  // Destroy only marks the object, so the ref holds until the frame ends.
  EXPECT_TRUE(object_ref);
  h.Frames(1);
  EXPECT_FALSE(object_ref);
  // The component was not destroyed by name; it is freed along with its object, and its ref
  // empties too.
  EXPECT_FALSE(component_ref);
  EXPECT_EQ(component_ref.Get(), nullptr);
}

TEST(Lifecycle, LookupByNameTagAndChild) {
  EngineHarness h;
  Engine& e = h.engine();
  auto& canvas = e.CreateObject("Canvas");
  auto& panel = e.CreateObject("Panel", &canvas);
  auto& button = e.CreateObject("Button", &panel);
  button.SetTag("Gate");
  auto& hidden = e.CreateObject("Hidden", &canvas);
  hidden.SetTag("Gate");
  hidden.SetActive(false);

  EXPECT_EQ(e.Find("Button"), &button);
  EXPECT_EQ(e.Find("Hidden"), nullptr) << "Find sees active objects only";
  EXPECT_EQ(e.FindByPath("/Canvas/Hidden"), &hidden) << "paths reach inactive objects";
  EXPECT_EQ(e.FindByPath("/Canvas/Panel/Button"), &button);
  // A path must name each level, and Button lies under Panel.
  EXPECT_EQ(e.FindByPath("/Canvas/Button"), nullptr);
  EXPECT_EQ(canvas.FindChild("Panel"), &panel);
  EXPECT_EQ(canvas.FindChild("Button"), nullptr) << "direct children only";
  EXPECT_EQ(canvas.FindChild("Panel/Button"), &button);
  EXPECT_EQ(e.FindWithTag("Gate"), &button);
  // Hidden carries the same tag but is inactive, so only Button counts.
  EXPECT_EQ(e.FindAllWithTag("Gate").size(), 1u);
  EXPECT_EQ(button.Path(), "/Canvas/Panel/Button");
}

TEST(Lifecycle, ReparentingKeepsTheWorldPose) {
  EngineHarness h;
  auto& a = h.engine().CreateObject("A");
  a.SetLocalPosition({10, 0, 0});
  a.SetLocalEulerAngles({0, 90, 0});
  auto& b = h.engine().CreateObject("B");
  b.SetLocalPosition({10, 0, 5});
  // SetParent rewrites the local position so that the world position stays. B lies (0, 0, 5) from
  // A in the world, which A's quarter turn about Y makes (-5, 0, 0) locally.
  b.SetParent(&a);
  const Vec3 world = b.WorldPosition();
  EXPECT_NEAR(world.x, 10, 1e-4);
  EXPECT_NEAR(world.z, 5, 1e-4);
  EXPECT_NEAR(b.LocalPosition().x, -5, 1e-4) << "+Z of the world is -X of a parent turned 90 degrees";
  b.SetParent(nullptr);
  // With no parent, local and world position are the same again.
  EXPECT_NEAR(b.LocalPosition().z, 5, 1e-4);
}

TEST(Lifecycle, TimeScaleZeroStopsFixedStepsButNotFrames) {
  EngineHarness h;
  struct Counter : Component {
    int updates = 0, steps = 0;
    void Update() override { ++updates; }
    void FixedUpdate() override { ++steps; }
  };
  auto& c = h.engine().CreateObject("C").AddComponent<Counter>();
  h.Seconds(1.0);
  EXPECT_EQ(c.updates, 60);
  // One second holds 60 frames but 50 fixed steps, so some frames run no step.
  EXPECT_EQ(c.steps, 50) << "50 Hz fixed step";
  h.engine().Time().SetTimeScale(0);
  h.Seconds(1.0);
  // Another 60 frames are counted while the steps stay at 50, since scaled time stands still.
  EXPECT_EQ(c.updates, 120);
  EXPECT_EQ(c.steps, 50);
}

TEST(Lifecycle, ObjectsKeptAcrossLoadsSurviveAndOthersGo) {
  testing_support::TempDir content;
  testing_support::WriteFile(content.Path() / "scenes/One.json",
                             R"({"objects": [{"name": "Keeper"}, {"name": "Local"}]})");
  testing_support::WriteFile(content.Path() / "scenes/Two.json", R"({"objects": [{"name": "Fresh"}]})");
  EngineHarness h(content.Path());
  h.engine().LoadSceneNow("One");
  // Marks Keeper only; Local comes from the same scene and is left to go with it.
  h.engine().KeepAcrossSceneLoads(*h.engine().Find("Keeper"));
  // Unlike LoadSceneNow, this only asks for the load, and the old scene stays until the frame has
  // run.
  h.engine().LoadScene("Two");
  EXPECT_NE(h.engine().Find("Local"), nullptr) << "the load waits for the end of the frame";
  h.Frames(1);
  EXPECT_EQ(h.engine().ActiveSceneName(), "Two");
  EXPECT_NE(h.engine().Find("Keeper"), nullptr);
  EXPECT_NE(h.engine().Find("Fresh"), nullptr);
  EXPECT_EQ(h.engine().Find("Local"), nullptr);
}
