/*
 * Shows a popup when a main screen opens without a network, and keeps it open until the network is
 * back. OnStateOpened decides whether to open it, using a minimum level kept in the key-value
 * store. The back button goes through TryClose, which either closes the popup or starts a shake
 * that OnFrame plays out.
 */
#include "platform/loading/Popup_Internet.h"

#include "engine/core/Time.h"
#include "engine/device/Application.h"
#include "engine/device/KeyValueStore.h"
#include "engine/util/Random.h"
#include "frame/AudioManager.h"
#include "frame/GameManager.h"
#include "frame/ui/UiShowHide.h"
#include "services/profile/Profile.h"

namespace Zel {

int32_t Popup_Internet::MinLevel() {
  return Engine::KeyValueStore::Main().GetInt(kMinLevelKey, 0);
}

void Popup_Internet::SetMinLevel(int32_t level) {
  Engine::KeyValueStore::Main().SetInt(kMinLevelKey, level);
}

void Popup_Internet::OnStateOpened(Lumora::GameState* state) {
  if (!state || !state->GetSceneObject()) return;
  // The minimum itself qualifies: with 5 stored, level 4 gets no popup and level 5 does.
  if (Infrastructure::Profile::Level() < MinLevel()) return;
  if (Engine::Application::InternetReachability() !=
      Engine::Application::NetworkReachability::NotReachable)
    return;
  if (state->GetSceneObject()->Name().find("Main") == std::string::npos) return;
  Lumora::GameManager::OpenPopup<Popup_Internet>();
}

void Popup_Internet::OnStart() {
  Engine::Transform& t = GetTransform();
  if (t.ChildCount() > 0) window = Engine::RectTransform::Of(t.GetChild(0)->GetSceneObject());
  // Recorded before any shake, as OnFrame measures each offset from it and returns the window to
  // it.
  if (window) restPosition_ = window->AnchoredPosition();
  if (backButton)
    backButton->onClick.Add([self = Engine::Ref<Popup_Internet>(this)] {
      if (!self) return;
      if (self->clickSound) Lumora::AudioManager::PlaySound(self->clickSound);
      self->TryClose();
    });
  Lumora::UiShowHide::ShowAll(&t);
}

void Popup_Internet::TryClose() {
  if (Engine::Application::InternetReachability() !=
      Engine::Application::NetworkReachability::NotReachable) {
    Lumora::GameManager::ClosePopup(this);
    return;
  }
  // Pressing again during a shake restarts its full duration.
  shakeTime = kShakeSeconds;
}

void Popup_Internet::OnFrame() {
  if (shakeTime <= 0) return;
  // Unscaled time lets the shake run and end even while game time is paused.
  shakeTime -= Engine::Time::UnscaledDeltaTime();
  if (!window) return;
  if (shakeTime > 0)
    window->SetAnchoredPosition(
        restPosition_ + glm::vec2(Engine::Random::Global().Float(-kShakeOffset, kShakeOffset), 0));
  else
    window->SetAnchoredPosition(restPosition_);
}

}  // namespace Zel
