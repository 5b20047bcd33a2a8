#pragma once
// The level controller's flag that outlives its scene. The level's next-level button sets
// IsNextLevelButtonClick and loads "MainMenu"; the menu reads it at start-up and clears it at
// the end of its interstitial routine. It is kept per engine, so every run starts with it
// false and no test sees another's value. The level controller derives from this struct, so
// PlayUI::IsNextLevelButtonClick() names it.
struct PlayUIFlags {
  static bool IsNextLevelButtonClick();
  static void SetIsNextLevelButtonClick(bool value);
};
