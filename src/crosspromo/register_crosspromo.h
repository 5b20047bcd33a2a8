#pragma once
namespace platform {
class ComponentRegistry;
}

// Registers CPManager, CPIconAd and CPPopUpAd with their scene-file names and designer fields.
void RegisterCrossPromoComponents(platform::ComponentRegistry& registry);
