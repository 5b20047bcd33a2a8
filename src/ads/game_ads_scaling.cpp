/*
 * Closes 5% of the gap to LerpValue each frame.
 */
#include "ads/game_ads_scaling.h"

#include "platform/engine/scene_object.h"

namespace {

constexpr float kShareOfRemainingPerFrame = 0.05f;

}  // namespace

void GameAdsScaling::Update() {
  platform::Vec3 scale = Object().LocalScale();
  // From 1.0 toward 1.1, the first frame gives 1.005 and the second 1.00975.
  scale.x += (LerpValue - scale.x) * kShareOfRemainingPerFrame;
  scale.y += (LerpValue - scale.y) * kShareOfRemainingPerFrame;
  scale.z = 0.0f;  // flat
  Object().SetLocalScale(scale);
}
