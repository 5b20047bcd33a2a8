#pragma once
// RenderSettings: one per scene — the sky, ambient light and fog. Without one, a scene gets
// these defaults. With a skyMaterial, the sky, ambient light and fog colour are the material's
// (SetSceneSky switches it at run time); fog on/off and its distances stay these.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/field_codec.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/render/sky_material.h"

namespace platform {

class Engine;

class RenderSettings : public Component {
 public:
  Ref<SkyMaterial> skyMaterial;  // empty: the sky below
  SkyKind sky = SkyKind::Gradient;
  Color skyTopColor{0.25f, 0.48f, 0.85f, 1.0f};
  Color skyHorizonColor{0.74f, 0.84f, 0.93f, 1.0f};
  Color skyBottomColor{0.36f, 0.36f, 0.34f, 1.0f};
  float sunSize = 0.03f;              // the sun disc of the gradient sky, radians; 0: none
  std::string skyCube = "Clouds";     // built-in cube sky (see sky_material.h)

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
