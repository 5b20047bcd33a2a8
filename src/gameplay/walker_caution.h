#pragma once
// WalkerCaution: on a walker of the city (with Patrol and a NavAgent). A walker who has a
// vehicle standing or coming across the way ahead waits at the kerb, or where it is, until the
// way is clear, instead of walking into the side of a truck that gave way to it.
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class NavAgent;
}

class WalkerCaution : public platform::Component {
 public:
  float lookAhead = 6.0f;  // m in front of the walker that it watches
  bool IsWaiting = false;

  void Update() override;

 private:
  platform::Ref<platform::NavAgent> agent_;
};
