/*
 * Sends rumble requests to one replaceable device, by default the first attached SDL game-pad that
 * can rumble. The static calls forward to a shared slot, which Install refills. The default device
 * looks its pad up again on each availability check and before each play, so a pad can come and go
 * between calls.
 */
#include "engine/input/Rumble.h"

#include <algorithm>

#include <SDL.h>

namespace Engine {

namespace {

// The first game-pad that can rumble, opened on demand and dropped when unplugged.
class SdlRumble : public Rumble::Device {
 public:
  ~SdlRumble() override {
    if (pad_) SDL_GameControllerClose(pad_);
  }
  bool Connected() override {
    // Headless runs and tests have no window: they never touch the game-pad subsystem.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
      return false;
    // An unplugged pad is closed first, so the search below can pick another in the same call.
    if (pad_ && !SDL_GameControllerGetAttached(pad_)) {
      SDL_GameControllerClose(pad_);
      pad_ = nullptr;
    }
    if (!pad_) {
      SDL_GameControllerUpdate();
      // The scan ends at the first pad that rumbles; pads opened just to be asked are closed
      // again.
      for (int i = 0; i < SDL_NumJoysticks() && !pad_; ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (c && SDL_GameControllerHasRumble(c))
          pad_ = c;
        else if (c)
          SDL_GameControllerClose(c);
      }
    }
    return pad_ != nullptr;
  }
  void Play(float strength, int ms) override {
    if (!Connected()) return;
    // Clamping keeps the product within 16 bits: 0.5 gives 32767, and 1 or more gives 65535.
    const auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF);
    SDL_GameControllerRumble(pad_, level, level, static_cast<Uint32>(std::max(0, ms)));
  }
  void Stop() override {
    // Zero on both motors ends a running effect; no pad is searched for just to stop it.
    if (pad_) SDL_GameControllerRumble(pad_, 0, 0, 0);
  }

 private:
  SDL_GameController* pad_ = nullptr;
};

std::shared_ptr<Rumble::Device>& Slot() {
  static std::shared_ptr<Rumble::Device> device = std::make_shared<SdlRumble>();
  return device;
}

}  // namespace

bool Rumble::Available() {
  return Slot()->Connected();
}

void Rumble::Play(float strength, int milliseconds) {
  if (milliseconds > 0) Slot()->Play(strength, milliseconds);
}

void Rumble::Stop() {
  Slot()->Stop();
}

void Rumble::Install(std::shared_ptr<Device> device) {
  // The previous device is released here, and a default one closes its pad when its last owner
  // lets go.
  Slot() = device ? std::move(device) : std::make_shared<SdlRumble>();
}

}  // namespace Engine
