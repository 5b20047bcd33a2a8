#pragma once
// Horn: on the horn button. It sounds the audio source on its own object for exactly as long
// as the button is held (a finger or the horn key), and stops when the HUD hides the button.
#include "platform/engine/component.h"

class Horn : public platform::Component {
 public:
  void OnPointerDown(const platform::PointerEvent& event) override;
  void OnPointerUp(const platform::PointerEvent& event) override;
  void OnDisable() override;

 private:
  void Sound(bool on);
};
