/*
 * Ties each counter and gem component class to the name it is looked up by, after the frame's own
 * UI particle components have been registered.
 */
#include "game/meta/presenters/PresenterComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "frame/ui/particles/FrameUiParticleComponents.h"
#include "game/meta/presenters/UIGem.h"
#include "game/meta/presenters/UiGemFlight.h"
#include "game/meta/presenters/UiPressFeedback.h"
#include "game/meta/presenters/UiResourceParticleManager.h"
#include "game/meta/presenters/UiResourcePresenter.h"

namespace Zel {

void RegisterPresenterComponents() {
  using Engine::ComponentRegistry;
  Lumora::RegisterUiParticleComponents();
  // The names are plain strings, independent of the class names: renaming a class leaves them
  // alone, while changing a string cuts off the prefabs that use it.
  ComponentRegistry::Register<UiGemsPresenter>("UiGemsPresenter");
  ComponentRegistry::Register<UiKeysPresenter>("UiKeysPresenter");
  ComponentRegistry::Register<UiCoinsPresenter>("UiCoinsPresenter");
  ComponentRegistry::Register<UiScoresPresenter>("UiScoresPresenter");
  ComponentRegistry::Register<UiResourceParticleManager>("UiResourceParticleManager");
  ComponentRegistry::Register<UIGem>("UIGem");
  ComponentRegistry::Register<UiGemFlight>("UiGemFlight");
  ComponentRegistry::Register<UiPressFeedback>("UiPressFeedback");
}

}  // namespace Zel
