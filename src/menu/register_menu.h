#pragma once
namespace platform {
class ComponentRegistry;
}

// Registers MainMenu and the menu's small UI helpers with their scene-file names and fields.
void RegisterMenuComponents(platform::ComponentRegistry& registry);
