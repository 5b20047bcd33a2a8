#pragma once
// Slides a panel in from one edge of the screen each time it is enabled. It moves the panel
// itself every frame, without time, so it keeps moving while the game is paused.
#include <array>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/field_codec.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/ui/widgets.h"

enum class SlideType {
  FromBottom = 0,
  FromTop = 1,
  FromLeft = 2,
  FromRight = 3,
};

class UI_SlideIn : public platform::Component {
 public:
  SlideType slideType = SlideType::FromBottom;
  platform::Ref<platform::UiRect> rectObject;
  platform::Vec2 anchoredPosition{0.0f};  // where the panel glides to
  platform::Vec2 startingPosition{0.0f};  // where the panel is now
  float smooth = 0.5f;                    // share of the remaining way per frame, smoothed

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  void OpenWindow();
  void CloseWindow();

 private:
  // The screen in the canvas units that anchored positions use.
  platform::Vec2 ScreenSize() const;
  void Place();

  platform::Vec2 rest_{0.0f};
  bool closed_ = false;
};

template <>
struct platform::EnumNames<SlideType> {
  static constexpr std::array<std::string_view, 4> names{"FromBottom", "FromTop", "FromLeft", "FromRight"};
};
