#pragma once

namespace Zel {

// Registers the shop's component types by name (its prefabs and scene use them) and installs
// how the main screen's shop button opens the shop.
void RegisterShopComponents();

}  // namespace Zel
