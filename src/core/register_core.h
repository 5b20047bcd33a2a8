/*
 * Declares core component registration; the registry is only forward-declared here.
 */
#pragma once
namespace platform {
class ComponentRegistry;
}

void RegisterCoreComponents(platform::ComponentRegistry& registry);
