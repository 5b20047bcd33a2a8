#pragma once
// HudHands: the autoplay's fingers on the screen. They touch what a player would touch, as
// pointer events at the place the control shows this frame, so a press goes through the same
// input, routing and widgets as a real finger (and a recorded session holds it). A control
// that is not laid out, or that lies under something else, is not touched: the caller hears
// why, as a player would see it.
//
// Events pushed now are applied at the next frame's input phase. Call BeginFrame once per
// frame before acting: it lifts the fingers of the last frame's taps.
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace platform {
class Engine;
class SceneObject;
struct UiFrame;
struct UiNode;
}  // namespace platform

class HudHands {
 public:
  explicit HudHands(platform::Engine& engine) : engine_(engine) {}
  ~HudHands();
  HudHands(const HudHands&) = delete;
  HudHands& operator=(const HudHands&) = delete;

  void BeginFrame();

  // A finger down on the control now and up in the next frame: a click. False when it cannot
  // be touched; why says what is in the way.
  bool Tap(platform::SceneObject& control, std::string* why = nullptr);
  // Keeps a finger on the control while held is true and lifts it when false.
  bool Hold(platform::SceneObject& control, bool held, std::string* why = nullptr);
  bool Holding(const platform::SceneObject& control) const;
  // Touches the slider where it reads value (its min to max along its width), lifted a frame later.
  bool SetSlider(platform::SceneObject& slider, float value, std::string* why = nullptr);
  // A finger on the control at offset from its centre (canvas units), moved there each frame
  // while held; lifted with held false.
  bool Drag(platform::SceneObject& control, platform::Vec2 offset, bool held, std::string* why = nullptr);
  // Lifts every finger.
  void LetGo();

  // Where the control's centre is on screen this frame, if it is there and takes the touch.
  bool Reachable(platform::SceneObject& control, platform::Vec2& screen, std::string* why) const;

 private:
  struct Finger {
    int id = 0;
    platform::Ref<platform::SceneObject> control;
    platform::Vec2 at{0.0f};
    bool tap = false;      // lift at the next BeginFrame
    bool lifting = false;  // lifted; the id is free again next frame
  };
  const platform::UiFrame& Frame() const;
  Finger* FingerOn(const platform::SceneObject& control);
  Finger& NewFinger(platform::SceneObject& control, platform::Vec2 at);
  bool Touchable(platform::SceneObject& control, platform::Vec2 screen, std::string* why) const;
  void Lift(Finger& finger);

  platform::Engine& engine_;
  std::vector<Finger> fingers_;
};
