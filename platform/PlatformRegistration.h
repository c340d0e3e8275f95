#pragma once

namespace Platform {

// The platform layer's registration entries (the services' first): the bridges, the loading
// popups and the cross-promotion, their component types and start-up hooks.
void RegisterPlatformLayer();
void RegisterPlatformLayerStartupHooks();

}  // namespace Platform
