#pragma once
// A canvas built in code on a headless engine with the input system, for layout and routing.
#include <string>

#include "platform/engine/engine.h"
#include "platform/ui/input_system.h"
#include "platform/ui/widgets.h"
#include "support/test_support.h"

namespace ui_testing {

class UiFixture {
 public:
  UiFixture();
  platform::Engine& engine() { return harness_.engine(); }
  platform::Input& input() { return platform::InputOf(engine()).GetInput(); }
  platform::SceneObject& canvas() { return *canvas_; }
  void Frames(int n = 1) { harness_.Frames(n); }

  // A rect under parent (the canvas when null).
  platform::SceneObject& AddRect(const std::string& name, platform::Vec2 anchor_min, platform::Vec2 anchor_max,
                                 platform::Vec2 pivot, platform::Vec2 position, platform::Vec2 size,
                                 platform::SceneObject* parent = nullptr);
  // A button with an image centred on a canvas point (or a point of its parent); counts its
  // clicks in *clicks.
  platform::UiButton& AddButton(const std::string& name, platform::Vec2 position, platform::Vec2 size, int* clicks,
                                platform::SceneObject* parent = nullptr);

  // Screen pixel of a canvas point (reference canvas, origin bottom left) on the input's screen.
  platform::Vec2 Screen(platform::Vec2 canvas_point);
  void Tap(platform::Vec2 canvas_point, int pointer = platform::kMousePointer);

 private:
  testing_support::EngineHarness harness_;
  platform::SceneObject* canvas_ = nullptr;
};

}  // namespace ui_testing
