#pragma once
namespace platform {
class ComponentRegistry;
}

// GameAds (the zone) and GameAdsScaling (an item) with their designer fields.
void RegisterAdHighlightComponents(platform::ComponentRegistry& registry);
