/*
 * Turns the menu's plain number codes into platform settings, and passes link and build-setting
 * requests on to the operating system services of the engine it is given.
 */
#include "menu/menu_platform.h"

#include "platform/engine/engine.h"
#include "platform/os/os_services.h"
#include "platform/vehicle/vehicle_system.h"

namespace menu_platform {

bool ApplyControlMode(platform::Engine& engine, int code) {
  platform::ControlMode mode;
  switch (code) {
    case 0: mode = platform::ControlMode::TouchButtons; break;
    case 1: mode = platform::ControlMode::SteeringWheel; break;
    case 2: mode = platform::ControlMode::Tilt; break;
    // Leaves before the vehicle system is touched, so an unknown code keeps the current mode and
    // the caller can skip storing it.
    default: return false;
  }
  platform::InstallVehicles(engine).SetMode(mode);
  return true;
}

bool ApplyQualityLevel(platform::Engine& engine, int level) {
  if (level < 0 || level > 2) return false;
  engine.Screen().quality_level = level;
  return true;
}

bool OpenWebAddress(platform::Engine& engine, std::string_view url) {
  return platform::OsServices::Of(engine).OpenUrl(url);
}

std::string BuildSetting(platform::Engine& engine, std::string_view key) {
  return platform::OsServices::Of(engine).Settings().Get(key);
}

}  // namespace menu_platform
