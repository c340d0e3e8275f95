/*
 * Runs the loading popup from open to close. Setup starts the Change routine, which fills the
 * images to 0.9 and then waits for sceneLoaded; that flag is set at once for a plain scene, by the
 * delivery callback for a packed one, or by the back button. Change then switches the scene, and
 * the world's scene-loaded event starts Close, which runs the caller's callback, drains the images
 * and closes the popup.
 */
#include "platform/scenes/Popup_SceneLoading.h"

#include <algorithm>

#include "engine/assets/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "frame/GameManager.h"
#include "platform/scenes/SceneDelivery.h"

namespace Zel {

Popup_SceneLoading* Popup_SceneLoading::Open(const std::string& sceneName,
                                             std::function<void()> onSceneLoaded,
                                             bool loadFromAssetBundle) {
  auto* popup = Lumora::GameManager::OpenPopup<Popup_SceneLoading>();
  if (popup) popup->Setup(sceneName, std::move(onSceneLoaded), loadFromAssetBundle);
  return popup;
}

void Popup_SceneLoading::OnCreate() {
  if (tryAgain) {
    tryAgain->GetSceneObject()->SetActive(false);
    tryAgain->onClick.Add([this] { OnTryAgain(); });
  }
  if (back) {
    back->GetSceneObject()->SetActive(false);
    back->onClick.Add([this] { OnBack(); });
  }
}

void Popup_SceneLoading::OnDestroy() {
  if (subscribed_) Engine::World::Get().onSceneLoaded.Remove(sceneLoadedId_);
  subscribed_ = false;
}

void Popup_SceneLoading::Setup(const std::string& sceneName, std::function<void()> onSceneLoaded,
                               bool loadFromAssetBundle) {
  onSceneLoadedFunc = std::move(onSceneLoaded);
  if (loadFromAssetBundle) {
    StartRoutine(Change());
    // With a pack held this calls back before it returns, otherwise many frames later; Change
    // copes with both because it only polls sceneLoaded. The path comes from the pack, so
    // sceneName is not used here.
    SceneDelivery::CheckAssets(
        this,
        [self = Engine::Ref<Popup_SceneLoading>(this)](const std::string& path) {
          if (!self) return;
          self->nextSceneName = path;
          self->sceneLoaded = true;
        },
        [self = Engine::Ref<Popup_SceneLoading>(this)](AssetPackDelivery::Error error) {
          if (self) self->ShowError(error);
        });
    return;
  }
  sceneLoaded = true;
  nextSceneName = sceneName;
  StartRoutine(Change());
}

void Popup_SceneLoading::ApplyFill() {
  for (auto& f : fillers)
    if (f) f->SetFillAmount(std::clamp(fill_, 0.0f, 1.0f));
}

Engine::Routine Popup_SceneLoading::Change() {
  SetVisible(true);
  fill_ = 0;
  ApplyFill();
  // At the default speed of 2 per second this takes about 0.45 seconds. ShowError sets fill_ to 1,
  // which ends the loop early.
  while (fill_ < 0.9f) {
    co_await Engine::EndOfFrame();
    fill_ += Engine::Time::DeltaTime() * loadingSpeed();
    ApplyFill();
  }
  co_await Engine::WaitUntil([this] { return sceneLoaded; });
  fill_ = 1;
  ApplyFill();
  subscribed_ = true;
  // Subscribed before LoadScene, so an event raised during the load is not missed.
  sceneLoadedId_ = Engine::World::Get().onSceneLoaded.Add(
      [self = Engine::Ref<Popup_SceneLoading>(this)](const std::string&) {
        if (self) self->StartRoutine(self->Close());
      });
  Engine::SceneManager::LoadScene(nextSceneName);
}

Engine::Routine Popup_SceneLoading::Close() {
  // Removed first, so a later scene change cannot start Close a second time.
  if (subscribed_) Engine::World::Get().onSceneLoaded.Remove(sceneLoadedId_);
  subscribed_ = false;
  if (onSceneLoadedFunc) onSceneLoadedFunc();
  PreClose();
  fill_ = 1;
  while (fill_ > 0) {
    co_await Engine::EndOfFrame();
    fill_ -= Engine::Time::DeltaTime() * loadingSpeed();
    ApplyFill();
  }
  fill_ = 0;
  ApplyFill();
  Lumora::GameManager::ClosePopup(this);
}

void Popup_SceneLoading::ShowError(AssetPackDelivery::Error error) {
  fill_ = 1;
  ApplyFill();
  if (errorMessage) errorMessage->text = SceneDelivery::ErrorText(error);
  for (auto* b : {tryAgain.Get(), back.Get()}) {
    if (!b) continue;
    b->GetSceneObject()->SetActive(true);
    b->SetInteractable(true);
  }
}

void Popup_SceneLoading::OnTryAgain() {
  if (errorMessage) errorMessage->text.clear();
  if (tryAgain) tryAgain->SetInteractable(false);
  // SceneDelivery still holds this popup's callbacks, and Change is still waiting, so a new fetch
  // is enough.
  SceneDelivery::AssetDownloader(this);
}

void Popup_SceneLoading::OnBack() {
  if (errorMessage) errorMessage->text.clear();
  if (back) back->SetInteractable(false);
  nextSceneName = "Race";
  sceneLoaded = true;
}

}  // namespace Zel
