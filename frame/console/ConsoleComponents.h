#pragma once

namespace Lumora {

// Registers the console's component type by name (its template names it).
void RegisterConsoleComponents();

}  // namespace Lumora
