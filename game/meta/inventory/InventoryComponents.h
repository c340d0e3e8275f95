#pragma once

namespace Zel {

// Registers the inventory bar and its reward popup by name (the main screen and the popup's
// template use them).
void RegisterInventoryComponents();

}  // namespace Zel
