/*
 * Binds the frame's component types to the names that scenes and templates use, and queues its
 * start-up functions for the phase after scene load. Both functions only fill registries; the
 * hooks are passed by address and not called here.
 */
#include "frame/FrameComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "frame/AudioManager.h"
#include "frame/BadWordsFinder.h"
#include "frame/GameManager.h"
#include "frame/MobileNotification.h"
#include "frame/UiToast.h"
#include "frame/OnlineTimer.h"
#include "frame/StartupHooks.h"
#include "frame/PopupQueue.h"
#include "frame/Popup_Confirm.h"

namespace Lumora {

void RegisterFrameComponents() {
  using Engine::ComponentRegistry;
  // These strings are data keys. GameManager looks up a screen's registered name to find its
  // template and compares it with the component type inside, so Popup_Confirm must match both its
  // template's file name and that type entry.
  ComponentRegistry::Register<GameManager>("GameManager");
  ComponentRegistry::Register<GameCanvas>("GameCanvas");
  ComponentRegistry::Register<Popup_Confirm>("Popup_Confirm");
  ComponentRegistry::Register<PopupQueue::Runner>("PopupQueue.Runner");
  ComponentRegistry::Register<AudioManager>("AudioManager");
  ComponentRegistry::Register<Online::Timer>("Online.Timer");
  ComponentRegistry::Register<MobileNotification>("MobileNotification");
  ComponentRegistry::Register<BadWordsFinder>("BadWordsFinder");
}

void RegisterFrameStartupHooks() {
  using Phase = StartupHooks::Phase;
  // All four hooks share one phase and the same number, so none should rely on another having run.
  StartupHooks::Register(Phase::AfterSceneLoad, 0, &Online::InitializeTimer,
                         "Online.InitializeTimer");
  StartupHooks::Register(Phase::AfterSceneLoad, 0, &AudioManager::OnInitialize,
                         "AudioManager.OnInitialize");
  StartupHooks::Register(Phase::AfterSceneLoad, 0, &MobileNotification::Initialize,
                         "MobileNotification.Initialize");
  StartupHooks::Register(Phase::AfterSceneLoad, 0, &UiToast::InstallEngineMessages,
                         "UiToast.InstallEngineMessages");
}

}  // namespace Lumora
