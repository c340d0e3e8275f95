#pragma once

namespace Lumora {

// Registers the frame's component types by name, for scenes and templates. Called once at
// start-up (and by tests) before anything is loaded.
void RegisterFrameComponents();

}  // namespace Lumora
