#pragma once

namespace Lumora {

// The frame layer's registration entries (the engine's first): its modules' component types
// (frame, UI kit, on-screen controls, paths, console), and its start-up hooks.
void RegisterFrameLayer();
void RegisterFrameLayerStartupHooks();

}  // namespace Lumora
