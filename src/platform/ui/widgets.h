#pragma once
// The UI widget model: rects laid out on a canvas scaled from a 1920x1080 reference, images
// with a fill amount, texts, buttons and sliders. This is the data that scenes, scripts and the
// game read and write; drawing and pointer routing live beside it and read the same fields.
#include <string>

#include "platform/engine/actions.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_system.h"
#include "platform/engine/math.h"

namespace platform {

class ComponentRegistry;

// The root of a UI tree: its rect is the whole screen in reference pixels.
class UiCanvas : public Component {
 public:
  Vec2 referenceResolution{1920.0f, 1080.0f};
  int sortOrder = 0;  // canvases with a higher order draw on top

  // The canvas's extent in reference pixels on the current screen: the reference resolution
  // widened or heightened to the screen's shape. The UI layout sets it every frame.
  Vec2 Size() const { return size_.x > 0.0f && size_.y > 0.0f ? size_ : referenceResolution; }
  void SetSize(Vec2 size) { size_ = size; }

  // Live canvases are listed with the engine, so the layout need not search the scene for them.
  void OnEnable() override;
  void OnDisable() override;

 private:
  Vec2 size_{0.0f};
};

// The engine's live canvases, as UiCanvas lists them.
class UiCanvasList : public EngineSystem {
 public:
  static UiCanvasList& Of(Engine& engine);
  const std::vector<UiCanvas*>& Canvases() const { return canvases_; }
  void Add(UiCanvas& canvas);
  void Remove(UiCanvas& canvas);

 private:
  std::vector<UiCanvas*> canvases_;  // not owned: each removes itself when it stops being live
};

// A rectangle relative to its parent rect: anchors (0..1 of the parent), pivot (0..1 of
// itself), the pivot's offset from the anchors, and the size added to the anchor span.
class UiRect : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0.0f};
  Vec2 sizeDelta{100.0f, 100.0f};

  // This rect in canvas reference pixels (origin bottom left), given its parent's rect.
  struct Box {
    Vec2 min{0.0f};
    Vec2 max{0.0f};
    Vec2 Size() const { return max - min; }
    Vec2 Center() const { return (min + max) * 0.5f; }
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  };
  Box Layout(const Box& parent) const;
  // Walks up to the canvas; the canvas rect is (0,0)-(reference resolution).
  Box CanvasBox() const;
};

enum class FillMethod { Horizontal, Vertical, Radial360 };

class UiImage : public Component {
 public:
  Color color{1.0f};
  std::string sprite;  // texture name; empty draws a plain rectangle
  float fillAmount = 1.0f;
  FillMethod fillMethod = FillMethod::Horizontal;
  bool raycastTarget = true;  // takes pointer input

  void SetFillAmount(float amount);
};

enum class TextAlign { Left, Center, Right };

class UiText : public Component {
 public:
  std::string text;
  float fontSize = 36.0f;  // reference pixels
  Color color{1.0f};
  TextAlign align = TextAlign::Center;
};

// A clickable widget. Click, press and release also reach every component of the object
// through OnPointerClick / OnPointerDown / OnPointerUp.
class UiButton : public Component {
 public:
  bool interactable = true;
  ActionList onClick;
  ActionList onPointerDown;
  ActionList onPointerUp;
  Color normalColor{1.0f};
  Color pressedColor{0.75f, 0.75f, 0.75f, 1.0f};
  Color hoverColor{0.92f, 0.92f, 0.92f, 1.0f};
  Color disabledColor{0.55f, 0.55f, 0.55f, 0.6f};

  bool Pressed() const { return pressed_; }
  bool Hovered() const { return hovered_; }
  // Drawn as pressed while a key or a stick does what the button does.
  bool Lit() const { return lit_; }
  void SetLit(bool lit) { lit_ = lit; }
  void SetHovered(bool hovered) { hovered_ = hovered; }
  // Whether input reaches it now: interactable, enabled and its object active.
  bool AcceptsInput() const;

  // Pointer routing and scripts call these. Each does nothing while AcceptsInput() is false.
  bool PointerDown(const PointerEvent& event = {});
  bool PointerUp(const PointerEvent& event = {});
  bool Click(const PointerEvent& event = {});

 private:
  bool pressed_ = false;
  bool hovered_ = false;
  bool lit_ = false;
};

class UiSlider : public Component {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  bool interactable = true;
  ActionList onValueChanged;

  float Value() const { return value_; }
  // Clamps (and rounds with wholeNumbers); runs onValueChanged when the value changes.
  void SetValue(float value);
  // Sets the value without running the actions.
  void SetValueWithoutNotify(float value);
  float NormalizedValue() const;

 private:
  friend void RegisterUiWidgets(ComponentRegistry& registry);
  float Clamp(float value) const;
  float value_ = 0.0f;
};

// Registers the widget types above, the sticks of joystick.h and KeyShortcut with their
// scene-file names.
void RegisterUiWidgets(ComponentRegistry& registry);

}  // namespace platform

template <>
struct platform::EnumNames<platform::FillMethod> {
  static constexpr std::array<std::string_view, 3> names{"Horizontal", "Vertical", "Radial360"};
};
template <>
struct platform::EnumNames<platform::TextAlign> {
  static constexpr std::array<std::string_view, 3> names{"Left", "Center", "Right"};
};
