#pragma once

namespace Infrastructure {

// Registers the services' start-up hooks with the frame's start-up phases: the boot loader's own
// hooks, and after the first scene has loaded the profile's loader steps, local push and the
// services configuration (loaded at start so that a stored debug mode takes effect). Call once,
// before the phases run; the loader's hooks need no separate registration.
void RegisterServicesStartupHooks();

// Registers the services' component types by name.
void RegisterServicesComponents();

}  // namespace Infrastructure
