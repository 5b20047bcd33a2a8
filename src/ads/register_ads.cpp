/*
 * Registers AdsManager by name, with the banner slots, ad ids and panel as fields and the ad calls
 * as methods.
 */
#include "ads/register_ads.h"

#include "ads/ads_manager.h"
#include "platform/engine/component_registry.h"

void RegisterAdsComponents(platform::ComponentRegistry& registry) {
  // Runtime state such as Interstitial, rewardBasedVideo and IsMoveOn is not registered, since the
  // manager fills it in itself. The BannerHandler entries have their own JSON form in
  // FieldCodec<BannerClass>.
  registry.Register<AdsManager>("AdsManager")
      .Field("BannerHandler", &AdsManager::BannerHandler)
      .Field("InterstitialAdId", &AdsManager::InterstitialAdId)
      .Field("RewardedVideoId", &AdsManager::RewardedVideoId)
      .Field("AdMayAppearPanel", &AdsManager::AdMayAppearPanel)
      .Method("ShowBanner", &AdsManager::ShowBanner)
      .Method("HideBanner", &AdsManager::HideBanner)
      .Method("DestroyBanner", &AdsManager::DestroyBanner)
      .Method("ShowSingleBanner", &AdsManager::ShowSingleBanner)
      .Method("HideSingleBanner", &AdsManager::HideSingleBanner)
      .Method("DestroyAllBanners", &AdsManager::DestroyAllBanners)
      .Method("ShowInterstitial", &AdsManager::ShowInterstitial)
      .Method("AfterAd", &AdsManager::AfterAd)
      .Method("InitInterstitial", &AdsManager::InitInterstitial)
      .Method("ShowRewardedVideoAd", &AdsManager::ShowRewardedVideoAd)
      .Method("RequestRewardBasedVideo", &AdsManager::RequestRewardBasedVideo);
}
