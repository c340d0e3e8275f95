#include "game/meta/Inventory.h"

#include "game/data/Config.h"
#include "game/data/Profile.h"

namespace Zel {

bool Inventory::IsReady() {
  const auto& needed = Config::Inventory().neededWinsCount;
  const int32_t step = Profile::InventoryStep();
  if (step < 0 || static_cast<size_t>(step) >= needed.size()) return false;
  return Profile::WinCount() == needed[static_cast<size_t>(step)];
}

}  // namespace Zel
