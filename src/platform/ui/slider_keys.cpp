/*
 * Finds the slider's current value in a list on a key or button press and sets the entry after it.
 */
#include "platform/ui/slider_keys.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/scene_object.h"
#include "platform/ui/input_system.h"
#include "platform/ui/widgets.h"

namespace platform {

void SliderKeys::Update() {
  auto* slider = GetComponent<UiSlider>();
  if (!slider || !slider->interactable || values.empty()) return;
  const Input& input = InputOf(GetEngine()).GetInput();
  const bool pressed = std::any_of(keys.begin(), keys.end(), [&](Key k) { return input.GetKeyDown(k); }) ||
                       std::any_of(padButtons.begin(), padButtons.end(),
                                   [&](GamepadButton b) { return input.GetGamepadButtonDown(b); });
  if (!pressed) return;
  std::size_t next = 0;
  // The 1e-4 tolerance absorbs float rounding in the slider's value. The first match wins, so a
  // value listed twice steps on from its first place.
  for (std::size_t i = 0; i < values.size(); ++i)
    if (std::abs(values[i] - slider->Value()) < 1e-4f) {
      next = (i + 1) % values.size();
      break;
    }
  slider->SetValue(values[next]);
}

}  // namespace platform
