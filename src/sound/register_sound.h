#pragma once
namespace platform {
class ComponentRegistry;
}

// Registers SoundManager and GearLever with their scene-file names and designer fields.
void RegisterSoundComponents(platform::ComponentRegistry& registry);
