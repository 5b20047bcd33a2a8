#pragma once
namespace platform {
class ComponentRegistry;
}

// Registers every game component type with its scene-file name and designer fields.
void RegisterGameComponents(platform::ComponentRegistry& registry);
