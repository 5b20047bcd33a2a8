#pragma once
// SliderKeys: keys and gamepad buttons that step a UiSlider through set values, as a hand on
// the slider would (its value-changed actions run). Each press goes to the value after the one
// the slider shows in `values`, round to the first; from any other value it goes to the first.
// The gear lever uses it: R between reverse and drive.
#include <vector>

#include "platform/engine/component.h"
#include "platform/ui/key_shortcut.h"

namespace platform {

class SliderKeys : public Component {
 public:
  std::vector<Key> keys;
  std::vector<GamepadButton> padButtons;
  std::vector<float> values;

  void Update() override;
};

}  // namespace platform
