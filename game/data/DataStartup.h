#pragma once

namespace Zel {

// Registers the game data's start-up hooks (after the first scene has loaded): the game
// configuration's download and apply step, and the game profile record with its first-session
// preset. Call once, before the phases run. It installs the accessors below as well.
void RegisterDataStartupHooks();

// Lets the platform's services reach the game's records they work on (the cross-promotion
// settings inside the game configuration).
void InstallDataAccessors();

}  // namespace Zel
