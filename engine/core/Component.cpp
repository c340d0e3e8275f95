/*
 * Handles a component's enabled state and the routines it owns. Enabling and disabling are passed
 * to the World only while the owner is active; routines are started through Routines and stay tied
 * to this component until cancelled or forgotten.
 */
#include "engine/core/Component.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"

namespace Engine {

Component::~Component() {
  // The list is moved out first, so the loop stays valid even if a Cancel leads back to
  // ForgetRoutine, which erases from routines_.
  auto rs = std::move(routines_);
  for (auto& r : rs) r->Cancel();
}

const std::string& Component::Name() const {
  return owner_->Name();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The flag is already stored, so on an inactive object only the wish is recorded and no
  // activation call is made here.
  if (!owner_->ActiveInHierarchy() || destroying_) return;
  if (enabled)
    World::Get().Activate(this);
  else
    World::Get().Deactivate(this);
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !destroying_ && owner_ && owner_->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  RoutineHandle h = routine.Release();
  if (!h) return h;
  if (!IsActiveAndEnabled()) {
    Log::Warning("A routine can't start on the inactive component of " + Name());
    h->Cancel();
    // The caller gets a cancelled handle, not an empty one; an empty handle comes back only for an
    // empty routine.
    return h;
  }
  Routines::Start(h, this);
  return h;
}

void Component::StopRoutine(const RoutineHandle& routine) {
  if (!routine) return;
  routine->Cancel();
  ForgetRoutine(routine.get());
  // Routines it awaited were stopped with it: drop them from the list as well.
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [](const RoutineHandle& h) { return h->Finished(); }),
                  routines_.end());
}

void Component::StopAllRoutines() {
  auto rs = std::move(routines_);
  routines_.clear();
  for (auto& r : rs) r->Cancel();
}

void Component::ForgetRoutine(RoutineState* r) {
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [r](const RoutineHandle& h) { return h.get() == r; }),
                  routines_.end());
}

}  // namespace Engine
