#pragma once

namespace Zel {

// Registers the meta game's component types by name, for scenes and templates.
void RegisterMetaComponents();

}  // namespace Zel
