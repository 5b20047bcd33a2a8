/*
 * Builds the canvas and widgets the UI tests share and turns canvas points into input. AddButton
 * goes through AddRect, and Tap through Screen, so tests can think in 1920x1080 canvas units.
 */
#include "ui_fixture.h"

#include "platform/ui/ui_layout.h"

namespace ui_testing {

using namespace platform;

UiFixture::UiFixture() {
  RegisterUiWidgets(engine().Registry());
  InputOf(engine());
  canvas_ = &engine().CreateObject("Canvas");
  canvas_->AddComponent<UiCanvas>();
}

SceneObject& UiFixture::AddRect(const std::string& name, Vec2 anchor_min, Vec2 anchor_max, Vec2 pivot, Vec2 position,
                                Vec2 size, SceneObject* parent) {
  SceneObject& o = engine().CreateObject(name, parent ? parent : canvas_);
  auto& rect = o.AddComponent<UiRect>();
  rect.anchorMin = anchor_min;
  rect.anchorMax = anchor_max;
  rect.pivot = pivot;
  rect.anchoredPosition = position;
  rect.sizeDelta = size;
  return o;
}

UiButton& UiFixture::AddButton(const std::string& name, Vec2 position, Vec2 size, int* clicks, SceneObject* parent) {
  SceneObject& o = AddRect(name, Vec2(0.0f), Vec2(0.0f), Vec2(0.5f), position, size, parent);
  o.AddComponent<UiImage>();
  auto& button = o.AddComponent<UiButton>();
  if (clicks) button.onClick.AddListener([clicks] { ++*clicks; });
  return button;
}

// Canvas y grows upwards and screen y downwards, hence the flip. On a 960x540 screen the scale is
// 0.5, so (500, 780) becomes (250, 540 - 390) = (250, 150).
Vec2 UiFixture::Screen(Vec2 p) {
  const Vec2 screen = input().ScreenSize();
  const float scale = CanvasScale(Vec2(1920.0f, 1080.0f), screen);
  return {p.x * scale, screen.y - p.y * scale};
}

void UiFixture::Tap(Vec2 p, int pointer) {
  // Press and release land in one frame, so a tap is complete on return.
  input().PushPointerDown(pointer, Screen(p));
  input().PushPointerUp(pointer, Screen(p));
  Frames(1);
}

}  // namespace ui_testing
