#pragma once

namespace Zel {

// Registers the campaign flow's component types (the game manager, the main screen and its
// views) by name, for scenes and templates.
void RegisterFlowComponents();

}  // namespace Zel
