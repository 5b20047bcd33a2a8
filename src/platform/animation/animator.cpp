/*
 * Reads keyframed motions from JSON and plays them on scene objects according to bool parameters.
 * Resolve finds each motion's target, and times_ and targets_ run parallel to motions by index.
 * Awake places every motion at the end its parameter asks for; Update then moves each time towards
 * its goal, which is the duration when the parameter is true and 0 when false, and Apply turns
 * that time into a pose. SetBool only stores the value, so the movement starts with the next
 * Update.
 */
#include "platform/animation/animator.h"

#include <algorithm>

#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"

namespace platform {
namespace {

// t is not clamped: from 0 to 10 with t 1.1 gives 11, which the overshooting eases rely on.
template <class T>
T Lerp(const T& a, const T& b, float t) {
  return a + (b - a) * t;
}

// Reads the named keys of an object, each with its codec; anything else is a fault.
void ReadKey(JsonView j, const FieldContext& context, AnimationKey& key, bool& position, bool& rotation, bool& scale) {
  if (!j.is_object()) ThrowExpected("an object with time and position, rotation or scale", j);
  // The flags tell the caller which channels the key really gave, since a channel left out keeps
  // its default in key.
  position = rotation = scale = false;
  bool timed = false;
  for (auto& [name, value] : j.items()) {
    try {
      if (name == "time") FieldCodec<float>::Read(value, context, key.time), timed = true;
      else if (name == "position") FieldCodec<Vec3>::Read(value, context, key.position), position = true;
      else if (name == "rotation") FieldCodec<Vec3>::Read(value, context, key.rotation), rotation = true;
      else if (name == "scale") FieldCodec<Vec3>::Read(value, context, key.scale), scale = true;
      else throw FieldError("unknown key (expected time, position, rotation, scale)");
    } catch (const FieldError& e) {
      // Each level puts its own name in front, so a fault in the third key reads "keys: item 2:
      // time: missing".
      throw FieldError(std::string(name) + ": " + e.what());
    }
  }
  if (!timed) throw FieldError("time: missing");
}

}  // namespace

// Fills a local value and moves it to out at the very end, so a fault leaves out as it was.
void FieldCodec<AnimatorParameter>::Read(JsonView j, const FieldContext& context, AnimatorParameter& out) {
  if (!j.is_object()) ThrowExpected("an object with name and value", j);
  AnimatorParameter p;
  for (auto& [key, value] : j.items()) {
    try {
      if (key == "name") FieldCodec<std::string>::Read(value, context, p.name);
      else if (key == "value") FieldCodec<bool>::Read(value, context, p.value);
      else throw FieldError("unknown key (expected name, value)");
    } catch (const FieldError& e) {
      throw FieldError(std::string(key) + ": " + e.what());
    }
  }
  if (p.name.empty()) throw FieldError("name: expected a parameter name");
  out = std::move(p);
}

Json FieldCodec<AnimatorParameter>::Write(const AnimatorParameter& v) { return Json{{"name", v.name}, {"value", v.value}}; }

void FieldCodec<AnimatorMotion>::Read(JsonView j, const FieldContext& context, AnimatorMotion& out) {
  if (!j.is_object()) ThrowExpected("an object with parameter, target and keys", j);
  AnimatorMotion m;
  bool keyed = false;
  for (auto& [key, value] : j.items()) {
    try {
      if (key == "parameter") {
        FieldCodec<std::string>::Read(value, context, m.parameter);
      } else if (key == "target") {
        FieldCodec<std::string>::Read(value, context, m.target);
      } else if (key == "ease") {
        FieldCodec<Ease>::Read(value, context, m.ease);
      } else if (key == "keys") {
        if (!value.is_array() || value.empty()) ThrowExpected("a list of at least one key", value);
        // Separates a missing list from a given one, because the check after the loop can't see
        // which keys were read.
        keyed = true;
        for (std::size_t i = 0; i < value.size(); ++i) {
          try {
            AnimationKey k;
            bool p = false, r = false, s = false;
            ReadKey(value[i], context, k, p, r, s);
            if (i == 0) {
              // With the first key at 0, the last key's time is the whole duration and time 0 is
              // exactly the first pose.
              if (k.time != 0.0f) throw FieldError("time: the first key is at 0");
              if (!p && !r && !s) throw FieldError("expected position, rotation or scale");
              m.has_position = p, m.has_rotation = r, m.has_scale = s;
            } else {
              // The channel flags are stored once per motion, so Apply can blend any two
              // neighbouring keys without asking what each one holds.
              if (p != m.has_position || r != m.has_rotation || s != m.has_scale)
                throw FieldError("gives other channels than the first key (every key gives the same)");
              // Strictly rising times keep the span between neighbouring keys above zero, which
              // Apply divides by.
              if (k.time <= m.keys.back().time) throw FieldError("time: expected later than the key before");
            }
            m.keys.push_back(k);
          } catch (const FieldError& e) {
            throw FieldError("item " + std::to_string(i) + ": " + e.what());
          }
        }
      } else {
        throw FieldError("unknown key (expected parameter, target, ease, keys)");
      }
    } catch (const FieldError& e) {
      throw FieldError(std::string(key) + ": " + e.what());
    }
  }
  if (m.parameter.empty()) throw FieldError("parameter: expected the name of a bool parameter");
  if (!keyed) throw FieldError("keys: missing");
  out = std::move(m);
}

// Writes only the channels the motion has; writing defaults for the others would make them count
// as given on the next read.
Json FieldCodec<AnimatorMotion>::Write(const AnimatorMotion& v) {
  Json keys = Json::array();
  for (const AnimationKey& k : v.keys) {
    Json key{{"time", k.time}};
    if (v.has_position) key["position"] = FieldCodec<Vec3>::Write(k.position);
    if (v.has_rotation) key["rotation"] = FieldCodec<Vec3>::Write(k.rotation);
    if (v.has_scale) key["scale"] = FieldCodec<Vec3>::Write(k.scale);
    keys.push_back(std::move(key));
  }
  return Json{{"parameter", v.parameter}, {"target", v.target}, {"ease", FieldCodec<Ease>::Write(v.ease)}, {"keys", keys}};
}

// With duplicate names the first one wins. The pointer is valid only until the parameters list
// changes.
const AnimatorParameter* Animator::Find(std::string_view name) const {
  for (const AnimatorParameter& p : parameters)
    if (p.name == name) return &p;
  return nullptr;
}

bool Animator::HasParameter(std::string_view name) const { return Find(name) != nullptr; }

bool Animator::GetBool(std::string_view name) const {
  const AnimatorParameter* p = Find(name);
  return p && p->value;
}

void Animator::SetBool(std::string_view name, bool value) {
  // Find is const for the getters' sake; here the animator itself is not const, so writing through
  // the result is allowed.
  if (auto* p = const_cast<AnimatorParameter*>(Find(name))) {
    p->value = value;
    return;
  }
  GetEngine().Log().Error("Animator " + Object().Path() + ": no parameter '" + std::string(name) + "'");
}

// Faults are logged and the other motions go on. A motion without a target is skipped by Apply,
// and one with an unknown parameter reads false and so rests at its first key.
void Animator::Resolve() {
  targets_.assign(motions.size(), Ref<SceneObject>());
  for (std::size_t i = 0; i < motions.size(); ++i) {
    const AnimatorMotion& m = motions[i];
    SceneObject* target = m.target.empty() ? &Object() : Object().FindChild(m.target);
    if (!target)
      GetEngine().Log().Error("Animator " + Object().Path() + ": motion " + std::to_string(i) + " has no target '" + m.target + "'");
    if (!Find(m.parameter))
      GetEngine().Log().Error("Animator " + Object().Path() + ": motion " + std::to_string(i) + " plays on '" + m.parameter +
                              "', which is not a parameter");
    targets_[i] = target;
  }
}

void Animator::Awake() {
  Resolve();
  // Stand in the pose of the parameters' starting values.
  times_.assign(motions.size(), 0.0f);
  for (std::size_t i = 0; i < motions.size(); ++i) {
    // A parameter that starts true puts its motion at the last key at once, so a gate that begins
    // open does not swing open on load.
    if (GetBool(motions[i].parameter)) times_[i] = motions[i].Duration();
    Apply(i);
  }
}

bool Animator::IsPlaying() const {
  // Also bounded by times_, which can be shorter than motions until the next Update rebuilds it.
  for (std::size_t i = 0; i < motions.size() && i < times_.size(); ++i) {
    const float goal = GetBool(motions[i].parameter) ? motions[i].Duration() : 0.0f;
    // Exact comparison works because Update clamps the time to the goal itself.
    if (times_[i] != goal) return true;
  }
  return false;
}

void Animator::Update() {
  if (times_.size() != motions.size()) Awake();  // motions replaced at run time
  // A negative speed counts as 0 and holds the motions; it does not run them backwards.
  const float step = Time().DeltaTime() * std::max(speed, 0.0f);
  if (step <= 0.0f) return;
  for (std::size_t i = 0; i < motions.size(); ++i) {
    const float goal = GetBool(motions[i].parameter) ? motions[i].Duration() : 0.0f;
    float& t = times_[i];
    if (t == goal) continue;
    // Steps from wherever the time stands and stops on the goal. With goal 1.5 and step 0.1, 1.45
    // becomes 1.5; if the parameter turns false at 0.6, the next value is 0.5.
    t = t < goal ? std::min(t + step, goal) : std::max(t - step, goal);
    Apply(i);
  }
}

// Poses the target of motion i from times_[i]. Resolve must have run for the current motions,
// since targets_ is indexed without a check.
void Animator::Apply(std::size_t i) {
  SceneObject* target = targets_[i].Get();
  const AnimatorMotion& m = motions[i];
  if (!target || m.keys.empty()) return;
  const float duration = m.Duration();
  // The ease bends the whole motion; keys are then met at their eased times.
  const float t = duration > 0.0f ? Evaluate(m.ease, times_[i] / duration) * duration : 0.0f;
  // Finds the key pair around t, stopping at the last pair. With keys at 0, 1 and 3, t 1.5 picks
  // the pair 1 and 3 and f becomes 0.25; an overshoot to 3.2 stays on that pair with f 1.1.
  std::size_t k = 0;
  while (k + 2 < m.keys.size() && m.keys[k + 1].time <= t) ++k;
  const AnimationKey& a = m.keys[k];
  // With a single key both ends are the same one, so the span is 0 and f stays 0.
  const AnimationKey& b = m.keys[std::min(k + 1, m.keys.size() - 1)];
  const float span = b.time - a.time;
  // Back and elastic eases overshoot past the ends; let the pose overshoot with them.
  const float f = span > 0.0f ? (t - a.time) / span : 0.0f;
  if (m.has_position) target->SetLocalPosition(Lerp(a.position, b.position, f));
  // Angles blend as written, so a key pair 0 to 270 turns three quarters, not a quarter back.
  if (m.has_rotation) target->SetLocalEulerAngles(Lerp(a.rotation, b.rotation, f));
  if (m.has_scale) target->SetLocalScale(Lerp(a.scale, b.scale, f));
}

// Binds the JSON field names to the members; the codecs above read and write the two lists.
void RegisterAnimationComponents(ComponentRegistry& registry) {
  registry.Register<Animator>("Animator")
      .Field("parameters", &Animator::parameters)
      .Field("motions", &Animator::motions)
      .Field("speed", &Animator::speed);
}

}  // namespace platform
