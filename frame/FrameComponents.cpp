#include "frame/FrameComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "frame/GameManager.h"
#include "frame/PopupQueue.h"
#include "frame/Popup_Confirm.h"

namespace Lumora {

void RegisterFrameComponents() {
  using Engine::ComponentRegistry;
  ComponentRegistry::Register<GameManager>("GameManager");
  ComponentRegistry::Register<GameCanvas>("GameCanvas");
  ComponentRegistry::Register<Popup_Confirm>("Popup_Confirm");
  ComponentRegistry::Register<PopupQueue::Runner>("PopupQueue.Runner");
}

}  // namespace Lumora
