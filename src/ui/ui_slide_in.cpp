#include "ui/ui_slide_in.h"

#include <algorithm>

#include "platform/engine/scene_object.h"

using platform::Vec2;

void UI_SlideIn::Awake() {
  rectObject = GetComponent<platform::UiRect>();
  if (!rectObject) {
    Log("UI_SlideIn on " + Object().Path() + " has no UI rectangle to slide");
    return;
  }
  rest_ = rectObject->anchoredPosition;
  startingPosition = rest_;
  anchoredPosition = rest_;
}

void UI_SlideIn::OnEnable() { OpenWindow(); }

void UI_SlideIn::OpenWindow() {
  // A closed panel comes back to its rest position, from one screen beyond its own edge.
  if (closed_) {
    closed_ = false;
    anchoredPosition = rest_;
    startingPosition = rest_;
  }
  // Otherwise it starts one screen away from wherever it is, even half way through a slide.
  const Vec2 screen = ScreenSize();
  switch (slideType) {
    case SlideType::FromBottom: startingPosition.y -= screen.y; break;
    case SlideType::FromTop: startingPosition.y += screen.y; break;
    case SlideType::FromLeft: startingPosition.x -= screen.x; break;
    case SlideType::FromRight: startingPosition.x += screen.x; break;
  }
  Place();
}

void UI_SlideIn::CloseWindow() {
  const Vec2 screen = ScreenSize();
  switch (slideType) {
    case SlideType::FromBottom:
    case SlideType::FromTop: anchoredPosition.y = 1.25f * screen.y; break;
    // Sideways panels leave by the edge they came from.
    case SlideType::FromLeft: anchoredPosition.x = -1.25f * screen.x; break;
    case SlideType::FromRight: anchoredPosition.x = 1.25f * screen.x; break;
  }
  closed_ = true;
}

void UI_SlideIn::Update() {
  const float u = std::clamp(smooth, 0.0f, 1.0f);
  const float s = u * u * (3.0f - 2.0f * u);
  if (slideType == SlideType::FromLeft || slideType == SlideType::FromRight)
    startingPosition.x += (anchoredPosition.x - startingPosition.x) * s;
  else
    startingPosition.y += (anchoredPosition.y - startingPosition.y) * s;
  Place();
}

void UI_SlideIn::Place() {
  if (auto* rect = rectObject.Get()) rect->anchoredPosition = startingPosition;
}

Vec2 UI_SlideIn::ScreenSize() const {
  if (const auto* canvas = Object().GetComponentInParent<platform::UiCanvas>()) return canvas->Size();
  return Vec2(1920.0f, 1080.0f);
}
