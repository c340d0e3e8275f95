#pragma once

namespace Zel {

// The game layer's registration entries, called by every program (the game, the lab, the
// benchmarks, the test contexts) before the first frame; each calls the platform's first, so
// every layer below is registered too.
// Component types of the race, its pieces, the meta screens and the flow.
void RegisterGameLayer();
// The game's start-up hooks (configuration and profile, daily reward, live tuning) after those
// of the layers below.
void RegisterGameLayerStartupHooks();

}  // namespace Zel
