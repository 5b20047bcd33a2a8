#pragma once
// DirectionalLight: the sun. Light travels along the object's +Z. The first enabled light on
// an active object lights the scene; shadows come from a shadow map fitted around the view.
#include "platform/engine/component.h"
#include "platform/engine/field_codec.h"
#include "platform/engine/math.h"

namespace platform {

class Engine;

enum class ShadowMode { None, Hard, Soft };

class DirectionalLight : public Component {
 public:
  Color color{1.0f, 0.96f, 0.88f, 1.0f};
  float intensity = 1.0f;
  ShadowMode shadows = ShadowMode::Soft;
  float shadowStrength = 0.85f;   // 0: shadows invisible, 1: only ambient light in shadow
  float shadowDistance = 80.0f;   // metres from the camera that cast and receive shadows
};

// The light the scene is lit by, or nullptr.
DirectionalLight* SceneLight(const Engine& engine);

}  // namespace platform

template <>
struct platform::EnumNames<platform::ShadowMode> {
  static constexpr std::array<std::string_view, 3> names{"None", "Hard", "Soft"};
};
