/*
 * Picks the local lights for each draw and sends them to a shader. Gather copies the scene's
 * lights, SetView keeps those that may touch the view and sorts them by distance, Choose or
 * ChooseNearest takes up to kMaxLightsPerDraw, and Upload sends that choice. The order matters:
 * view_ and chosen_ hold indexes into lights_, so a new Gather needs a new SetView before
 * choosing.
 */
#include "platform/render/local_lights.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"

namespace platform::gfx {

// Rounds a light count up to 1, 2, 4 or the maximum, so 3 lights use 4 slots and 5 use 8.
int LightSlots(int n) {
  if (n <= 0) return 0;
  if (n == 1) return 1;
  if (n == 2) return 2;
  return n <= 4 ? 4 : kMaxLightsPerDraw;
}

void LightSelection::Gather(const Engine& engine) {
  lights_.clear();
  // Upload compares indexes only, so a light that moved under the same index would otherwise look
  // already sent.
  held_.clear();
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
      // Staying half a degree under the outer angle keeps the two cosines apart, so the division
      // below is never by zero.
      const float inner = std::clamp(spot.innerSpotAngle, 0.0f, outer - 0.5f);
      const float cos_outer = std::cos(glm::radians(outer * 0.5f)), cos_inner = std::cos(glm::radians(inner * 0.5f));
      // Scale and offset make cos(angle) * scale + offset run from 0 at the outer edge to 1 at the
      // inner. For cones of 50 and 30 degrees the cosines are 0.906 and 0.966, giving about 16.8
      // and -15.2.
      f.cone_scale = 1.0f / (cos_inner - cos_outer);
      f.cone_offset = -cos_outer * f.cone_scale;
    }
    lights_.push_back(f);
  }
}

void LightSelection::SetView(const Mat4& m, const Vec3& eye) {
  view_.clear();
  held_.clear();
  count_ = 0;
  // glm indexes by column first, so a row is gathered across the four columns.
  const auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  Vec4 planes[6];
  for (int i = 0; i < 3; ++i) {
    // Clip space keeps -w <= x <= w, and the same for y and z, so the fourth row plus or minus
    // each other row gives a plane whose inside is positive.
    planes[2 * i] = row(3) + row(i);
    planes[2 * i + 1] = row(3) - row(i);
  }
  std::vector<std::pair<float, int>> order;
  for (int i = 0; i < static_cast<int>(lights_.size()); ++i) {
    const FrameLight& l = lights_[static_cast<std::size_t>(i)];
    bool seen = true;
    for (const Vec4& p : planes) {
      const float n = glm::length(Vec3(p));
      // The planes are not unit length, so dividing by n gives metres to compare with the range. A
      // light outside the view stays if its sphere reaches over the plane.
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

// Takes lights whose sphere touches the box lo..hi; as view_ is sorted, the cut at the maximum
// keeps those nearest the eye. Returns slots, not lights.
int LightSelection::Choose(const Vec3& lo, const Vec3& hi) {
  count_ = 0;
  for (int index : view_) {
    const FrameLight& l = lights_[static_cast<std::size_t>(index)];
    // Clamping gives the box point closest to the light. With a box from 0 to 1 and a light at x =
    // 3, level with it, the gap is 2, so a range of 2 still counts.
    const Vec3 d = glm::clamp(l.position, lo, hi) - l.position;
    if (glm::dot(d, d) > l.range * l.range) continue;
    chosen_[static_cast<std::size_t>(count_++)] = index;
    if (count_ == kMaxLightsPerDraw) break;
  }
  return LightSlots(count_);
}

int LightSelection::ChooseNearest() {
  count_ = std::min(static_cast<int>(view_.size()), kMaxLightsPerDraw);
  std::copy_n(view_.begin(), count_, chosen_.begin());
  return LightSlots(count_);
}

void LightSelection::Upload(ShaderProgram& program) {
  Held& held = held_[program.Id()];
  // Skips the uniforms when this program already holds the same lights in the same order.
  // Otherwise the program must be in use, as glUniform4fv writes to the current one.
  if (held.count == count_ && std::equal(chosen_.begin(), chosen_.begin() + count_, held.chosen.begin())) return;
  held.chosen = chosen_;
  held.count = count_;
  const int slots = LightSlots(count_);
  // Padding slots are dark and out of reach: they add nothing.
  float pos[4 * kMaxLightsPerDraw] = {}, colour[4 * kMaxLightsPerDraw] = {}, spot[4 * kMaxLightsPerDraw] = {};
  for (int i = 0; i < slots; ++i) {
    float* p = &pos[4 * i];
    float* c = &colour[4 * i];
    float* s = &spot[4 * i];
    if (i >= count_) {
      p[3] = 1.0f;
      continue;
    }
    const FrameLight& l = lights_[static_cast<std::size_t>(chosen_[static_cast<std::size_t>(i)])];
    // The fourth components carry extra values: the inverse squared range here, the cone offset
    // with the colour and the cone scale with the direction.
    p[0] = l.position.x, p[1] = l.position.y, p[2] = l.position.z, p[3] = 1.0f / (l.range * l.range);
    c[0] = l.colour.x, c[1] = l.colour.y, c[2] = l.colour.z, c[3] = l.cone_offset;
    s[0] = l.direction.x, s[1] = l.direction.y, s[2] = l.direction.z, s[3] = l.cone_scale;
  }
  if (slots > 0) {
    glUniform4fv(program.Location("uLocalPos"), slots, pos);
    glUniform4fv(program.Location("uLocalColor"), slots, colour);
    glUniform4fv(program.Location("uLocalSpot"), slots, spot);
  }
}

}  // namespace platform::gfx
