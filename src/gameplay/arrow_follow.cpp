#include "gameplay/arrow_follow.h"

#include "gameplay/game_play.h"
#include "gameplay/scene_lookup.h"
#include "platform/engine/scene_object.h"

void ArrowFollow::Start() {
  if (auto* truck = GamePlay::Instance()) PlayerTarget = &truck->Object();
}

void ArrowFollow::Update() {
  if (!ArrowLookAtTarget) return;
  // Turned from where it stood last frame, then moved over the truck.
  if (auto* target = ArrowTarget.Get()) Face(Object(), target->WorldPosition());
  if (auto* truck = PlayerTarget.Get())
    Object().SetWorldPosition(truck->WorldPosition() + platform::Vec3(0.0f, ArrowHeightFromPlayer, 0.0f));
}
