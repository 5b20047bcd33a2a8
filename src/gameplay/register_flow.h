#pragma once
namespace platform {
class ComponentRegistry;
}

// Registers the coupling, the contact-rule components and the splash with their scene-file
// names and designer fields.
void RegisterFlowComponents(platform::ComponentRegistry& registry);
