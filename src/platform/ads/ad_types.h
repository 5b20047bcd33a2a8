#pragma once
// Small value types of the ad SDK stand-in: sizes, positions, formats, event data.
#include <string>

#include "platform/ads/ad_request.h"
#include "platform/engine/time.h"

namespace platform {

// A banner size in density-independent units (dp). The anchored adaptive size is as wide as
// the screen; its height follows the screen's current orientation (AdsSdk::ResolveSize).
struct AdSize {
  int width = 320;
  int height = 50;
  bool full_width_adaptive = false;

  static AdSize Custom(int width, int height) { return {width, height, false}; }
  static AdSize Banner() { return {320, 50, false}; }
  static AdSize LargeBanner() { return {320, 100, false}; }
  static AdSize MediumRectangle() { return {300, 250, false}; }
  static AdSize AnchoredAdaptiveFullWidth() { return {0, 0, true}; }
  bool operator==(const AdSize&) const = default;
};

enum class AdPosition { Top, TopLeft, TopRight, Bottom, BottomLeft, BottomRight, Center };

enum class AdFormat { Banner, Interstitial, RewardedVideo };
const char* AdFormatName(AdFormat format);

// One load as the network saw it.
struct RecordedRequest {
  AdFormat format = AdFormat::Banner;
  std::string ad_unit_id;
  AdRequest request;
  Micros real_time = 0;  // engine real time of the load call
  bool filled = false;   // the answer the network will give
};

struct InitializationStatus {
  bool ready = true;
};

// Event data.
struct AdEventArgs {};
struct AdFailedToLoadEventArgs {
  std::string message;
};
struct Reward {
  std::string type;
  double amount = 0;
};

}  // namespace platform
