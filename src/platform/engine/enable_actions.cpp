/*
 * Invokes a component's action list when it is enabled, and registers that type and its field by
 * name.
 */
#include "platform/engine/enable_actions.h"

#include "platform/engine/component_registry.h"

namespace platform {

void EnableActions::OnEnable() { onEnable.Invoke(GetEngine()); }

void RegisterEngineComponents(ComponentRegistry& registry) {
  registry.Register<EnableActions>("EnableActions").Field("onEnable", &EnableActions::onEnable);
}

}  // namespace platform
