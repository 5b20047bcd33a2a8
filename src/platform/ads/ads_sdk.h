#pragma once
// The ad SDK stand-in. It has the shape of a mobile ad SDK — initialise, banner views,
// interstitials, one shared rewarded-video object, requests with extras — and answers every
// load from a fill policy instead of a network. Every load is recorded so tests and scripts can
// read what the game asked for.
//
// Threading: the SDK is called on the engine's main thread (calls from elsewhere throw). Its
// answers and ad events go through a MainThreadQueue that the SDK's engine system drains at the
// start of every frame, so handlers always run on the main thread and never inside the call
// that caused them.
//
// On screen: banners are strips on a canvas drawn above the game; interstitials and rewarded
// videos are full-screen overlays on a canvas above that, with a close button the player
// clicks. All of it lives under the root object "AdSdk", which is kept across scene loads.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ad_event.h"
#include "platform/ads/ad_request.h"
#include "platform/ads/ad_types.h"
#include "platform/ads/fill_policy.h"
#include "platform/ads/main_thread_queue.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace platform {

class Engine;
class SceneObject;
class AdsSdk;
class BannerView;
class InterstitialAd;
class RewardedVideoAd;

struct AdsOptions {
  FillPolicy fill;
  Micros init_latency = 100000;  // from Initialize to its completion, real time
  double video_seconds = 5.0;    // length of a rewarded video, real time
  Reward reward{"coins", 1};     // what the network reports as earned; the game pays its own
  Vec2 reference_resolution{1920.0f, 1080.0f};
  // Reference-canvas pixels per dp: 3 makes a 1920x1080 canvas a 640x360 dp phone screen.
  float pixels_per_dp = 3.0f;
  int banner_sort_order = 1000;   // above every game canvas
  int overlay_sort_order = 1100;  // above the banners
};

namespace detail {
class AdScreens;
// An ad object whose loads the SDK answers.
class LoadableAd {
 public:
  virtual ~LoadableAd() = default;

 protected:
  friend class platform::AdsSdk;
  // Called on the main thread with the answer to the newest load.
  virtual void LoadAnswered(bool filled, const std::string& message) = 0;
  std::uint64_t load_generation_ = 0;
};
}  // namespace detail

class AdsSdk : public std::enable_shared_from_this<AdsSdk> {
 public:
  AdsSdk(Engine& engine, AdsOptions options);
  AdsSdk(const AdsSdk&) = delete;
  AdsSdk& operator=(const AdsSdk&) = delete;
  ~AdsSdk();

  // Completion is delivered on the main thread after init_latency. Loads requested before it
  // are answered once it has completed.
  void Initialize(std::function<void(const InitializationStatus&)> on_complete);
  bool Initialized() const { return initialized_; }

  // A banner view starts shown: it appears as soon as an ad has loaded, unless hidden.
  std::shared_ptr<BannerView> CreateBanner(std::string ad_unit_id, AdSize size, AdPosition position);
  std::shared_ptr<InterstitialAd> CreateInterstitial(std::string ad_unit_id);
  // The one rewarded-video object; every call returns the same.
  std::shared_ptr<RewardedVideoAd> RewardedVideo();

  // Inspection.
  const std::vector<RecordedRequest>& Requests() const { return requests_; }
  void ClearRequests() { requests_.clear(); }
  const AdsOptions& Options() const { return options_; }
  // Takes effect from the next load on; restarts the seeded draws.
  void SetFillPolicy(const FillPolicy& policy);
  // True while an interstitial or a rewarded video covers the screen.
  bool FullScreenAdShowing() const;
  // The strip of pixels a banner of this size takes, in reference-canvas pixels.
  Vec2 ResolveSizePixels(const AdSize& size) const;

  // The frame's work: answers due loads, runs the video clock, delivers queued events.
  void Step();

  // Used by the ad objects.
  Engine& GetEngine() const { return engine_; }
  MainThreadQueue& Events() { return events_; }
  void RequireMainThread(const char* operation) const;
  void RequestLoad(std::weak_ptr<detail::LoadableAd> target, detail::LoadableAd& ad, AdFormat format,
                   const std::string& ad_unit_id, const AdRequest& request);
  detail::AdScreens& Screens() { return *screens_; }
  // An interstitial keeps itself alive through this while it is on screen.
  void HoldWhileShowing(std::shared_ptr<InterstitialAd> ad);
  void ReleaseShown(const InterstitialAd* ad);

 private:
  struct PendingLoad {
    std::weak_ptr<detail::LoadableAd> target;
    std::uint64_t generation = 0;
    Micros due = 0;
    bool filled = false;
    std::string message;
  };

  void AnswerDueLoads(Micros now);

  Engine& engine_;
  AdsOptions options_;
  MainThreadQueue events_;
  FillDecider fill_;
  std::unique_ptr<detail::AdScreens> screens_;
  std::vector<RecordedRequest> requests_;
  std::vector<PendingLoad> pending_;
  std::vector<std::shared_ptr<InterstitialAd>> showing_;
  std::shared_ptr<RewardedVideoAd> rewarded_;
  std::vector<std::weak_ptr<BannerView>> banners_;

  bool initialize_called_ = false;
  bool initialized_ = false;
  Micros init_due_ = 0;
  std::function<void(const InitializationStatus&)> on_initialized_;
  bool warned_uninitialised_ = false;
};

// Adds the SDK to the engine as a system that runs it at the start of every frame. Throws
// std::logic_error when the engine has one already.
AdsSdk& InstallAds(Engine& engine, AdsOptions options = {});
// The engine's SDK, or nullptr.
AdsSdk* FindAds(const Engine& engine);
// The engine's SDK; throws std::logic_error naming InstallAds when there is none.
AdsSdk& Ads(const Engine& engine);

}  // namespace platform
