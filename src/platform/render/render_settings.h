#pragma once
// RenderSettings: one per scene — the sky, ambient light and fog. Without one, a scene gets
// these defaults.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/field_codec.h"
#include "platform/engine/math.h"

namespace platform {

class Engine;

enum class SkyKind { Gradient, Cube };

class RenderSettings : public Component {
 public:
  SkyKind sky = SkyKind::Gradient;
  Color skyTopColor{0.25f, 0.48f, 0.85f, 1.0f};
  Color skyHorizonColor{0.74f, 0.84f, 0.93f, 1.0f};
  Color skyBottomColor{0.36f, 0.36f, 0.34f, 1.0f};
  float sunSize = 0.03f;              // the sun disc of the gradient sky, radians; 0: none
  std::string skyCube = "Clouds";     // built-in cube sky: "Clouds", "Sunset", "Night"

  Color ambientColor{0.42f, 0.45f, 0.50f, 1.0f};  // light from the sky on faces up
  Color groundAmbientColor{0.25f, 0.24f, 0.22f, 1.0f};  // on faces down

  bool fog = true;
  Color fogColor{0.74f, 0.84f, 0.93f, 1.0f};
  // Distances from the camera; fogEnd 0 means the camera's far clip, fogStart 0 means 60% of it.
  float fogStart = 0.0f;
  float fogEnd = 0.0f;
};

// The scene's settings, or nullptr for the defaults.
RenderSettings* SceneRenderSettings(const Engine& engine);

}  // namespace platform

template <>
struct platform::EnumNames<platform::SkyKind> {
  static constexpr std::array<std::string_view, 2> names{"Gradient", "Cube"};
};
