/*
 * Passes a component's requests on to the engine, which owns the routines, delayed calls and
 * callback dispatch; the component itself keeps only its state and its life cell.
 */
#include "engine/core/Component.hpp"

#include "engine/core/ComponentType.hpp"
#include "engine/core/EngineAccess.hpp"
#include "engine/core/Log.hpp"

namespace engine {

// The flag is cleared first, because the cell must not be touched after Release.
Component::~Component() {
  life_->alive = false;
  life_->Release();
}

Transform& Component::GetTransform() const { return owner_->GetTransform(); }

// OnEnable or OnDisable can run before this returns; on an inactive object only the flag changes.
void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  EngineAccess::SyncComponent(*this);
}

const std::string& Component::TypeName() const {
  static const std::string kUnknown;
  return type_ ? type_->name : kUnknown;
}

RoutineId Component::StartRoutine(Routine routine) {
  return EngineAccess::AddRoutine(*this, routine.Release());
}

void Component::StopRoutine(RoutineId id) { EngineAccess::StopRoutine(id); }
void Component::StopAllRoutines() { EngineAccess::StopRoutines(*this); }

void Component::Invoke(std::function<void()> fn, float seconds) {
  EngineAccess::AddDelayed(this, seconds, std::move(fn));
}

void Component::Invoke(std::string_view method, float seconds) {
  const MethodInfo* m = type_ ? type_->FindMethod(method) : nullptr;
  if (!m) {
    Log::Error("Invoke: " + TypeName() + " on " + owner_->Name() + " has no method " + std::string(method));
    return;
  }
  // Capturing `this` is sound because the engine drops the call once its owner is destroyed.
  EngineAccess::AddDelayed(this, seconds, [this, m] { m->call(*this, {}); });
}

void Component::CancelInvoke() { EngineAccess::CancelDelayed(*this); }

}  // namespace engine
