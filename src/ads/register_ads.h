/*
 * Declares the function that registers AdsManager with a component registry.
 */
#pragma once
namespace platform {
class ComponentRegistry;
}

void RegisterAdsComponents(platform::ComponentRegistry& registry);
