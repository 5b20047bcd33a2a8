#pragma once
// Runs one of nine preset motions on its own object when it starts; the designer picks it.
#include <array>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/field_codec.h"

enum class MotionActionType {
  SCALE = 0,
  ROTATE = 1,
  BLINKEYE = 2,
  ROTATE3602D = 3,
  ROTATE360 = 4,
  ROTATE360FLIPY = 5,
  SHAKE = 6,
  PUNCH = 7,
  BLINK = 8,
};

class ActionManager : public platform::Component {
 public:
  MotionActionType actionType = MotionActionType::SCALE;

  void Start() override;

  // Every running tween of the object and of its children.
  void PauseAllInScene(platform::SceneObject& gameObject);
  void ResumeAllInScene(platform::SceneObject& gameObject);
  void StopAllInScene(platform::SceneObject& gameObject);
};

template <>
struct platform::EnumNames<MotionActionType> {
  static constexpr std::array<std::string_view, 9> names{
      "SCALE", "ROTATE", "BLINKEYE", "ROTATE3602D", "ROTATE360", "ROTATE360FLIPY", "SHAKE", "PUNCH", "BLINK"};
};
