#pragma once
// Component: one role of a scene object. The engine calls its hooks:
//   Awake       when its object is first active (once)
//   OnEnable    each time it becomes active and enabled
//   Start       once, before its first Update
//   Update / FixedUpdate / LateUpdate   every frame / physics step / frame after routines
//   OnDisable   each time it stops being active and enabled
//   OnDestroy   at the end of the frame in which it or its object was destroyed
// Inactive objects run no hooks. Components with a lower ExecutionOrder run first.
//
// The engine calls Start, Update, FixedUpdate and LateUpdate only on types that override them
// (HooksOf below), so an override must not call these base versions.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/engine/events.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

namespace platform {

class Engine;
class ComponentRegistry;
class SceneObject;
class PreferenceStore;
class TimeState;
namespace detail {
class SceneReader;
}

// The per-frame hooks a type overrides. A hook the type cannot be seen to inherit unchanged
// (a private override, an overload) counts as overridden.
enum HookMask : std::uint8_t {
  kHookStart = 1,
  kHookUpdate = 2,
  kHookFixedUpdate = 4,
  kHookLateUpdate = 8,
  kAllHooks = 15,
};

class Component;

template <class T>
constexpr std::uint8_t HooksOf() {
  using Plain = void (Component::*)();
  std::uint8_t hooks = kAllHooks;
  if constexpr (requires { requires std::is_same_v<decltype(&T::Start), Plain>; }) hooks &= ~kHookStart;
  if constexpr (requires { requires std::is_same_v<decltype(&T::Update), Plain>; }) hooks &= ~kHookUpdate;
  if constexpr (requires { requires std::is_same_v<decltype(&T::FixedUpdate), Plain>; }) hooks &= ~kHookFixedUpdate;
  if constexpr (requires { requires std::is_same_v<decltype(&T::LateUpdate), Plain>; }) hooks &= ~kHookLateUpdate;
  return hooks;
}

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  SceneObject& Object() const { return *object_; }
  Engine& GetEngine() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  // Destroy() was called on it or its object; it runs no more hooks.
  bool IsDestroyPending() const { return destroy_pending_; }

  const LifeToken& Life() const { return life_; }

  // Lower runs earlier, within each hook (Awake of one scene load, Start, Update, ...).
  virtual int ExecutionOrder() const { return 0; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  virtual void OnCollisionEnter(const ContactEvent&) {}
  virtual void OnTriggerEnter(const ContactEvent&) {}
  virtual void OnTriggerStay(const ContactEvent&) {}
  virtual void OnTriggerExit(const ContactEvent&) {}
  virtual void OnTriggerEnter2D(const ContactEvent&) {}
  virtual void OnTriggerExit2D(const ContactEvent&) {}

  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}

  // Routines owned by this component; they stop when its object is deactivated or destroyed.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Calls fn after this much scaled time, unless this component is destroyed first.
  void Invoke(std::function<void()> fn, double seconds);
  void CancelInvoke();
  bool IsInvoking() const;

  template <class T>
  T* GetComponent() const;

 protected:
  void Log(std::string_view line) const;
  PreferenceStore& Prefs() const;
  TimeState& Time() const;

 private:
  friend class SceneObject;
  friend class Engine;
  friend class ComponentRegistry;
  friend class detail::SceneReader;

  SceneObject* object_ = nullptr;
  std::uint64_t serial_ = 0;
  int order_ = 0;  // ExecutionOrder(), cached when the engine registers it
  std::uint8_t hooks_ = kAllHooks;  // HooksOf<T>(), set where the type is known
  std::uint8_t listed_ = 0;  // the engine's hook lists that hold it
  LifeToken life_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;          // OnEnable has run without a matching OnDisable
  bool destroy_pending_ = false;
  bool destroyed_ = false;
};

}  // namespace platform
