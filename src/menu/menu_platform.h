#pragma once
// What the menu asks of the platform beyond the engine core: the process-wide driving control
// mode, the quality level, web links and the build's store addresses.
#include <string>
#include <string_view>

namespace platform {
class Engine;
}

namespace menu_platform {

// 0 touch buttons, 1 steering wheel, 2 tilt; false (nothing changed) for any other code.
bool ApplyControlMode(platform::Engine& engine, int code);
// 0 low, 1 medium, 2 high; false (nothing changed) for any other level.
bool ApplyQualityLevel(platform::Engine& engine, int level);
// Hands an http or https address to the desktop; anything else is logged and refused.
bool OpenWebAddress(platform::Engine& engine, std::string_view url);
// A build setting ("storeDetailsUrl", "developerPageUrl"); empty when absent.
std::string BuildSetting(platform::Engine& engine, std::string_view key);

}  // namespace menu_platform
