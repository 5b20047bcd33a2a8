#include "ui/action_manager.h"

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/os/os_services.h"
#include "platform/tween/tween_system.h"

using platform::Ease;
using platform::kForever;
using platform::LoopType;
using platform::SceneObject;
using platform::TweenSystem;
using platform::Vec3;

namespace {

// Shows a hidden object (x scale exactly 0) or hides a shown one; true when now shown.
bool ToggleShown(SceneObject& object) {
  const bool show = object.LocalScale().x == 0.0f;
  object.SetLocalScale(show ? Vec3(1.0f) : Vec3(0.0f));
  return show;
}

// A blink cycle: hold the scale for a while (a tween toward its own value, so pausing and
// stopping the object's tweens hold and end the cycle too), toggle, and go again.
// The tween ends with its object, so the object is there whenever the callback runs.
void HoldThenToggle(TweenSystem& tweens, SceneObject& object, bool eye, double seconds) {
  tweens.ScaleTo(object, object.LocalScale(), seconds).OnComplete([&tweens, &object, eye] {
    const bool shown = ToggleShown(object);
    // An eye stays open for a blink and shut for 2 or 3 s; a plain blink is even.
    const double next = !eye    ? 0.2
                        : shown ? 0.1
                                : static_cast<double>(platform::OsServices::Of(object.GetEngine()).Random().Range(2, 4));
    HoldThenToggle(tweens, object, eye, next);
  });
}

}  // namespace

void ActionManager::Start() {
  TweenSystem& tweens = platform::Tweens(GetEngine());
  SceneObject& self = Object();
  switch (actionType) {
    case MotionActionType::SCALE:
      tweens.ScaleTo(self, Vec3(1.1f, 1.1f, 0.0f), 0.5).SetEase(Ease::InBounce).SetLoops(kForever, LoopType::PingPong);
      break;
    case MotionActionType::ROTATE:
      tweens.RotateBy(self, Vec3(0.0f, 0.0f, -90.0f), 0.6)
          .SetEase(Ease::InOutQuad)
          .SetLoops(kForever, LoopType::PingPong);
      break;
    case MotionActionType::BLINKEYE: HoldThenToggle(tweens, self, true, 0.1); break;
    case MotionActionType::ROTATE3602D:
      tweens.RotateBy(self, Vec3(0.0f, 0.0f, 360.0f), 1.0).SetLoops(kForever, LoopType::Restart);
      break;
    case MotionActionType::ROTATE360:
      tweens.RotateBy(self, Vec3(0.0f, 360.0f, 0.0f), 15.0).SetLoops(kForever, LoopType::Restart);
      break;
    case MotionActionType::ROTATE360FLIPY: tweens.RotateBy(self, Vec3(0.0f, -360.0f, 0.0f), 0.8); break;
    case MotionActionType::SHAKE: {
      platform::ShakeSettings shake;
      shake.duration = 1.0;
      shake.strength = Vec3(2.0f);
      tweens.ShakePosition(self, shake).SetEase(Ease::InCubic).SetLoops(kForever, LoopType::PingPong);
      break;
    }
    case MotionActionType::PUNCH: {
      platform::PunchSettings punch;
      punch.duration = 0.8;
      punch.punch = Vec3(20.0f, 0.0f, 0.0f);
      tweens.PunchPosition(self, punch).SetEase(Ease::InOutQuad).SetLoops(kForever, LoopType::PingPong);
      break;
    }
    case MotionActionType::BLINK: HoldThenToggle(tweens, self, false, 0.2); break;
  }
}

void ActionManager::PauseAllInScene(SceneObject& gameObject) { platform::Tweens(GetEngine()).PauseAll(gameObject); }
void ActionManager::ResumeAllInScene(SceneObject& gameObject) { platform::Tweens(GetEngine()).ResumeAll(gameObject); }
void ActionManager::StopAllInScene(SceneObject& gameObject) { platform::Tweens(GetEngine()).KillAll(gameObject); }
