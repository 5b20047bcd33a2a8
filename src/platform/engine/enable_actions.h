#pragma once
// EnableActions: runs its actions each time its object becomes active. A level layout uses it
// to hand its reward to the level controller when set-up shows it:
//
//   {"type": "EnableActions",
//    "onEnable": [{"target": "/LevelManager", "component": "LevelManager", "method": "SetRewardAmount", "arg": 500}]}
#include "platform/engine/actions.h"
#include "platform/engine/component.h"

namespace platform {

class ComponentRegistry;

class EnableActions final : public Component {
 public:
  ActionList onEnable;

  void OnEnable() override;
};

// Components of the engine core that scene files may name: EnableActions.
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace platform
