#pragma once
#include <cstdint>

namespace Lumora {

// The device's vibrator through the phone bridge. Initialised on first use; without a vibrator,
// with vibration switched off ("Vibration.Enabled") or before initialisation it does nothing.
class Vibration {
 public:
  static constexpr const char* kEnabledKey = "Vibration.Enabled";

  static bool Enabled();
  static void SetEnabled(bool enabled);
  static bool HasVibrator();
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
