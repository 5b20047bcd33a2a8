/*
 * Derives the badge's state from the button on each refresh and switches it only on a difference.
 */
#include "menu/locked_badge.h"

#include "platform/engine/scene_object.h"
#include "platform/ui/widgets.h"

void LockedBadge::Refresh() {
  auto* b = button.Get();
  auto* lock = badge.Get();
  if (!b || !lock) return;
  const bool locked = !b->interactable;
  if (lock->ActiveSelf() != locked) lock->SetActive(locked);
}
