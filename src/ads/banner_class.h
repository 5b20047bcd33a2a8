#pragma once
// BannerClass: one banner slot of the ads manager, a plain record kept in the scene. Its view
// is created hidden and loading, shown only on request, and replaced by a fresh hidden one
// when destroyed, so the slot is never left without a view once it has had one.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ads/ad_types.h"
#include "platform/engine/field_codec.h"

namespace platform {
class BannerView;
}

enum class BannerSamplePositions { TopCentre, TopRight, TopLeft, BottomCentre, BottomRight, BottomLeft, ScreenCentre };

enum class BannerSampleSizes {
  StandardBanner320x50_Phone_Tablets,
  LargeBanner320x100_Phone_Tablets,
  MediumRectangle300x250_Phone_Tablets,
  AdaptiveBannerFullWidth,
};

class BannerClass {
 public:
  std::string Name;  // for the designer only
  std::string Id;    // ad unit id
  BannerSamplePositions Banner_Sample_Position = BannerSamplePositions::TopCentre;
  bool UseBannerSampleSize = true;
  BannerSampleSizes Banner_Sample_Sizes = BannerSampleSizes::StandardBanner320x50_Phone_Tablets;
  int BannerWidth = 320;  // dp, used when UseBannerSampleSize is false
  int BannerHeight = 50;
  std::shared_ptr<platform::BannerView> AdBanner;

  void InitBanner();
  void ShowBanner();
  void HideBanner();
  void DestroyBanner();
  platform::AdSize BannerSize() const;
  platform::AdPosition BannerPosition() const;
  platform::AdRequest CreateBannerRequest() const;
};

template <>
struct platform::EnumNames<BannerSamplePositions> {
  static constexpr std::array<std::string_view, 7> names{"TopCentre",    "TopRight",    "TopLeft",     "BottomCentre",
                                                         "BottomRight", "BottomLeft", "ScreenCentre"};
};
template <>
struct platform::EnumNames<BannerSampleSizes> {
  static constexpr std::array<std::string_view, 4> names{
      "StandardBanner320x50_Phone_Tablets", "LargeBanner320x100_Phone_Tablets",
      "MediumRectangle300x250_Phone_Tablets", "AdaptiveBannerFullWidth"};
};

// A slot in a scene file: {"Name": "Top", "Id": "banner-top", "Banner_Sample_Position": "TopCentre",
// "UseBannerSampleSize": true, "Banner_Sample_Sizes": "AdaptiveBannerFullWidth",
// "BannerWidth": 320, "BannerHeight": 50}. Keys left out keep their defaults; the view is not stored.
template <>
struct platform::FieldCodec<BannerClass> {
  static void Read(JsonView j, const FieldContext& context, BannerClass& out);
  static Json Write(const BannerClass& v);
};
