#pragma once

namespace Lumora {

// Registers the UI particle layer and emitter by name for prefabs.
void RegisterUiParticleComponents();

}  // namespace Lumora
