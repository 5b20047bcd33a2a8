#pragma once
// Where every UI element is on the screen this frame.
//
// Canvases scale from their reference resolution (1920x1080) to the screen by "expand": the
// whole reference rectangle fits on the screen and the canvas grows along the other axis, so
// a layout made for 16:9 never overlaps itself on a squarer or wider window; elements anchored
// to edges follow the edges. Canvas units have their origin at the bottom left.
//
// A UI object's transform acts on top of its rect: local scale and rotation about the rect's
// pivot, local position as an offset in canvas units; children follow. (Motion effects and
// tweens use this.) A 3D rotation is seen flat, so a turn about Y shows as a flip.
#include <optional>
#include <vector>

#include "platform/engine/math.h"
#include "platform/ui/widgets.h"

namespace platform {

class Engine;
class SceneObject;

// Canvas units to screen pixels.
float CanvasScale(Vec2 reference_resolution, Vec2 screen_pixels);
// The canvas's extent in canvas units on that screen.
Vec2 CanvasSizeOn(Vec2 reference_resolution, Vec2 screen_pixels);

// A 2D affine map p -> linear * p + offset.
struct UiAffine {
  glm::mat2 linear{1.0f};
  Vec2 offset{0.0f};
  Vec2 Apply(Vec2 p) const { return linear * p + offset; }
  UiAffine operator*(const UiAffine& inner) const { return {linear * inner.linear, linear * inner.offset + offset}; }
  std::optional<UiAffine> Inverse() const;
};

struct UiNode {
  SceneObject* object = nullptr;
  UiCanvas* canvas = nullptr;
  UiRect::Box box;       // laid out in canvas units, before any transform
  UiAffine to_canvas;    // maps box points to where they show on the canvas
  float scale = 1.0f;    // canvas units to screen pixels
  int depth = 0;         // in the object hierarchy below the canvas
};

struct UiFrame {
  Vec2 screen{0.0f};  // pixels
  std::vector<UiNode> nodes;  // in drawing order: canvases by sort order, then hierarchy order

  // Screen pixels (top left origin) of a canvas point of this node's canvas.
  Vec2 ToScreen(const UiNode& node, Vec2 canvas_point) const;
  // A screen pixel as a point of that canvas.
  Vec2 ToCanvas(const UiNode& node, Vec2 screen_point) const;
  // Whether the screen point falls inside the node's (transformed) box.
  bool Contains(const UiNode& node, Vec2 screen_point) const;
  const UiNode* Find(const SceneObject& object) const;
};

// Lays out every active canvas of the engine for a screen of that size, and records each
// canvas's size on it (UiCanvas::Size) so UiRect::CanvasBox agrees.
UiFrame BuildUiFrame(const Engine& engine, Vec2 screen_pixels);

}  // namespace platform
