#pragma once

namespace Zel {

// Registers the currency counters, the particle managers and the gem magnet by name for prefabs.
void RegisterPresenterComponents();

}  // namespace Zel
