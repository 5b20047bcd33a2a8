/*
 * Keeps a material's single texture behind a lookup by property name; both methods compare with
 * the same constant, so a name that can't be set can't be read either.
 */
#include "platform/render/material.h"

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"

namespace platform {

void Material::SetTexture(std::string_view property, std::string texture) {
  if (property == kMainTexture) {
    mainTexture = std::move(texture);
    return;
  }
  GetEngine().Log().Error("Material " + Object().Path() + " has no texture property '" + std::string(property) +
                          "' (it has " + std::string(kMainTexture) + ")");
}

std::string Material::GetTexture(std::string_view property) const {
  return property == kMainTexture ? mainTexture : std::string();
}

}  // namespace platform
