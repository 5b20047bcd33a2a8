#pragma once
// IndicatorButton: the left-indicator, right-indicator and hazard buttons of the driving HUD.
// A click switches the player truck's indicators (off, left, right, all) and the HUD's glow
// images: the left and right glows are PlayUI's RightIndiGlow and LefttIndiGlow, the hazard
// button's is its child named "Glow".
#include "platform/engine/component.h"
#include "platform/engine/field_codec.h"
#include "platform/engine/ref.h"

namespace platform {
class SceneObject;
}

enum class IndicatorKind { Left, Right, Hazard };

class IndicatorButton : public platform::Component {
 public:
  IndicatorKind kind = IndicatorKind::Left;
  // On the left and right buttons: the hazard button's glow, put out when they take over.
  platform::Ref<platform::SceneObject> HazardGlow;

  void OnPointerClick(const platform::PointerEvent& event) override;
};

template <>
struct platform::EnumNames<IndicatorKind> {
  static constexpr std::array<std::string_view, 3> names{"Left", "Right", "Hazard"};
};
