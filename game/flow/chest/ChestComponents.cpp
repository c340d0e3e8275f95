/*
 * Puts the chest popup and the reward popup it opens into the component registry under their class
 * names.
 */
#include "game/flow/chest/ChestComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/flow/chest/Popup_Chest.h"
#include "game/flow/chest/Popup_Rewards.h"

namespace Zel {

void RegisterChestComponents() {
  Engine::ComponentRegistry::Register<Popup_Chest>("Popup_Chest");
  Engine::ComponentRegistry::Register<Popup_Rewards>("Popup_Rewards");
}

}  // namespace Zel
