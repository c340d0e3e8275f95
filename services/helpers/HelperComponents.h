#pragma once

namespace Infrastructure {

// Registers the scene-object helpers by name, for prefabs and cloning.
void RegisterHelperComponents();

}  // namespace Infrastructure
