/*
 * Looks the target up once at start, then faces its current position on each update, so a moving
 * target is followed.
 */
#include "gameplay/look_at.h"

#include "gameplay/scene_lookup.h"
#include "platform/engine/engine.h"

namespace {

constexpr const char* kLevelEndTag = "LevelEnd";

}  // namespace

void LookAt::Start() { target = GetEngine().FindWithTag(kLevelEndTag); }

void LookAt::Update() {
  if (auto* goal = target.Get()) Face(Object(), goal->WorldPosition());
}
