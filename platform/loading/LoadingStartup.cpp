/*
 * Connects the loading popup, the connectivity popup and the developer console to the game's
 * start-up. Three hooks run after the scene has loaded, and each installs its own subscriptions.
 * The ids, the flags that say which ids are valid and a generation number sit in one shared
 * record, which Uninstall uses to undo the work and to silence closing steps still waiting.
 */
#include "platform/loading/LoadingStartup.h"

#include <cmath>
#include <cstdint>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "frame/GameManager.h"
#include "frame/StartupHooks.h"
#include "frame/console/Console.h"
#include "frame/console/ConsoleComponents.h"
#include "platform/loading/Popup_Internet.h"
#include "platform/loading/Popup_Loading.h"
#include "services/analytics/Analytics.h"
#include "services/config/Config.h"
#include "services/loader/Loader.h"

namespace Zel {

namespace {

struct Subscriptions {
  uint64_t stateOpened = 0;
  uint64_t debugMode = 0;
  uint64_t renewal = 0;
  bool connectivity = false;
  bool console = false;
  // Bumped by Uninstall so that a closing step still waiting from before does nothing.
  int generation = 0;
};
Subscriptions& S() {
  static Subscriptions s;
  return s;
}

// If loading ends at 1.2 s, the settle wait leads to 1.3 and the remaining 1.7 s to 3.0; if it
// ends at 5 s, the popup hides at about 5.1.
Engine::Routine CloseWhenDue(int generation) {
  co_await Engine::WaitRealSeconds(LoadingStartup::kSettleSeconds);
  const double elapsed = Engine::Time::TimeSinceStart();
  if (elapsed < LoadingStartup::kMinimumSeconds) {
    const double rest = std::round((LoadingStartup::kMinimumSeconds - elapsed) * 1000.0) / 1000.0;
    co_await Engine::WaitRealSeconds(rest);
  }
  // The number was taken when the step started, so it no longer matches if Uninstall ran during
  // the waits.
  if (generation == S().generation) Popup_Loading::Hide();
}

}  // namespace

void RegisterLoadingComponents() {
  Engine::ComponentRegistry::Register<Popup_Loading>("Popup_Loading");
  Engine::ComponentRegistry::Register<Popup_Internet>("Popup_Internet");
  Lumora::RegisterConsoleComponents();
}

void RegisterLoadingStartupHooks() {
  using Lumora::StartupHooks;
  // The three hooks share one order value, as none of them needs another to have run.
  const auto phase = StartupHooks::Phase::AfterSceneLoad;
  StartupHooks::Register(
      phase, 10, [] { LoadingStartup::InstallLoading(); }, "Zel.Loading");
  StartupHooks::Register(
      phase, 10, [] { LoadingStartup::InstallConnectivity(); }, "Zel.Connectivity");
  StartupHooks::Register(
      phase, 10, [] { LoadingStartup::InstallDebugConsole(); }, "Zel.DebugConsole");
}

void LoadingStartup::InstallLoading() {
  Popup_Loading::Show();
  Infrastructure::Loader::SubscribeLoadCompleted([] { ClosingStep(); });
}

void LoadingStartup::ClosingStep() {
  Engine::Routines::Start(CloseWhenDue(S().generation).Release(), nullptr);
}

void LoadingStartup::InstallConnectivity() {
  Subscriptions& s = S();
  // A second subscription would overwrite the stored id, and Uninstall could then no longer remove
  // the first handler.
  if (s.connectivity) return;
  s.connectivity = true;
  s.stateOpened = Lumora::GameManager::OnOpenState.Add(
      [](Lumora::GameState* state) { Popup_Internet::OnStateOpened(state); });
  Infrastructure::Loader::SubscribeLoadCompleted([] { ReadRemoteMinLevel(); });
  // The level is read again on renewal, since remote values may change after loading is done.
  s.renewal = Infrastructure::Analytics::SubscribeRemoteConfigRenewed([] { ReadRemoteMinLevel(); });
}

void LoadingStartup::ReadRemoteMinLevel() {
  // With the stored level as the default, a missing remote value leaves the setting as it was.
  Popup_Internet::SetMinLevel(Infrastructure::Analytics::RemoteConfig::Get(
      "internet_popup_level", Popup_Internet::MinLevel()));
}

void LoadingStartup::InstallDebugConsole() {
  Subscriptions& s = S();
  if (s.console) return;
  s.console = true;
  s.debugMode = Infrastructure::Config::OnDebugModeChanged().Add(
      [](bool on) { Lumora::Console::SetEnabled(on); });
  // The configuration may have switched debug mode on before this hook ran.
  if (Infrastructure::Config::DebugMode()) Lumora::Console::SetEnabled(true);
}

void LoadingStartup::Uninstall() {
  Subscriptions& s = S();
  if (s.connectivity) Lumora::GameManager::OnOpenState.Remove(s.stateOpened);
  if (s.connectivity) Infrastructure::Analytics::UnsubscribeRemoteConfigRenewed(s.renewal);
  if (s.console) Infrastructure::Config::OnDebugModeChanged().Remove(s.debugMode);
  // Taken before the record is reset, which would put the generation back to 0 and let an old
  // closing step match again. Clearing the flags lets the install methods subscribe anew.
  const int generation = s.generation + 1;
  s = Subscriptions{};
  s.generation = generation;
}

}  // namespace Zel
