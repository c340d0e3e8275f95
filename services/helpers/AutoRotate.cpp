/*
 * Adds a turn per frame, scaled by elapsed time, whatever the frame rate.
 */
#include "services/helpers/AutoRotate.h"

#include "engine/core/Time.h"

namespace Infrastructure {

void AutoRotate::OnFrame() {
  GetTransform().Rotate(rotation * Engine::Time::DeltaTime(), space == Space::World);
}

}  // namespace Infrastructure
