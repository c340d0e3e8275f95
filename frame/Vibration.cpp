/*
 * Sends each vibration to two outputs, the engine's rumble and the Android vibrator service behind
 * the bridge. Both the phone's service and its effect class sit in one shared State, which Init
 * fills on first use. An empty vibrator there means the phone part is skipped, and an empty effect
 * class means strength cannot be chosen. The on/off switch is kept apart from that state, in the
 * key-value store.
 */
#include "frame/Vibration.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "engine/bridge/Bridge.h"
#include "engine/bridge/JavaClass.h"
#include "engine/core/Log.h"
#include "engine/device/KeyValueStore.h"
#include "engine/input/Rumble.h"

namespace Lumora {

namespace {
struct State {
  bool initialized = false;
  Engine::JavaObject vibrator;
  std::optional<Engine::JavaClass> effectClass;
};
// Built at the first call, so it does not depend on the order in which source files initialise
// their statics.
State& S() {
  static State s;
  return s;
}
}  // namespace

void Vibration::Init() {
  if (S().initialized) return;
  // Set before the device is asked, so a failed attempt is not repeated at every vibration; Reset
  // clears it.
  S().initialized = true;
  try {
    int sdk = Engine::JavaClass("android.os.Build$VERSION").GetStatic<int>("SDK_INT");
    Engine::JavaObject activity = Engine::Bridge::CurrentActivity();
    if (activity)
      S().vibrator = activity.Call<Engine::JavaObject>("getSystemService", std::string("vibrator"));
    // Android has VibrationEffect from API 26 on. hasAmplitudeControl came with it, so it is asked
    // below only when this class was loaded.
    if (sdk >= 26) S().effectClass.emplace("android.os.VibrationEffect");
    if (S().vibrator && !S().vibrator.Call<bool>("hasVibrator")) {
      S().vibrator = Engine::JavaObject();
    } else if (S().vibrator && S().effectClass && !S().vibrator.Call<bool>("hasAmplitudeControl")) {
      S().effectClass.reset();
    }
  } catch (const std::exception& e) {
    // No phone behind the bridge: no vibration, as on a device without a vibrator.
    Engine::Log::Warning(std::string("Vibration is not available: ") + e.what());
    // The exception can come after one of these was filled; clearing both leaves no half-made
    // state.
    S().vibrator = Engine::JavaObject();
    S().effectClass.reset();
  }
}

bool Vibration::Enabled() {
  // A missing key reads as 1, so vibration is on until it is switched off.
  return Engine::KeyValueStore::Main().GetInt(kEnabledKey, 1) > 0;
}

void Vibration::SetEnabled(bool enabled) {
  Engine::KeyValueStore::Main().SetInt(kEnabledKey, enabled ? 1 : 0);
}

bool Vibration::HasVibrator() {
  Init();
  return static_cast<bool>(S().vibrator);
}

bool Vibration::CanVibrate() {
  return Engine::Rumble::Available();
}

bool Vibration::HasAmplfire() {
  Init();
  return S().effectClass.has_value();
}

void Vibration::Vibrate(int64_t milliseconds, int amplitude, bool cancel) {
  Init();
  if (!Enabled()) return;
  // The game's vibrations are short taps: the default strength is a firm but not full rumble.
  const float strength = amplitude >= 1 ? std::clamp(amplitude, 1, 255) / 255.0f : 0.6f;
  // Amplitude 51 gives strength 0.2, and 0 gives the default 0.6. The limit of 5000 ms holds for
  // the rumble only; the phone gets the caller's duration.
  Engine::Rumble::Play(strength, static_cast<int>(std::clamp<int64_t>(milliseconds, 0, 5000)));
  if (!S().vibrator) return;
  if (cancel) Cancel();
  try {
    if (amplitude >= 1 && S().effectClass) {
      amplitude = std::clamp(amplitude, 1, 255);
      auto effect =
          S().effectClass->CallStatic<Engine::JavaObject>("createOneShot", milliseconds, amplitude);
      S().vibrator.Call("vibrate", effect);
    } else {
      // The plain call carries no strength: it serves amplitudes below 1 and devices without
      // amplitude control.
      S().vibrator.Call("vibrate", milliseconds);
    }
  } catch (const std::exception& e) {
    Engine::Log::Warning(std::string("Vibration failed: ") + e.what());
  }
}

void Vibration::Cancel() {
  Init();
  if (!Enabled()) return;
  Engine::Rumble::Stop();
  if (!S().vibrator) return;
  try {
    S().vibrator.Call("cancel");
  } catch (const std::exception& e) {
    Engine::Log::Warning(std::string("Vibration cancel failed: ") + e.what());
  }
}

void Vibration::Reset() {
  S() = State{};
}

}  // namespace Lumora
