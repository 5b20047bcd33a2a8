#include "game/register_game.h"

#include "core/register_core.h"
#include "platform/engine/component_registry.h"

void RegisterGameComponents(platform::ComponentRegistry& registry) {
  RegisterCoreComponents(registry);
}
