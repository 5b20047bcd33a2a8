#pragma once
// Animator: an animation controller whose bool parameters drive keyframed transform motions.
// Each motion belongs to one parameter: while it is true the motion plays forward to its last
// key and holds there; set false, it plays back to its first key and holds. So a gate whose
// "GateOpen" turns true swings open, and closes again when it turns false — from wherever it
// was, without a jump. Motions run on scaled time (a paused game holds them) times speed.
//
//   {"type": "Animator",
//    "parameters": [{"name": "GateOpen", "value": false}],
//    "motions": [{"parameter": "GateOpen", "target": "Bar", "ease": "InOutSine",
//                 "keys": [{"time": 0, "rotation": [0, 0, 0]}, {"time": 1.5, "rotation": [0, 0, 80]}]}]}
//
// A key gives any of position, rotation (Euler degrees) and scale, local to the target's parent;
// a channel that the first key gives, every key must give. The target is a child path from the
// animator's object ("" is the object itself).
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/field_codec.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/tween/ease.h"

namespace platform {

class ComponentRegistry;

struct AnimatorParameter {
  std::string name;
  bool value = false;
};

struct AnimationKey {
  float time = 0.0f;  // seconds from the motion's start; ascending, the first at 0
  Vec3 position{0.0f};
  Vec3 rotation{0.0f};
  Vec3 scale{1.0f};
};

struct AnimatorMotion {
  std::string parameter;
  std::string target;
  Ease ease = Ease::Linear;  // over the whole motion, both ways
  std::vector<AnimationKey> keys;
  bool has_position = false, has_rotation = false, has_scale = false;  // from the keys

  float Duration() const { return keys.empty() ? 0.0f : keys.back().time; }
};

class Animator : public Component {
 public:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorMotion> motions;
  float speed = 1.0f;

  // An unknown name is logged and changes nothing (GetBool gives false).
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  bool HasParameter(std::string_view name) const;
  // Seconds into motion i (0: at its first key, Duration(): at its last).
  float MotionTime(std::size_t i) const { return i < times_.size() ? times_[i] : 0.0f; }
  // Whether any motion is still on its way.
  bool IsPlaying() const;

  void Awake() override;
  void Update() override;

 private:
  const AnimatorParameter* Find(std::string_view name) const;
  void Resolve();
  void Apply(std::size_t i);

  std::vector<float> times_;
  std::vector<Ref<SceneObject>> targets_;
};

void RegisterAnimationComponents(ComponentRegistry& registry);

template <>
struct FieldCodec<AnimatorParameter> {
  static void Read(JsonView j, const FieldContext& context, AnimatorParameter& out);
  static Json Write(const AnimatorParameter& v);
};
template <>
struct FieldCodec<AnimatorMotion> {
  static void Read(JsonView j, const FieldContext& context, AnimatorMotion& out);
  static Json Write(const AnimatorMotion& v);
};

}  // namespace platform
