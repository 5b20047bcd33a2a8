/*
 * Declares the one function that registers the loading components.
 */
#pragma once
namespace platform {
class ComponentRegistry;
}

void RegisterLoadingComponents(platform::ComponentRegistry& registry);
