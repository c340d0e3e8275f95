#pragma once

namespace Zel {

// Registers the race's component types (and the scene-loading popup) by name for prefabs.
void RegisterRaceComponents();

}  // namespace Zel
