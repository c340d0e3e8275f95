#pragma once

namespace Zel {

// Registers the track pieces with the component registry (prefabs, cloning). The app calls it
// once at start, beside the race's own registration.
void RegisterPieceComponents();

}  // namespace Zel
