#pragma once

namespace Zel {

// Registers the land screens' component types by name (their templates and the land scenes use
// them) and installs how the main screen's land button opens the land.
void RegisterLandComponents();

}  // namespace Zel
