#pragma once

namespace Lumora {

// Registers the UI toolkit's components by name, for prefabs and cloning.
void RegisterFrameUiComponents();

}  // namespace Lumora
