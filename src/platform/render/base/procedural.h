#pragma once
// Generated art: the built-in textures that materials and sprites may name, and the cube skies.
// Every generator is deterministic, so screenshots and pixel tests are repeatable.
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/render/base/image.h"

namespace platform {

// The built-in texture names ("checker", "grass", "road", "circle", ...).
const std::vector<std::string_view>& ProceduralTextureNames();
// The texture of that name, tileable; nullopt for a name that is not built in.
std::optional<Image> MakeProceduralTexture(std::string_view name);

// The built-in cube skies ("Clouds", "Sunset", "Night", "Winter", "Storm").
const std::vector<std::string_view>& ProceduralSkyNames();
// Six square faces in OpenGL's order (+X, -X, +Y, -Y, +Z, -Z); nullopt for an unknown name.
std::optional<std::array<Image, 6>> MakeProceduralSky(std::string_view name, int face_size = 128);
// The sky's colour in a direction, as the faces store it.
Color ProceduralSkyColor(std::string_view name, const Vec3& direction);

}  // namespace platform
