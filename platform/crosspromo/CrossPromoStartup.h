#pragma once

namespace Zel {

// Registers the video panel and its player by class name, for templates.
void RegisterCrossPromoComponents();

// Registers the start-up hooks that run after the first scene has loaded: the list's (download
// and load-completed step) and the video cache's (its hidden object). Call once, before the
// phases run.
void RegisterCrossPromoStartupHooks();

}  // namespace Zel
