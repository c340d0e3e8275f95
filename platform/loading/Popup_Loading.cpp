#include "platform/loading/Popup_Loading.h"

#include "engine/device/Application.h"
#include "frame/GameManager.h"
#include "frame/MobileNotification.h"
#include "frame/ui/UiShowHide.h"
#include "services/analytics/Analytics.h"
#include "services/config/Config.h"

namespace Zel {

Engine::Ref<Popup_Loading> Popup_Loading::instance;
int32_t Popup_Loading::count = 0;

void Popup_Loading::Show() {
  ++count;
  if (instance) return;
  instance = Lumora::GameManager::OpenPopup<Popup_Loading>();
  if (instance) Infrastructure::Analytics::Design::NewUniqueEvent("app_loading_open");
}

void Popup_Loading::Hide() {
  if (!instance || UpdateForced()) return;
  if (--count > 0) return;
  Lumora::GameManager::ClosePopup(instance.Get());
  instance = nullptr;
  Infrastructure::Analytics::Design::NewUniqueEvent("app_loading_closed");
}

bool Popup_Loading::UpdateForced() {
  return Infrastructure::Config::Update().mode == Infrastructure::Update::Mode::Force;
}

void Popup_Loading::ResetAll() {
  instance = nullptr;
  count = 0;
}

void Popup_Loading::OnStart() {
  if (updateButton)
    updateButton->onClick.Add([] {
      Lumora::SocialAndSharing::OpenPage();
      Engine::Application::Quit();
    });
  if (instance) Lumora::UiShowHide::ShowAll(&GetTransform());
}

void Popup_Loading::OnFrame() {
  const bool forced = UpdateForced();
  if (updateObject && updateObject->ActiveSelf() != forced) updateObject->SetActive(forced);
  if (defaultObject && defaultObject->ActiveSelf() == forced) defaultObject->SetActive(!forced);
  // Screens opened after it (the main state at the end of loading) must not cover it.
  GetTransform().SetAsLastSibling();
}

void Popup_Loading::OnDestroy() {
  // Closed by someone else (all popups closed at once): its open requests go with it, or the
  // next one would need Hides that nobody makes.
  if (instance.Get() != this) return;
  instance = nullptr;
  count = 0;
}

}  // namespace Zel
