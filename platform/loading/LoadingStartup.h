#pragma once

namespace Zel {

// Registers by name the loading popup, the connectivity popup and the developer console (their
// templates name them).
void RegisterLoadingComponents();

// Registers the start-up hooks that run after the first scene has loaded:
//   loading: opens the loading popup and closes it once the loader is done, no earlier than
//            3 seconds after start (ClosingStep);
//   connectivity: watches the states that open (Popup_Internet::OnStateOpened) and reads the
//            remote "internet_popup_level" when the loader is done;
//   console: debug mode of the services configuration turns the developer console on and off.
void RegisterLoadingStartupHooks();

class LoadingStartup {
 public:
  static constexpr double kMinimumSeconds = 3.0;
  static constexpr double kSettleSeconds = 0.1;

  // What each hook does, callable on its own (tests).
  static void InstallLoading();
  static void InstallConnectivity();
  static void InstallDebugConsole();
  // The loader is done: after 100 ms, and no earlier than 3 s of game time after start, one Hide.
  static void ClosingStep();
  // MinLevel from the remote value "internet_popup_level", the stored level as its default.
  static void ReadRemoteMinLevel();
  // Unsubscribes everything the hooks subscribed (tests).
  static void Uninstall();
};

}  // namespace Zel
