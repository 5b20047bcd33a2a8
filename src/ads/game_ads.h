#pragma once
// The ad highlight zone: a flat trigger area that makes ad items grow while they pass through
// it. It only sets each item's target; the item eases toward it (GameAdsScaling).
#include "platform/engine/component.h"

class GameAds : public platform::Component {
 public:
  void OnTriggerEnter2D(const platform::ContactEvent& contact) override;
  void OnTriggerExit2D(const platform::ContactEvent& contact) override;
};
