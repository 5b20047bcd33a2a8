#pragma once
// Where the outcome of a rewarded video goes. The menu controller and the level controller
// implement these next to their Component base; the ads manager looks for a live, enabled one
// among the loaded objects whenever a result arrives, so neither side holds the other.
class RewardedVideoMenuHook {
 public:
  virtual ~RewardedVideoMenuHook() = default;
  // The video paid (the ads manager has added the coins): show the coins-earned notice.
  virtual void ShowEarnedCoinsNotice() = 0;
  // No video could be shown: show the no-ad notice.
  virtual void ShowNoAdNotice() = 0;
};

class RewardedVideoLevelHook {
 public:
  virtual ~RewardedVideoLevelHook() = default;
  // The video paid in the level: pay the level's reward a second time.
  virtual void GiveDoubleReward() = 0;
};
