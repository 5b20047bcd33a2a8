#include "ui/ad_shake_scale.h"

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"

void AdShakeScale::OnEnable() {
  platform::ShakeSettings shake;
  shake.duration = 2.0;
  shake.strength = platform::Vec3(1.0f);
  shake.vibrato = 10.0f;
  shake.randomness = 45.0f;
  shake.fadeOut = true;
  rest_scale_ = Object().LocalScale();
  shake_ = platform::Tweens(GetEngine()).ShakeScale(Object(), shake).SetLoops(platform::kForever);
}

// A shake left running while hidden would pile up under the next one and leave the element at
// a random size; it ends here and the element gets its size back.
void AdShakeScale::OnDisable() {
  if (!shake_.IsActive()) return;
  shake_.Kill();
  Object().SetLocalScale(rest_scale_);
}
