#pragma once

namespace Infrastructure {

// The services layer's registration entries (the frame's first): component types of the
// services and their helpers, and the services' start-up hooks (the loader's with them).
void RegisterServicesLayer();
void RegisterServicesLayerStartupHooks();

}  // namespace Infrastructure
