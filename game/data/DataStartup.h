#pragma once

namespace Zel {

// Registers the game data's start-up hooks (after the first scene has loaded): the game
// configuration's download and apply step, and the game profile record with its first-session
// preset. Call once, before the phases run.
void RegisterDataStartupHooks();

}  // namespace Zel
