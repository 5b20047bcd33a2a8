#pragma once
// Makes an element, typically an ad button, pulse with an endless shake of its scale while it
// is active.
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/tween/tween_system.h"

class AdShakeScale : public platform::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

 private:
  platform::TweenHandle shake_;
  platform::Vec3 rest_scale_{1.0f};
};
