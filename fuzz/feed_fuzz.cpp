// The cross-promotion feed comes from a server: any bytes must parse or be refused, and any
// parsed document must yield an ad or a logged reason, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "crosspromo/ad_choice.h"
#include "platform/engine/log.h"
#include "platform/net/xml.h"
#include "platform/os/random_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::XmlDocument feed;
  if (!feed.Parse(std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
  platform::LogSink log;
  platform::RandomSource random(size);
  // Several picks on the same document, as the pop-up makes after each close.
  for (int i = 0; i < 3; ++i) ChooseAd(feed, "com.cargohaul.truckdriving", random, log, {"no ad", "none left"});
  return 0;
}
