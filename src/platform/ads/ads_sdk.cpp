/*
 * Runs the simulated ad network on the engine's frame clock. A load is decided and recorded when
 * it is requested, waits in a pending list until its latency has passed and initialisation is
 * complete, and is then posted to the event queue. Step drives all of this once a frame and ends
 * by delivering the queue, which is where the ad objects hear their answers. Ad objects hold the
 * SDK weakly, and pending loads hold the ads weakly, so neither keeps the other alive.
 */
#include "platform/ads/ads_sdk.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/ads/ad_screens.h"
#include "platform/ads/banner_view.h"
#include "platform/ads/interstitial_ad.h"
#include "platform/ads/rewarded_video_ad.h"
#include "platform/engine/engine.h"

namespace platform {
namespace {

// Runs the SDK at the start of every frame, before the game's Update, so that answers and
// events of this frame are seen by this frame's game code.
class AdsSystem final : public EngineSystem {
 public:
  explicit AdsSystem(std::shared_ptr<AdsSdk> sdk) : sdk_(std::move(sdk)) {}
  void Input(Engine&) override { sdk_->Step(); }
  AdsSdk& Sdk() const { return *sdk_; }

 private:
  // Shared ownership is required: the SDK hands out weak_from_this(), which would be empty for an
  // object no shared_ptr owns.
  std::shared_ptr<AdsSdk> sdk_;
};

}  // namespace

const char* AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return "banner";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::RewardedVideo: return "rewarded video";
  }
  return "?";
}

// The initialisers read options_, not options, which has been moved from by then. That relies on
// options_ being declared before fill_ and screens_. AdScreens keeps a reference to options_, so
// it must stay a member that outlives the screens.
AdsSdk::AdsSdk(Engine& engine, AdsOptions options)
    : engine_(engine),
      options_(std::move(options)),
      fill_(options_.fill),
      screens_(std::make_unique<detail::AdScreens>(engine_, options_)) {
  if (options_.pixels_per_dp <= 0.0f) throw std::invalid_argument("ads: pixels_per_dp must be above 0");
  if (options_.video_seconds < 0.0) throw std::invalid_argument("ads: video_seconds must not be negative");
}

// Defined here because the header only forward-declares AdScreens, and unique_ptr needs the
// complete type to delete it.
AdsSdk::~AdsSdk() = default;

void AdsSdk::RequireMainThread(const char* operation) const {
  if (!events_.OnOwnerThread())
    throw std::logic_error(std::string("ads: ") + operation + " called off the main thread");
}

// The first call only starts the clock; Step completes it. With a latency of 100000, a call at
// real time 2000000 completes in the first Step at or after 2100000. on_complete may be empty.
void AdsSdk::Initialize(std::function<void(const InitializationStatus&)> on_complete) {
  RequireMainThread("Initialize");
  if (initialize_called_) {
    // Like the real thing: a second call only adds a listener for the same completion.
    if (initialized_) {
      // Posted even though the result is known, so the listener runs from the queue and not inside
      // this call.
      events_.Post([cb = std::move(on_complete)] {
        if (cb) cb(InitializationStatus{});
      });
    } else {
      // The earlier listener is moved into a wrapper that calls it first and the new one second,
      // so further calls before completion build a chain in call order.
      auto first = std::move(on_initialized_);
      on_initialized_ = [first = std::move(first), cb = std::move(on_complete)](const InitializationStatus& s) {
        if (first) first(s);
        if (cb) cb(s);
      };
    }
    return;
  }
  initialize_called_ = true;
  init_due_ = engine_.Time().RealNow() + options_.init_latency;
  on_initialized_ = std::move(on_complete);
}

std::shared_ptr<BannerView> AdsSdk::CreateBanner(std::string ad_unit_id, AdSize size, AdPosition position) {
  RequireMainThread("CreateBanner");
  if (!size.full_width_adaptive && (size.width <= 0 || size.height <= 0))
    throw std::invalid_argument("ads: banner size " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                                " for ad unit \"" + ad_unit_id + "\": width and height must be above 0");
  auto banner = std::make_shared<BannerView>(weak_from_this(), std::move(ad_unit_id), size, position);
  // The list holds weak pointers, so dropped banners leave dead entries; clearing them here keeps
  // it from growing with each banner created.
  std::erase_if(banners_, [](const std::weak_ptr<BannerView>& b) { return b.expired(); });
  banners_.push_back(banner);
  return banner;
}

std::shared_ptr<InterstitialAd> AdsSdk::CreateInterstitial(std::string ad_unit_id) {
  RequireMainThread("CreateInterstitial");
  return std::make_shared<InterstitialAd>(weak_from_this(), std::move(ad_unit_id));
}

std::shared_ptr<RewardedVideoAd> AdsSdk::RewardedVideo() {
  RequireMainThread("RewardedVideo");
  if (!rewarded_) rewarded_ = std::make_shared<RewardedVideoAd>(weak_from_this());
  return rewarded_;
}

// The policy lives in two places: RequestLoad reads the latency from options_, while fill_ makes
// the decisions. Both must change together. Loads already pending keep the answer and due time
// they were given.
void AdsSdk::SetFillPolicy(const FillPolicy& policy) {
  options_.fill = policy;
  fill_.Reset(policy);
}

bool AdsSdk::FullScreenAdShowing() const { return !showing_.empty() || (rewarded_ && rewarded_->IsShowing()); }

// A fixed size is just scaled: 320x50 dp at 3 pixels per dp is 960x150.
Vec2 AdsSdk::ResolveSizePixels(const AdSize& size) const {
  const float ppd = options_.pixels_per_dp;
  if (!size.full_width_adaptive) return Vec2(static_cast<float>(size.width), static_cast<float>(size.height)) * ppd;
  // Anchored adaptive: the screen's width; about 15 % of the screen's height in the current
  // orientation, from 50 to 90 dp.
  const float height_dp = std::clamp(std::round(options_.reference_resolution.y / ppd * 0.15f), 50.0f, 90.0f);
  return Vec2(options_.reference_resolution.x, height_dp * ppd);
}

// target and ad are the same object: the weak pointer is kept until the answer, and the reference
// is used here to count the load.
void AdsSdk::RequestLoad(std::weak_ptr<detail::LoadableAd> target, detail::LoadableAd& ad, AdFormat format,
                         const std::string& ad_unit_id, const AdRequest& request) {
  const Micros now = engine_.Time().RealNow();
  PendingLoad load;
  load.target = std::move(target);
  // Each load gets a new number. If load 2 is requested before load 1 is delivered, the ad's
  // counter is at 2 and the answer numbered 1 no longer matches.
  load.generation = ++ad.load_generation_;
  load.due = now + options_.fill.latency;
  // An empty id fails without calling NextFill, so it does not use up a draw and shift the seeded
  // sequence for later loads.
  if (ad_unit_id.empty()) {
    load.message = "Invalid ad unit id: empty";
  } else {
    load.filled = fill_.NextFill();
    if (!load.filled) load.message = "No fill";
  }
  requests_.push_back(RecordedRequest{format, ad_unit_id, request, now, load.filled});
  if (!initialize_called_ && !warned_uninitialised_) {
    warned_uninitialised_ = true;
    engine_.Log().Write("ads: load requested before Initialize; it is answered once the SDK is initialised");
  }
  pending_.push_back(std::move(load));
}

void AdsSdk::HoldWhileShowing(std::shared_ptr<InterstitialAd> ad) { showing_.push_back(std::move(ad)); }

// This may drop the last handle to the ad and destroy it, so a caller that still needs the ad
// afterwards must hold its own.
void AdsSdk::ReleaseShown(const InterstitialAd* ad) {
  std::erase_if(showing_, [ad](const std::shared_ptr<InterstitialAd>& s) { return s.get() == ad; });
}

void AdsSdk::AnswerDueLoads(Micros now) {
  if (!initialized_) return;
  for (auto& load : pending_) {
    if (load.due > now) continue;
    events_.Post([target = load.target, generation = load.generation, filled = load.filled,
                  message = std::move(load.message)] {
      auto ad = target.lock();
      // A newer load of the same object answers for it; this one is dropped.
      if (ad && ad->load_generation_ == generation) ad->LoadAnswered(filled, message);
    });
    // An empty target marks the load as handled, so the erase below removes it together with loads
    // whose ad no longer exists. The lambda has taken its own copy by now.
    load.target.reset();
  }
  std::erase_if(pending_, [](const PendingLoad& l) { return l.target.expired(); });
}

// The order matters. Completing initialisation first lets waiting loads be answered in the same
// Step, with the completion posted ahead of them. Delivery comes last so that what the earlier
// steps posted goes out this frame.
void AdsSdk::Step() {
  const Micros now = engine_.Time().RealNow();
  if (initialize_called_ && !initialized_ && now >= init_due_) {
    initialized_ = true;
    events_.Post([cb = std::move(on_initialized_)] {
      if (cb) cb(InitializationStatus{});
    });
    // A moved-from std::function is in an unspecified state, so it is cleared explicitly.
    on_initialized_ = nullptr;
  }
  AnswerDueLoads(now);
  if (rewarded_) rewarded_->Advance(now);
  events_.DeliverAll();
}

AdsSdk& InstallAds(Engine& engine, AdsOptions options) {
  if (engine.GetSystem<AdsSystem>()) throw std::logic_error("ads: the ad SDK is installed in this engine already");
  auto sdk = std::make_shared<AdsSdk>(engine, std::move(options));
  return engine.AddSystem(std::make_unique<AdsSystem>(std::move(sdk))).Sdk();
}

AdsSdk* FindAds(const Engine& engine) {
  auto* system = engine.GetSystem<AdsSystem>();
  return system ? &system->Sdk() : nullptr;
}

AdsSdk& Ads(const Engine& engine) {
  if (auto* sdk = FindAds(engine)) return *sdk;
  throw std::logic_error("ads: no ad SDK in this engine; call platform::InstallAds(engine, options) at start-up");
}

}  // namespace platform
