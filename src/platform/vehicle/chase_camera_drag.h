#pragma once
// ChaseCameraDrag: the free part of the driving screen. A finger dragged across it swings the
// chase camera round the truck; let go, the camera eases back behind it. Put it on a UI object
// with a UiImage that takes pointer input (it may be clear) under the controls, so presses on
// buttons never reach it. Units: radians per canvas unit.
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {

class ChaseCamera;

class ChaseCameraDrag final : public Component {
 public:
  Ref<ChaseCamera> camera;
  float radiansPerUnit = 0.004f;  // a drag over half the 1920 reference width turns about 220°

  bool Held() const { return held_; }

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void Update() override;
  void OnDisable() override;

 private:
  void LetGo();

  bool held_ = false;
  int pointer_ = 0;
  float last_x_ = 0.0f;  // canvas units
};

}  // namespace platform
