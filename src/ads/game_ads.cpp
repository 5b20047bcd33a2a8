#include "ads/game_ads.h"

#include "ads/game_ads_scaling.h"
#include "platform/engine/scene_object.h"

namespace {

constexpr float kHighlighted = 1.1f;
constexpr float kNormal = 1.0f;

}  // namespace

void GameAds::OnTriggerEnter2D(const platform::ContactEvent& contact) {
  platform::SceneObject* other = contact.other.Get();
  if (!other) return;
  Log(other->Name());
  if (auto* item = other->GetComponent<GameAdsScaling>()) item->LerpValue = kHighlighted;
}

void GameAds::OnTriggerExit2D(const platform::ContactEvent& contact) {
  // An item destroyed inside the zone leaves without a name; there is nothing to shrink.
  platform::SceneObject* other = contact.other.Get();
  if (!other) return;
  Log(other->Name());
  if (auto* item = other->GetComponent<GameAdsScaling>()) item->LerpValue = kNormal;
}
