#pragma once
namespace platform {
class ComponentRegistry;
}

// AdShakeScale, ObjectShake, ActionManager and UI_SlideIn with their designer fields.
void RegisterUiMotionComponents(platform::ComponentRegistry& registry);
