// controls.json lives on the player's disk beside the saved game and may be damaged or edited
// by hand: any bytes give bindings or a reason, never a crash, and what is read writes back
// the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/ui/action_map.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::ActionMap map;
  if (map.FromJson(std::string(reinterpret_cast<const char*>(data), size))) return 0;
  platform::ActionMap again;
  if (again.FromJson(map.ToJson()) || again.ToJson() != map.ToJson()) std::abort();
  return 0;
}
