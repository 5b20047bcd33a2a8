#pragma once
// What each quality level (the engine's Screen().quality_level) costs and buys.
namespace platform {

struct QualityProfile {
  float resolution_scale;  // of the window, for the 3D view; the UI always draws at full size
  int shadow_map_size;     // texels per side
  int msaa_samples;        // 0: no anti-aliasing
  int soft_shadow_taps;    // 1, 4 or 9 filtered lookups per pixel for soft shadows
  int texture_camera_interval;  // frames between redraws of a camera's picture in a texture
};

// Levels below 0 or above 2 are clamped.
constexpr QualityProfile QualityFor(int level) {
  if (level <= 0) return {0.6f, 512, 0, 1, 2};
  if (level == 1) return {0.8f, 1024, 0, 2, 2};
  return {1.0f, 2048, 4, 9, 1};
}

}  // namespace platform
