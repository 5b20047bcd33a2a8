/*
 * Starts an endlessly repeated 1.5 s shake with strength 20 on x and none on y or z, keeping no
 * handle to stop it by.
 */
#include "ui/object_shake.h"

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/tween/tween_system.h"

void ObjectShake::Awake() {
  platform::ShakeSettings shake;
  shake.duration = 1.5;
  shake.strength = platform::Vec3(20.0f, 0.0f, 0.0f);
  shake.vibrato = 10.0f;
  shake.randomness = 0.0f;
  shake.snapping = false;
  shake.fadeOut = true;
  platform::Tweens(GetEngine())
      .ShakePosition(Object(), shake)
      .SetEase(platform::Ease::InCubic)
      .SetLoops(platform::kForever);
}
