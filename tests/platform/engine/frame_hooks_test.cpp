// The engine keeps per-hook lists of live components and remembers searches by type; these
// tests hold it to the order and answers of walking every component in every pass.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/test_support.h"

using namespace platform;
using testing_support::EngineHarness;

namespace {

using Journal = std::vector<std::string>;

// Journals the frame hooks it gets as "name.hook", so the order of calls can be compared as a
// list. The journal is borrowed, so it must outlive the frames that are run.
class Noting : public Component {
 public:
  Noting(Journal* journal, std::string name, int order) : journal_(journal), name_(std::move(name)), order_(order) {}
  int ExecutionOrder() const override { return order_; }
  void Start() override { Note("Start"); }
  void Update() override {
    Note("Update");
    // The callback is moved out before it is called, so it runs in one Update only and may set a
    // new on_update while running. An empty one is skipped, since calling an empty std::function
    // throws.
    if (on_update) std::exchange(on_update, nullptr)();
  }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void LateUpdate() override { Note("LateUpdate"); }
  std::function<void()> on_update;

 protected:
  void Note(const char* hook) { journal_->push_back(name_ + "." + hook); }

 private:
  Journal* journal_;
  std::string name_;
  int order_;
};

// Inherits its hooks from Noting and adds none: still called.
class Inheriting final : public Noting {
 public:
  using Noting::Noting;
};

// Overrides Update where the engine cannot see it: still called.
class Private final : public Component {
 public:
  explicit Private(int* count) : count_(count) {}

 private:
  void Update() override { ++*count_; }
  int* count_;
};

// Starts an object when it starts.
class Starter final : public Noting {
 public:
  Starter(Journal* journal, SceneObject* target) : Noting(journal, "starter", 0), target_(target) {}
  void Start() override {
    // Noted before the activation, so whatever waking the target may journal comes after this
    // entry.
    Note("Start");
    target_->SetActive(true);
  }

 private:
  SceneObject* target_;
};

// Hands over the entries and leaves the journal empty, so each expectation covers only what
// happened since the last Take.
Journal Take(Journal& journal) { return std::exchange(journal, {}); }

}  // namespace

TEST(FrameHooks, InheritedAndPrivateOverridesAreCalled) {
  Journal j;
  int private_updates = 0;
  EngineHarness h;
  h.engine().CreateObject("A").AddComponent<Inheriting>(&j, "a", 0);
  h.engine().CreateObject("B").AddComponent<Private>(&private_updates);
  h.Frames(1);
  // FixedUpdate is absent because the default step, 50 a second, is longer than one frame at 60 a
  // second: 20 ms against about 16.7 ms.
  EXPECT_EQ(Take(j), (Journal{"a.Start", "a.Update", "a.LateUpdate"}));
  h.Frames(2);
  EXPECT_EQ(private_updates, 3);
}

// A component woken by an earlier one's Update takes its turn this frame when it comes later in
// the order, and from the next frame when it comes earlier.
TEST(FrameHooks, WokenDuringUpdateRunsWhenItsTurnIsStillToCome) {
  struct Case {
    int order;
    Journal expected;
  };
  // The waker has order 0. At 5 the sleeper's turn is still ahead when it is woken, at -5 it has
  // already passed.
  for (const Case& c : {Case{5, {"waker.Update", "woken.Update"}}, Case{-5, {"waker.Update"}}}) {
    Journal j;
    EngineHarness h;
    SceneObject& sleeper = h.engine().CreateObject("Sleeper");
    sleeper.AddComponent<Noting>(&j, "woken", c.order);
    auto& waker = h.engine().CreateObject("Waker").AddComponent<Noting>(&j, "waker", 0);
    h.engine().Time().SetFixedStep(1000000);  // no fixed step in these frames
    // Lets both components start first, so that waking the sleeper later journals an Update and no
    // Start.
    h.Frames(1);
    sleeper.SetActive(false);
    Take(j);
    waker.on_update = [&] { sleeper.SetActive(true); };
    h.Frames(1);
    std::erase_if(j, [](const std::string& s) { return s.ends_with("LateUpdate"); });
    EXPECT_EQ(Take(j), c.expected) << "order " << c.order;
    h.Frames(1);
    std::erase_if(j, [](const std::string& s) { return s.ends_with("LateUpdate"); });
    // One frame later both run whichever case it is, sorted by order: -5 puts the woken one first,
    // 5 puts it last.
    EXPECT_EQ(Take(j), (c.order < 0 ? Journal{"woken.Update", "waker.Update"} : Journal{"waker.Update", "woken.Update"}));
  }
}

TEST(FrameHooks, ObjectActivatedByAStartStartsInTheSamePassWhenLater) {
  Journal j;
  EngineHarness h;
  h.engine().Time().SetFixedStep(1000000);
  SceneObject& both = h.engine().CreateObject("Both");
  // Switched off before the children exist, so neither can start until the Starter turns their
  // parent on.
  both.SetActive(false);
  h.engine().CreateObject("Later", &both).AddComponent<Noting>(&j, "later", 1);
  h.engine().CreateObject("Earlier", &both).AddComponent<Noting>(&j, "earlier", -1);
  h.engine().CreateObject("S").AddComponent<Starter>(&j, &both);
  h.Frames(1);
  // The Start pass is at order 0 when both children wake. "later" at 1 is still ahead and starts
  // at once; "earlier" at -1 has been passed, and without a Start it gets no Update or LateUpdate
  // in this frame either.
  EXPECT_EQ(Take(j), (Journal{"starter.Start", "later.Start", "starter.Update", "later.Update", "starter.LateUpdate",
                              "later.LateUpdate"}));
  h.Frames(1);
  // The delayed Start comes before every Update of the second frame, and from then on "earlier"
  // takes its place at the front.
  EXPECT_EQ(Take(j), (Journal{"earlier.Start", "earlier.Update", "starter.Update", "later.Update", "earlier.LateUpdate",
                              "starter.LateUpdate", "later.LateUpdate"}));
}

TEST(FrameHooks, DisabledOrDestroyedByAnEarlierHookIsSkippedAndFreed) {
  Journal j;
  EngineHarness h;
  auto& first = h.engine().CreateObject("First").AddComponent<Noting>(&j, "first", 0);
  auto& second = h.engine().CreateObject("Second").AddComponent<Noting>(&j, "second", 1);
  SceneObject& third = h.engine().CreateObject("Third");
  third.AddComponent<Noting>(&j, "third", 2);
  h.engine().Time().SetFixedStep(1000000);
  h.Frames(1);
  Take(j);
  // Both targets come after "first" in the order, so they change while their own Update is still
  // due. The callback runs once, so its reference to the third object is not used after that
  // object is freed.
  first.on_update = [&] {
    second.SetEnabled(false);
    h.engine().Destroy(third);
  };
  h.Frames(1);
  EXPECT_EQ(Take(j), (Journal{"first.Update", "first.LateUpdate"}));
  EXPECT_EQ(h.engine().Find("Third"), nullptr);
  second.SetEnabled(true);
  h.Frames(1);
  // "second" was only disabled, not destroyed: it comes back without another Start.
  EXPECT_EQ(Take(j), (Journal{"first.Update", "second.Update", "first.LateUpdate", "second.LateUpdate"}));
}

TEST(FrameHooks, FixedUpdateRunsOncePerStepInOrder) {
  Journal j;
  EngineHarness h;
  h.engine().CreateObject("B").AddComponent<Noting>(&j, "b", 1);
  h.engine().CreateObject("A").AddComponent<Noting>(&j, "a", 0);
  // Half a frame per step makes two steps fall in the one frame.
  h.engine().Time().SetFixedStep(EngineHarness::kFrame / 2);
  h.Frames(1);
  std::erase_if(j, [](const std::string& s) { return !s.ends_with("FixedUpdate"); });
  // Each step visits all components before the next step begins, hence a, b, a, b and not a, a, b,
  // b. "b" was created first, but order 1 puts it second.
  EXPECT_EQ(Take(j), (Journal{"a.FixedUpdate", "b.FixedUpdate", "a.FixedUpdate", "b.FixedUpdate"}));
}

// Searches by type answer as a walk of the world would, whatever changed since the last one.
TEST(FrameHooks, SearchesByTypeFollowTheWorld) {
  Journal j;
  EngineHarness h;
  Engine& e = h.engine();
  auto names = [&](bool include_inactive = false) {
    std::vector<std::string> out;
    for (Noting* n : e.FindObjectsOfType<Noting>(include_inactive)) out.push_back(n->Object().Name());
    return out;
  };
  // Asked before any component exists, so the additions below must replace an empty answer.
  EXPECT_EQ(e.FindObjectOfType<Noting>(), nullptr);
  SceneObject& a = e.CreateObject("A");
  SceneObject& b = e.CreateObject("B");
  EXPECT_TRUE(names().empty());
  b.AddComponent<Noting>(&j, "b", 0);
  a.AddComponent<Inheriting>(&j, "a", 0);
  // B got its component first, yet A is listed first: results follow the hierarchy, not the order
  // of adding. A also shows that a search for a base type finds derived ones.
  EXPECT_EQ(names(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(e.FindObjectOfType<Noting>()->Object().Name(), "A");
  // The other way round does not hold: B's plain Noting is no Inheriting.
  EXPECT_EQ(e.FindObjectsOfType<Inheriting>().size(), 1u);

  a.SetActive(false);
  EXPECT_EQ(names(), (std::vector<std::string>{"B"}));
  EXPECT_EQ(names(true), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(e.FindObjectOfType<Inheriting>(), nullptr);
  a.SetActive(true);
  // Moving an object adds and removes no component, but it changes the order a search must give.
  a.SetParent(&b);  // now after B in hierarchy order
  EXPECT_EQ(names(), (std::vector<std::string>{"B", "A"}));

  // A is a child of B by now, so both matches drop out at once, before the frame that frees them.
  e.Destroy(b);
  EXPECT_EQ(e.FindObjectOfType<Noting>(), nullptr) << "a root being destroyed is not found";
  h.Frames(1);
  EXPECT_TRUE(names(true).empty());

  SceneObject& c = e.CreateObject("C");
  auto& added = c.AddComponent<Noting>(&j, "c", 0);
  EXPECT_EQ(e.FindObjectOfType<Noting>(), &added);
  // Destroys the component alone, where the case above destroyed the object that held it.
  e.Destroy(added);
  h.Frames(1);
  EXPECT_EQ(e.FindObjectOfType<Noting>(), nullptr);
}
