#pragma once

namespace Lumora {

// Registers the on-screen game-pad's components by name, for prefabs and cloning.
void RegisterControlsComponents();

}  // namespace Lumora
