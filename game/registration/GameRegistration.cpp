/*
 * Gathers the registration calls of the game's modules into two lists, one for component types and
 * one for start-up hooks, so a new module is added to the list it needs.
 */
#include "game/registration/GameRegistration.h"

#include "game/data/DataStartup.h"
#include "game/flow/FlowComponents.h"
#include "game/flow/daily/DailyStartup.h"
#include "game/flow/result/ResultComponents.h"
#include "game/meta/MetaComponents.h"
#include "game/meta/land/LandComponents.h"
#include "game/meta/shop/ShopComponents.h"
#include "game/race/RaceComponents.h"
#include "game/race/pieces/PieceComponents.h"
#include "game/tuning/LiveTuning.h"
#include "platform/PlatformRegistration.h"

namespace Zel {

void RegisterGameLayer() {
  Platform::RegisterPlatformLayer();
  RegisterRaceComponents();
  RegisterPieceComponents();
  RegisterMetaComponents();
  // The flow brings the inventory, the daily reward and the chest.
  RegisterFlowComponents();
  RegisterResultComponents();
  RegisterShopComponents();
  RegisterLandComponents();
}

void RegisterGameLayerStartupHooks() {
  // Keep this call first: the header promises the hooks of the layers below ahead of the game's.
  Platform::RegisterPlatformLayerStartupHooks();
  RegisterDataStartupHooks();
  RegisterDailyStartupHooks();
  LiveTuning::RegisterStartupHooks();
}

}  // namespace Zel
