/*
 * Hides the hint on each touch-down, then lets two early returns decide whether the skip button
 * appears.
 */
#include "gameplay/walk_joystick.h"

#include "core/preference_keys.h"
#include "gameplay/scene_lookup.h"

void WalkJoystick::OnTouchDown() {
  SetShown(MoveText, false);
  if (IsSkipPanelShown) return;
  if (pref_keys::Read(Prefs(), pref_keys::kDontAsk) != 0) return;
  IsSkipPanelShown = true;
  SetShown(FpSkipButton, true);
}
