#pragma once
// Material: a look that MeshRenderers share by naming it in their "material" field. Changing
// the material — swapping its main texture for a snowy one, say — changes every renderer that
// uses it, from the next frame on. A material draws nothing itself; its object may be inactive.
#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace platform {

class Material : public Component {
 public:
  // The name of the main texture among a material's texture properties.
  static constexpr std::string_view kMainTexture = "_MainTex";

  Color color{1.0f};       // multiplies the texture; alpha below 1 draws blended
  std::string mainTexture;  // texture name (built-in, loaded image or render texture); empty: plain colour
  Vec2 tiling{1.0f, 1.0f};  // repeats across a mesh, times the renderer's own tiling
  Color emission{0.0f};
  float specular = 0.15f;   // highlight strength, 0..1

  // Texture properties by name. A material has one, "_MainTex"; any other name is logged and
  // changes nothing (GetTexture gives "").
  void SetTexture(std::string_view property, std::string texture);
  std::string GetTexture(std::string_view property) const;
};

}  // namespace platform
