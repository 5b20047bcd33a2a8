/*
 * Sends the agent to one point at a time: Start requests the first, and Update requests the next
 * once the agent is close.
 */
#include "gameplay/patrol.h"

#include "platform/engine/scene_object.h"
#include "platform/nav/nav_agent.h"

namespace {

constexpr float kArrivedWithin = 0.5f;  // metres

}  // namespace

void Patrol::Start() {
  agent = GetComponent<platform::NavAgent>();
  // Walks through each point instead of slowing to a stop at it.
  if (auto* walker = agent.Get()) walker->SetAutoBraking(false);
  GotoNextPoint();
}

void Patrol::GotoNextPoint() {
  if (points.empty()) return;
  const int count = static_cast<int>(points.size());
  // Wraps any starting index into range: with 4 points, -1 becomes 3 and 6 becomes 2.
  destPoint = ((destPoint % count) + count) % count;
  auto* walker = agent.Get();
  if (auto* point = points[static_cast<std::size_t>(destPoint)].Get(); point && walker)
    walker->SetDestination(point->WorldPosition());
  destPoint = (destPoint + 1) % count;
}

void Patrol::Update() {
  const auto* walker = agent.Get();
  // A pending path is excluded because its remaining distance may not yet describe the new
  // destination.
  if (walker && !walker->PathPending() && walker->RemainingDistance() < kArrivedWithin) GotoNextPoint();
}
