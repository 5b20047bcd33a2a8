#pragma once
// A flat ad item that eases its scale toward a target every frame; the highlight zone sets the
// target. The step is a share of the remaining difference per frame, so it follows the frame
// rate, and it never stops.
#include "platform/engine/component.h"

class GameAdsScaling : public platform::Component {
 public:
  float LerpValue = 1.0f;  // target scale on x and y

  void Update() override;
};
