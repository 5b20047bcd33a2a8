/*
 * Enters GameManager in the component registry under its own name.
 */
#include "core/register_core.h"

#include "core/game_manager.h"
#include "platform/engine/component_registry.h"

void RegisterCoreComponents(platform::ComponentRegistry& registry) { registry.Register<GameManager>("GameManager"); }
