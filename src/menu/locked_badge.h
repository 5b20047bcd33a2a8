#pragma once
// LockedBadge: shows a padlock over a button for as long as the button is not interactable.
// The menu unlocks level buttons by making them interactable; the padlock follows by itself.
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class SceneObject;
class UiButton;
}  // namespace platform

class LockedBadge : public platform::Component {
 public:
  platform::Ref<platform::UiButton> button;
  platform::Ref<platform::SceneObject> badge;

  void Start() override { Refresh(); }
  void LateUpdate() override { Refresh(); }

 private:
  void Refresh();
};
