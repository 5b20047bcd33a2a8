#pragma once
namespace platform {
class ComponentRegistry;
}

// Registers the walk mode's components (FirstPerson, WalkJoystick) with their scene-file names.
void RegisterWalkModeComponents(platform::ComponentRegistry& registry);
