#pragma once
#include <cstdint>

namespace Lumora {

// The device's vibrator through the phone bridge, and a game-pad's rumble on the desktop.
// Initialised on first use; with vibration switched off ("Vibration.Enabled") nothing shakes;
// without a vibrator the bridge is not called, without a game-pad nothing rumbles.
class Vibration {
 public:
  static constexpr const char* kEnabledKey = "Vibration.Enabled";

  static bool Enabled();
  static void SetEnabled(bool enabled);
  static bool HasVibrator();
  // Something physical can shake: on the desktop a game-pad with rumble (the phone bridge's
  // vibrator is only a stand-in there). The settings offer the switch only then.
  static bool CanVibrate();
  static bool HasAmplfire();
  // Amplitude 1 and more (clamped to 255) uses a one-shot effect where the device can.
  static void Vibrate(int64_t milliseconds, int amplitude = 0, bool cancel = false);
  static void Cancel();

  // Forgets the service so the next use asks the device again (tests).
  static void Reset();

 private:
  static void Init();
};

}  // namespace Lumora
