/*
 * Supplies an asset check that simply completes one frame later.
 */
#include "platform/scenes/DeliveryEx.h"

namespace Zel {

Engine::Routine DeliveryEx::CheckAssets() {
  co_await Engine::NextFrame();
}

}  // namespace Zel
