/*
 * Registers the highlight zone and its items by name, with the item's target scale as the one
 * field.
 */
#include "ads/register_ad_highlight.h"

#include "ads/game_ads.h"
#include "ads/game_ads_scaling.h"
#include "platform/engine/component_registry.h"

void RegisterAdHighlightComponents(platform::ComponentRegistry& registry) {
  registry.Register<GameAds>("GameAds");
  registry.Register<GameAdsScaling>("GameAdsScaling").Field("LerpValue", &GameAdsScaling::LerpValue);
}
