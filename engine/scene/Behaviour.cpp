/*
 * Stores the enabled flag and hands routines and named delayed calls to the World. They are
 * started with this behaviour as their owner, while a single routine is stopped or queried by its
 * id alone.
 */
#include "engine/scene/Behaviour.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

Behaviour::Behaviour() { isBehaviour_ = true; }

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before Attach sets the owner, as in a derived constructor, only the flag changes and the
    // World hears nothing.
    if (owner_) World::Get().OnComponentActiveChanged(this);
}

RoutineId Behaviour::StartRoutine(Routine routine) { return World::Get().StartRoutine(this, std::move(routine)); }
void Behaviour::StopRoutine(RoutineId id) { World::Get().StopRoutine(id); }
void Behaviour::StopAllRoutines() { World::Get().StopRoutines(this); }
bool Behaviour::IsRunning(RoutineId id) const { return World::Get().RoutineRunning(id); }

void Behaviour::Invoke(const std::string& name, double delay, std::function<void()> fn, double repeat) {
    World::Get().AddInvoke(this, name, delay, std::move(fn), repeat);
}
void Behaviour::CancelInvoke(const std::string& name) { World::Get().CancelInvoke(this, &name); }
void Behaviour::CancelInvoke() { World::Get().CancelInvoke(this, nullptr); }
bool Behaviour::IsInvoking(const std::string& name) const { return World::Get().IsInvoking(this, name); }

}  // namespace engine
