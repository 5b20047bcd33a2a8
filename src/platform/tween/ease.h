#pragma once
// Easing curves: map a tween's linear progress (0..1) to the eased progress. Every curve starts
// at 0 and ends at 1; back and elastic overshoot in between.
#include <array>
#include <string_view>

#include "platform/engine/field_codec.h"

namespace platform {

enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InSine, OutSine, InOutSine,
  InExpo, OutExpo, InOutExpo,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

// t is clamped to [0, 1].
float Evaluate(Ease ease, float t);

}  // namespace platform

template <>
struct platform::EnumNames<platform::Ease> {
  static constexpr std::array<std::string_view, 25> names{
      "Linear",
      "InQuad", "OutQuad", "InOutQuad",
      "InCubic", "OutCubic", "InOutCubic",
      "InQuart", "OutQuart", "InOutQuart",
      "InSine", "OutSine", "InOutSine",
      "InExpo", "OutExpo", "InOutExpo",
      "InBack", "OutBack", "InOutBack",
      "InElastic", "OutElastic", "InOutElastic",
      "InBounce", "OutBounce", "InOutBounce",
  };
};
