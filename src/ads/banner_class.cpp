/*
 * Runs one banner slot and converts it to and from scene JSON. InitBanner builds the view from the
 * slot's size, position and a consent-aware request, and the show and destroy calls fall back on
 * it whenever a new view is needed. The codec in the second half reads a slot key by key, naming
 * the key in its errors, and writes the same seven keys back.
 */
#include "ads/banner_class.h"

#include "ads/ad_consent.h"
#include "platform/ads/ads_sdk.h"
#include "platform/ads/banner_view.h"
#include "platform/engine/engine.h"

// Needs a current engine, which is dereferenced directly. Any view already held is replaced.
void BannerClass::InitBanner() {
  platform::Engine& engine = *platform::Engine::Current();
  AdBanner = platform::Ads(engine).CreateBanner(Id, BannerSize(), BannerPosition());
  AdBanner->LoadAd(CreateBannerRequest());
  // Hidden as soon as the load has been started, so the banner stays off screen until ShowBanner.
  AdBanner->Hide();
}

void BannerClass::ShowBanner() {
  // Covers a slot that never went through AdsManager::Awake: its view is created on first show.
  if (!AdBanner) InitBanner();
  AdBanner->Show();
}

void BannerClass::HideBanner() {
  if (AdBanner) AdBanner->Hide();
}

// Does nothing for a slot without a view; otherwise a new hidden view starts loading, ready for
// the next ShowBanner.
void BannerClass::DestroyBanner() {
  if (!AdBanner) return;
  AdBanner->Destroy();
  InitBanner();
}

platform::AdSize BannerClass::BannerSize() const {
  // The custom width and height count only here; with the flag set they are ignored, whatever
  // their values.
  if (!UseBannerSampleSize) return platform::AdSize::Custom(BannerWidth, BannerHeight);
  switch (Banner_Sample_Sizes) {
    case BannerSampleSizes::StandardBanner320x50_Phone_Tablets: return platform::AdSize::Banner();
    case BannerSampleSizes::LargeBanner320x100_Phone_Tablets: return platform::AdSize::LargeBanner();
    case BannerSampleSizes::MediumRectangle300x250_Phone_Tablets: return platform::AdSize::MediumRectangle();
    case BannerSampleSizes::AdaptiveBannerFullWidth: return platform::AdSize::AnchoredAdaptiveFullWidth();
  }
  // Reached only by a value outside the enumerators, which gets the standard banner size.
  return platform::AdSize::Banner();
}

platform::AdPosition BannerClass::BannerPosition() const {
  switch (Banner_Sample_Position) {
    case BannerSamplePositions::TopCentre: return platform::AdPosition::Top;
    case BannerSamplePositions::TopRight: return platform::AdPosition::TopRight;
    case BannerSamplePositions::TopLeft: return platform::AdPosition::TopLeft;
    case BannerSamplePositions::BottomCentre: return platform::AdPosition::Bottom;
    case BannerSamplePositions::BottomRight: return platform::AdPosition::BottomRight;
    case BannerSamplePositions::BottomLeft: return platform::AdPosition::BottomLeft;
    case BannerSamplePositions::ScreenCentre: return platform::AdPosition::Center;
  }
  return platform::AdPosition::Center;
}

platform::AdRequest BannerClass::CreateBannerRequest() const {
  return BuildConsentAwareRequest(platform::Engine::Current()->Prefs());
}

namespace platform {
namespace {

// Puts the key in front of the codec's message, so an error in a slot names the setting it came
// from.
template <class T>
void ReadKey(JsonView j, const FieldContext& context, std::string_view key, T& out) {
  try {
    FieldCodec<T>::Read(j, context, out);
  } catch (const FieldError& e) {
    throw FieldError(std::string(key) + ": " + e.what());
  }
}

// Zero and negative sizes are refused even when UseBannerSampleSize leaves them unused: a
// BannerWidth of 0 gives "BannerWidth: expected a whole number above 0, got 0".
void ReadSize(JsonView j, const FieldContext& context, std::string_view key, int& out) {
  ReadKey(j, context, key, out);
  if (out <= 0) throw FieldError(std::string(key) + ": expected a whole number above 0, got " + j.dump());
}

}  // namespace

void FieldCodec<BannerClass>::Read(JsonView j, const FieldContext& context, BannerClass& out) {
  if (!j.is_object()) ThrowExpected("a banner slot object", j);
  // Filled apart from out, so a throw halfway leaves out unchanged. Since it starts from the
  // defaults, a successful read also resets the keys that are left out and clears the view.
  BannerClass slot;
  for (const auto& [key, value] : j.items()) {
    if (key == "Name") ReadKey(value, context, key, slot.Name);
    else if (key == "Id") ReadKey(value, context, key, slot.Id);
    else if (key == "Banner_Sample_Position") ReadKey(value, context, key, slot.Banner_Sample_Position);
    else if (key == "UseBannerSampleSize") ReadKey(value, context, key, slot.UseBannerSampleSize);
    else if (key == "Banner_Sample_Sizes") ReadKey(value, context, key, slot.Banner_Sample_Sizes);
    else if (key == "BannerWidth") ReadSize(value, context, key, slot.BannerWidth);
    else if (key == "BannerHeight") ReadSize(value, context, key, slot.BannerHeight);
    else
      throw FieldError("unknown banner slot key \"" + std::string(key) +
                       "\" (expected Name, Id, Banner_Sample_Position, UseBannerSampleSize, Banner_Sample_Sizes, "
                       "BannerWidth, BannerHeight)");
  }
  out = std::move(slot);
}

// The keys must match those Read accepts, because Read throws on an unknown one. AdBanner is
// runtime state and is left out.
Json FieldCodec<BannerClass>::Write(const BannerClass& v) {
  return Json{{"Name", v.Name},
              {"Id", v.Id},
              {"Banner_Sample_Position", FieldCodec<BannerSamplePositions>::Write(v.Banner_Sample_Position)},
              {"UseBannerSampleSize", v.UseBannerSampleSize},
              {"Banner_Sample_Sizes", FieldCodec<BannerSampleSizes>::Write(v.Banner_Sample_Sizes)},
              {"BannerWidth", v.BannerWidth},
              {"BannerHeight", v.BannerHeight}};
}

}  // namespace platform
