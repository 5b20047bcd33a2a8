#pragma once
// Camera: a perspective (or orthographic) view along the object's +Z, +Y up.
// The screen shows the enabled camera on an active object with the highest depth; a camera
// with a targetTexture draws into that named texture instead (a minimap), which a UiImage or a
// material can then show by the same name.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/field_codec.h"
#include "platform/engine/math.h"

namespace platform {

class Engine;

enum class CameraClear { Skybox, SolidColor };

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0.0f;  // the highest depth among screen cameras is shown
  CameraClear clearFlags = CameraClear::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view height, metres
  std::string targetTexture;      // empty: the screen
  Vec2 targetSize{256.0f, 256.0f};  // pixels of the target texture

  // World to eye space in OpenGL's convention (looking down -Z).
  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix(float aspect) const;
  // 0..1 across the view (origin bottom left) and the distance in front; z < 0 is behind.
  Vec3 WorldToViewportPoint(const Vec3& world, float aspect) const;
};

// The camera the screen shows now, or nullptr.
Camera* ActiveCamera(const Engine& engine);
// The enabled, active cameras that draw into textures.
std::vector<Camera*> TextureCameras(const Engine& engine);

}  // namespace platform

template <>
struct platform::EnumNames<platform::CameraClear> {
  static constexpr std::array<std::string_view, 2> names{"Skybox", "SolidColor"};
};
