#pragma once

namespace Zel {

// Registers the chest and reward popups by class name, so their templates load.
void RegisterChestComponents();

}  // namespace Zel
