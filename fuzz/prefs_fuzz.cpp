// The preference file lives on the player's disk and may be damaged: any bytes must give a
// store or a reason to keep the file aside, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/preference_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::LogSink log;
  platform::PreferenceStore store({}, log);
  if (!store.LoadText(std::string(reinterpret_cast<const char*>(data), size))) store.Serialize();
  return 0;
}
