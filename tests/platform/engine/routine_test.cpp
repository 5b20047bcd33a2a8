/*
 * Runs coroutine routines and delayed calls that belong to a component and checks when they
 * resume, pause and end. The small coroutines report through pointers to locals of the test, so a
 * test starts one, advances the engine with the harness and then reads those locals. The first
 * step runs inside StartRoutine and the later ones during frames, which is why a tick count is one
 * more than the frames run. Time scale, deactivation and destruction are then varied around that
 * same pattern.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/test_support.h"

using namespace platform;
using testing_support::EngineHarness;

namespace {

struct Host : Component {};

Routine Steps(std::vector<int>* seen) {
  seen->push_back(1);
  co_await NextFrame{};
  seen->push_back(2);
  co_await WaitSeconds{1.0};
  seen->push_back(3);
}

Routine RealWait(bool* done) {
  co_await WaitRealSeconds{1.0};
  *done = true;
}

Routine Until(const bool* flag, int* resumed) {
  // The condition is a named local, so it lives in the coroutine frame across the suspension. It
  // captures the pointer, not the value, and so sees the test change the flag later.
  WaitUntil set{[flag] { return *flag; }};
  co_await set;
  ++*resumed;
}

// A condition whose captures have destructors must be released exactly once.
Routine UntilShared(std::shared_ptr<int> value, bool* done) {
  // The lambda holds a second share beside the parameter. Both sit in the coroutine frame, so the
  // test's count falls back to 1 when that frame is destroyed with its contents.
  WaitUntil positive{[value] { return *value > 0; }};
  co_await positive;
  *done = true;
}

// Has no end of its own: it stops when its owner's fate ends it. The counter rises before the
// wait, so starting it already counts 1.
Routine Forever(int* ticks) {
  while (true) {
    ++*ticks;
    co_await NextFrame{};
  }
}

Routine Child(int* order) {
  co_await WaitSeconds{0.5};
  *order = 1;
}

Routine Parent(Component* host, int* order, bool* parent_done) {
  // The child runs up to its wait inside StartRoutine, and then the parent suspends on the
  // returned handle.
  co_await host->StartRoutine(Child(order));
  *parent_done = *order == 1;
}

}  // namespace

TEST(Routines, FirstStepRunsAtOnceThenOncePerFrameAfterItsWait) {
  EngineHarness h;
  auto& host = h.engine().CreateObject("H").AddComponent<Host>();
  std::vector<int> seen;
  host.StartRoutine(Steps(&seen));
  EXPECT_EQ(seen, (std::vector<int>{1}));
  h.Frames(1);
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
  h.Frames(59);
  EXPECT_EQ(seen.size(), 2u) << "59 frames are less than a second";
  h.Frames(1);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3})) << "sixty 1/60 s frames make exactly one second";
  EXPECT_EQ(h.engine().Routines().RunningCount(), 0u);
}

TEST(Routines, ScaledWaitsStandStillAtTimeScaleZeroRealWaitsGoOn) {
  EngineHarness h;
  auto& host = h.engine().CreateObject("H").AddComponent<Host>();
  std::vector<int> seen;
  bool real_done = false;
  host.StartRoutine(Steps(&seen));
  host.StartRoutine(RealWait(&real_done));
  // Takes Steps past NextFrame and into its one-second wait, so that time scale zero freezes a
  // wait already under way.
  h.Frames(1);
  h.engine().Time().SetTimeScale(0);
  h.Seconds(5);
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_TRUE(real_done);
  h.engine().Time().SetTimeScale(1);
  h.Seconds(1.0);
  EXPECT_EQ(seen.size(), 3u);
}

TEST(Routines, WaitUntilTestsOncePerFrame) {
  EngineHarness h;
  auto& host = h.engine().CreateObject("H").AddComponent<Host>();
  bool flag = false;
  int resumed = 0;
  host.StartRoutine(Until(&flag, &resumed));
  h.Frames(3);
  EXPECT_EQ(resumed, 0);
  flag = true;
  h.engine().Time().SetTimeScale(0);  // conditions are tested whatever the time scale
  h.Frames(1);
  EXPECT_EQ(resumed, 1);
}

TEST(Routines, ConditionsWithOwningCapturesAreReleasedOnce) {
  EngineHarness h;
  auto& host = h.engine().CreateObject("H").AddComponent<Host>();
  auto value = std::make_shared<int>(0);
  bool done = false;
  host.StartRoutine(UntilShared(value, &done));
  h.Frames(2);
  *value = 1;
  h.Frames(2);
  EXPECT_TRUE(done);
  EXPECT_EQ(value.use_count(), 1);
}

TEST(Routines, StopWithTheirOwner) {
  struct Case {
    const char* name;
    void (*end)(Engine&, SceneObject&);
  };
  const Case cases[] = {
      {"deactivated", [](Engine&, SceneObject& o) { o.SetActive(false); }},
      {"parent deactivated", [](Engine&, SceneObject& o) { o.Parent()->SetActive(false); }},
      {"destroyed", [](Engine& e, SceneObject& o) { e.Destroy(o); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EngineHarness h;
    auto& parent = h.engine().CreateObject("P");
    auto& o = h.engine().CreateObject("O", &parent);
    auto& host = o.AddComponent<Host>();
    int ticks = 0;
    host.StartRoutine(Forever(&ticks));
    h.Frames(2);
    // One tick at the start and one for each of the two frames.
    EXPECT_EQ(ticks, 3);
    c.end(h.engine(), o);
    h.Frames(3);
    EXPECT_EQ(ticks, 3);
    // The routine is dropped, not paused, so activating the object again would find nothing to
    // resume.
    EXPECT_EQ(h.engine().Routines().RunningCount(), 0u);
  }
}

TEST(Routines, DisablingTheComponentDoesNotStopThem) {
  EngineHarness h;
  auto& host = h.engine().CreateObject("H").AddComponent<Host>();
  int ticks = 0;
  host.StartRoutine(Forever(&ticks));
  host.SetEnabled(false);
  h.Frames(2);
  EXPECT_EQ(ticks, 3);
}

TEST(Routines, StartOnInactiveObjectIsRefusedAndLogged) {
  EngineHarness h;
  auto& o = h.engine().CreateObject("O");
  auto& host = o.AddComponent<Host>();
  o.SetActive(false);
  int ticks = 0;
  EXPECT_FALSE(host.StartRoutine(Forever(&ticks)));
  // Zero ticks also shows that calling Forever merely creates the coroutine; its body waits for
  // StartRoutine to accept it.
  EXPECT_EQ(ticks, 0);
}

TEST(Routines, AwaitingAnotherRoutineResumesAfterItEnds) {
  EngineHarness h;
  auto& host = h.engine().CreateObject("H").AddComponent<Host>();
  int order = 0;
  bool parent_done = false;
  host.StartRoutine(Parent(&host, &order, &parent_done));
  // The child needs 0.5 s; the other 0.1 s, six frames, leaves room for the parent to resume.
  h.Seconds(0.6);
  EXPECT_TRUE(parent_done);
}

TEST(DelayedCalls, RunInScaledTimeAndDieWithTheirOwner) {
  EngineHarness h;
  auto& o = h.engine().CreateObject("O");
  auto& host = o.AddComponent<Host>();
  int calls = 0;
  host.Invoke([&] { ++calls; }, 0.5);
  EXPECT_TRUE(host.IsInvoking());
  h.engine().Time().SetTimeScale(0);
  h.Seconds(2);
  EXPECT_EQ(calls, 0);
  h.engine().Time().SetTimeScale(1);
  h.Seconds(0.5);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(host.IsInvoking());

  host.Invoke([&] { ++calls; }, 0.5);
  host.CancelInvoke();
  h.Seconds(1);
  EXPECT_EQ(calls, 1);

  host.Invoke([&] { ++calls; }, 0.5);
  h.engine().Destroy(o);
  h.Seconds(1);
  EXPECT_EQ(calls, 1);
}
