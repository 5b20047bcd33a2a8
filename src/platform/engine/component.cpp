/*
 * Implements the calls a component makes on its engine: enabling, routines, delayed calls, logging
 * and shared services. Most forward through the owning object, so object_ must be set first;
 * SetEnabled also keeps the component's own state.
 */
#include "platform/engine/component.h"

#include "platform/engine/engine.h"

namespace platform {

Component::~Component() = default;

Engine& Component::GetEngine() const { return object_->GetEngine(); }

// The flag is stored even when the object is inactive, not yet awoken or being destroyed, but then
// no hook runs here.
void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!object_ || !object_->ActiveInHierarchy() || !awoken_ || destroy_pending_) return;
  if (enabled && !live_) {
    // live_ changes before the hook, so an OnEnable that disables its own component still gets the
    // matching OnDisable.
    live_ = true;
    GetEngine().LiveChanged();
    OnEnable();
  } else if (!enabled && live_) {
    live_ = false;
    GetEngine().LiveChanged();
    OnDisable();
  }
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && object_ && object_->ActiveInHierarchy() && !destroy_pending_;
}

// enabled_ is not checked, so a disabled component on an active object can start routines.
RoutineHandle Component::StartRoutine(Routine routine) {
  if (!object_ || !object_->ActiveInHierarchy() || destroy_pending_) {
    Log("routine not started: object " + object_->Path() + " is inactive");
    return {};
  }
  Engine& engine = GetEngine();
  return engine.Routines().Start(*this, std::move(routine), engine.Time());
}

void Component::StopRoutine(RoutineHandle handle) { GetEngine().Routines().Stop(handle); }
void Component::StopAllRoutines() { GetEngine().Routines().StopAll(*this); }

void Component::Invoke(std::function<void()> fn, double seconds) { GetEngine().Invoke(*this, std::move(fn), seconds); }
void Component::CancelInvoke() { GetEngine().CancelInvokes(*this); }
bool Component::IsInvoking() const { return GetEngine().HasInvokes(*this); }

void Component::Log(std::string_view line) const { GetEngine().Log().Write(line); }
PreferenceStore& Component::Prefs() const { return GetEngine().Prefs(); }
TimeState& Component::Time() const { return GetEngine().Time(); }

}  // namespace platform
