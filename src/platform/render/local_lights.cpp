#include "platform/render/local_lights.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"

namespace platform::gfx {

void LightSelection::Gather(const Engine& engine) {
  lights_.clear();
  uploaded_.clear();
  for (const LocalLight* light : SceneLocalLights(engine)) {
    FrameLight f;
    const SceneObject& o = light->Object();
    f.position = o.WorldPosition();
    f.range = light->range;
    f.colour = Vec3(light->color) * light->intensity;
    if (light->IsSpot()) {
      const auto& spot = static_cast<const SpotLight&>(*light);
      const Vec3 forward = o.Forward();
      f.direction = glm::length(forward) > 1e-6f ? glm::normalize(forward) : Vec3(0, 0, 1);
      const float outer = std::clamp(spot.spotAngle, 1.0f, 179.0f);
      const float inner = std::clamp(spot.innerSpotAngle, 0.0f, outer - 0.5f);
      f.cos_outer = std::cos(glm::radians(outer * 0.5f));
      f.cos_inner = std::cos(glm::radians(inner * 0.5f));
    }
    lights_.push_back(f);
  }
}

void LightSelection::SetView(const Mat4& m, const Vec3& eye) {
  view_.clear();
  uploaded_.clear();
  const auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  Vec4 planes[6];
  for (int i = 0; i < 3; ++i) {
    planes[2 * i] = row(3) + row(i);
    planes[2 * i + 1] = row(3) - row(i);
  }
  std::vector<std::pair<float, int>> order;
  for (int i = 0; i < static_cast<int>(lights_.size()); ++i) {
    const FrameLight& l = lights_[static_cast<std::size_t>(i)];
    bool seen = true;
    for (const Vec4& p : planes) {
      const float n = glm::length(Vec3(p));
      if (n > 0 && (glm::dot(Vec3(p), l.position) + p.w) / n < -l.range) {
        seen = false;
        break;
      }
    }
    if (seen) order.emplace_back(glm::length(l.position - eye), i);
  }
  std::stable_sort(order.begin(), order.end());
  for (auto& [distance, index] : order) view_.push_back(index);
}

void LightSelection::Bind(ShaderProgram& program, const Vec3& lo, const Vec3& hi) {
  std::array<int, kMaxLightsPerDraw> chosen{};
  int count = 0;
  for (int index : view_) {
    const FrameLight& l = lights_[static_cast<std::size_t>(index)];
    const Vec3 nearest = glm::clamp(l.position, lo, hi);
    const Vec3 d = nearest - l.position;
    if (glm::dot(d, d) > l.range * l.range) continue;
    chosen[static_cast<std::size_t>(count++)] = index;
    if (count == kMaxLightsPerDraw) break;
  }
  Upload(program, chosen, count);
}

void LightSelection::BindAll(ShaderProgram& program) {
  std::array<int, kMaxLightsPerDraw> chosen{};
  const int count = std::min(static_cast<int>(view_.size()), kMaxLightsPerDraw);
  for (int i = 0; i < count; ++i) chosen[static_cast<std::size_t>(i)] = view_[static_cast<std::size_t>(i)];
  Upload(program, chosen, count);
}

void LightSelection::Upload(ShaderProgram& program, const std::array<int, kMaxLightsPerDraw>& chosen, int count) {
  Uploaded& held = uploaded_[program.Id()];
  if (held.count == count && std::equal(chosen.begin(), chosen.begin() + count, held.chosen.begin())) return;
  held.chosen = chosen;
  held.count = count;
  float pos[4 * kMaxLightsPerDraw] = {}, colour[4 * kMaxLightsPerDraw] = {}, spot[4 * kMaxLightsPerDraw] = {};
  for (int i = 0; i < count; ++i) {
    const FrameLight& l = lights_[static_cast<std::size_t>(chosen[static_cast<std::size_t>(i)])];
    float* p = &pos[4 * i];
    float* c = &colour[4 * i];
    float* s = &spot[4 * i];
    p[0] = l.position.x, p[1] = l.position.y, p[2] = l.position.z, p[3] = 1.0f / (l.range * l.range);
    c[0] = l.colour.x, c[1] = l.colour.y, c[2] = l.colour.z, c[3] = l.cos_inner;
    s[0] = l.direction.x, s[1] = l.direction.y, s[2] = l.direction.z, s[3] = l.cos_outer;
  }
  program.Set("uLocalCount", count);
  if (count > 0) {
    glUniform4fv(program.Location("uLocalPos"), count, pos);
    glUniform4fv(program.Location("uLocalColor"), count, colour);
    glUniform4fv(program.Location("uLocalSpot"), count, spot);
  }
}

}  // namespace platform::gfx
