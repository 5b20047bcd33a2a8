#pragma once
// LevelFail: on what a dropped load can land on. The first piece of cargo (tagged "Cargo")
// that hits it hides the driving HUD, stops the timer and, 3 s of scaled time later, fails the
// level; later pieces change nothing. Each component fails the level at most once.
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

namespace platform {
class SceneObject;
}  // namespace platform

class LevelFail : public platform::Component {
 public:
  static constexpr double kWaitSeconds = 3.0;

  platform::Ref<platform::SceneObject> PlayPanel;  // the driving HUD
  bool IsAdShow = false;  // a failure has been started here

  void OnCollisionEnter(const platform::ContactEvent& contact) override;
  platform::Routine Wait();
};
