#pragma once
// PointLight and SpotLight: lamps and headlights. They light what lies within their range in
// the same forward pass as the sun: each draw takes up to kMaxLightsPerDraw of the lights that
// reach it, nearest to the camera first, so lights never add draw calls. They cast no shadows.
// On the software rasteriser a light costs about a tenth of a plain frame where it reaches
// across the whole view: light what the player sees, not everything.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace platform {

class Engine;

inline constexpr int kMaxLightsPerDraw = 8;

class LocalLight : public Component {
 public:
  Color color{1.0f};
  float intensity = 1.0f;  // times colour, on a face turned to the light, before the falloff
  float range = 10.0f;     // metres; the light fades smoothly to nothing there

  virtual bool IsSpot() const { return false; }
};

// Shines in every direction from the object's position.
class PointLight final : public LocalLight {};

// Shines in a cone along the object's +Z.
class SpotLight final : public LocalLight {
 public:
  SpotLight() { range = 25.0f; }
  float spotAngle = 50.0f;       // full cone, degrees
  float innerSpotAngle = 30.0f;  // full cone at full strength; the beam's edge fades out to spotAngle

  bool IsSpot() const override { return true; }
};

// The enabled lights on active objects that can light anything (intensity and range above 0).
std::vector<const LocalLight*> SceneLocalLights(const Engine& engine);

}  // namespace platform
