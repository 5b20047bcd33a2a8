#pragma once
// Shakes an object sideways without end, from the moment it is created.
#include "platform/engine/component.h"

class ObjectShake : public platform::Component {
 public:
  void Awake() override;
};
