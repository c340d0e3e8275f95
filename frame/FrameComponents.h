#pragma once

namespace Lumora {

// Registers the frame's component types by name, for scenes and templates. Called once at
// start-up (and by tests) before anything is loaded.
void RegisterFrameComponents();

// Registers the frame's own start-up hooks (online timers, audio manager, notifications) for
// the phase after the first scene has loaded.
void RegisterFrameStartupHooks();

}  // namespace Lumora
