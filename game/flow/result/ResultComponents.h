#pragma once

namespace Zel {

// Registers the result, pause, continue, lose, rating and settings screens by class name, so
// their templates load.
void RegisterResultComponents();

}  // namespace Zel
