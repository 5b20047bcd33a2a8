#pragma once
// GameFail: on the parts of a rig that the player truck's own rules do not hear (a coupled
// trailer, say): a collision with an obstacle (tagged "Hurdle") fails the level.
#include "platform/engine/component.h"

class GameFail : public platform::Component {
 public:
  void OnCollisionEnter(const platform::ContactEvent& contact) override;
};
