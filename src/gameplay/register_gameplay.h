#pragma once
namespace platform {
class ComponentRegistry;
}

// Registers the level scene's components with their scene-file names and designer fields.
void RegisterGameplayComponents(platform::ComponentRegistry& registry);
