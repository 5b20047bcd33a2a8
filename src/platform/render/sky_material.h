#pragma once
// SkyMaterial: a sky the scene can switch to — what is drawn behind everything, with the
// ambient light and fog colour that belong to it (a night sky brings a dark ambient). The
// RenderSettings of a scene draws its skyMaterial when it has one. Built-in cube skies:
// "Clouds", "Sunset", "Night", "Winter", "Storm" (ProceduralSkyNames()).
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/field_codec.h"
#include "platform/engine/math.h"

namespace platform {

class Engine;

enum class SkyKind { Gradient, Cube };

class SkyMaterial : public Component {
 public:
  SkyKind sky = SkyKind::Cube;
  std::string cube = "Clouds";  // built-in cube sky, for sky Cube
  // Gradient sky.
  Color topColor{0.25f, 0.48f, 0.85f, 1.0f};
  Color horizonColor{0.74f, 0.84f, 0.93f, 1.0f};
  Color bottomColor{0.36f, 0.36f, 0.34f, 1.0f};
  float sunSize = 0.03f;  // radians of the sun disc; 0: none

  Color ambientColor{0.42f, 0.45f, 0.50f, 1.0f};        // light from the sky on faces up
  Color groundAmbientColor{0.25f, 0.24f, 0.22f, 1.0f};  // on faces down
  Color fogColor{0.74f, 0.84f, 0.93f, 1.0f};
};

// Makes sky the scene's sky (nullptr: back to the RenderSettings' own). A scene without an
// enabled RenderSettings gets one on a new root object "RenderSettings".
void SetSceneSky(Engine& engine, SkyMaterial* sky);
// The sky material the scene draws, or nullptr.
SkyMaterial* SceneSky(const Engine& engine);

}  // namespace platform

template <>
struct platform::EnumNames<platform::SkyKind> {
  static constexpr std::array<std::string_view, 2> names{"Gradient", "Cube"};
};
