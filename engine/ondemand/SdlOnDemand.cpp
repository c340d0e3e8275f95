// Stand-ins for the SDL functions the engine calls: SDL (and with it X11, Wayland, PulseAudio and
// the rest of its dependencies) is mapped when the first window, game-pad or WAV decode asks for
// it, never in a headless run.
#include <SDL.h>

#include <cstring>

#include "engine/ondemand/OnDemandLibrary.h"

namespace Engine {
// Shared by the hand-written functions and the macro-made ones below, so they agree on whether SDL
// is loaded and on the error text. It is constructed at the first call, not at program start.
OnDemandLibrary& SdlLibrary() {
  // The soname of the SDL2 runtime, present without the development package.
  static OnDemandLibrary library("libSDL2-2.0.so.0");
  return library;
}
}  // namespace Engine

// Takes result type, name, parenthesised parameters, parenthesised arguments and fallback, as in
// SDL_Init with -1. Signatures have to match SDL.h, which has already declared these functions.
#define ZEL_SDL(...) ZEL_ON_DEMAND(SdlLibrary, __VA_ARGS__)
#define ZEL_SDL_VOID(...) ZEL_ON_DEMAND_VOID(SdlLibrary, __VA_ARGS__)

// Written by hand because its fallback is not a constant but the library object's own message.
// After SDL_Init has returned -1 for want of the library, the caller's usual SDL_GetError call
// thus still yields a reason.
extern "C" const char* SDL_GetError(void) {
  if (!Engine::SdlLibrary().Loaded()) return Engine::SdlLibrary().Error().c_str();
  using Fn = const char* (*)();
  // Looked up once and kept. The check above has to come first: a lookup made before SDL is loaded
  // could leave a null pointer in the static for the rest of the run.
  static const Fn fn = Engine::SdlLibrary().Function<Fn>("SDL_GetError");
  // A null here means SDL is loaded but the function was not found in it.
  return fn ? fn() : Engine::SdlLibrary().Error().c_str();
}
// Asked every frame by the game-pad rumble, also headless: nothing is set up before SDL is.
extern "C" Uint32 SDL_WasInit(Uint32 flags) {
  // Zero is SDL's own answer for "none of these subsystems is initialised", so callers need no
  // special case for a headless run.
  if (!Engine::SdlLibrary().Loaded()) return 0;
  using Fn = Uint32 (*)(Uint32);
  // Reached only once SDL is loaded, so the early per-frame calls cannot fix a null pointer in the
  // static.
  static const Fn fn = Engine::SdlLibrary().Function<Fn>("SDL_WasInit");
  return fn ? fn(flags) : 0;
}
// Plain memory: no reason to load SDL for it.
extern "C" void* SDL_memcpy(void* dst, const void* src, size_t len) {
  // As with std::memcpy, the two ranges must not overlap, and dst is returned.
  return std::memcpy(dst, src, len);
}

// Each fallback follows the convention of its function. Most int calls give -1 for an error, but
// SDL_PollEvent gives 0, no event waiting: -1 would keep a "while (SDL_PollEvent(&e))" loop
// running for ever. SDL_NumJoysticks gives 0 so that loops over pads do nothing, and
// SDL_JoystickInstanceID gives -1 because 0 is a valid id.
ZEL_SDL(int, SDL_Init, (Uint32 flags), (flags), -1)
ZEL_SDL(int, SDL_InitSubSystem, (Uint32 flags), (flags), -1)
ZEL_SDL_VOID(SDL_QuitSubSystem, (Uint32 flags), (flags))
ZEL_SDL(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value), SDL_FALSE)
ZEL_SDL(const char*, SDL_GetCurrentVideoDriver, (void), (), nullptr)
ZEL_SDL(int, SDL_PollEvent, (SDL_Event * event), (event), 0)
ZEL_SDL(int, SDL_PushEvent, (SDL_Event * event), (event), -1)

ZEL_SDL(SDL_Window*, SDL_CreateWindow,
        (const char* title, int x, int y, int w, int h, Uint32 flags), (title, x, y, w, h, flags),
        nullptr)
ZEL_SDL_VOID(SDL_DestroyWindow, (SDL_Window * window), (window))
ZEL_SDL(Uint32, SDL_GetWindowID, (SDL_Window * window), (window), 0)
ZEL_SDL_VOID(SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h))
ZEL_SDL_VOID(SDL_SetWindowSize, (SDL_Window * window, int w, int h), (window, w, h))
ZEL_SDL(int, SDL_GL_LoadLibrary, (const char* path), (path), -1)
ZEL_SDL(int, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value), -1)
ZEL_SDL(SDL_GLContext, SDL_GL_CreateContext, (SDL_Window * window), (window), nullptr)
ZEL_SDL_VOID(SDL_GL_DeleteContext, (SDL_GLContext context), (context))
ZEL_SDL(int, SDL_GL_MakeCurrent, (SDL_Window * window, SDL_GLContext context), (window, context),
        -1)
ZEL_SDL(int, SDL_GL_SetSwapInterval, (int interval), (interval), -1)
ZEL_SDL_VOID(SDL_GL_SwapWindow, (SDL_Window * window), (window))
ZEL_SDL_VOID(SDL_GL_GetDrawableSize, (SDL_Window * window, int* w, int* h), (window, w, h))

ZEL_SDL(int, SDL_NumJoysticks, (void), (), 0)
ZEL_SDL(SDL_bool, SDL_IsGameController, (int index), (index), SDL_FALSE)
ZEL_SDL(SDL_GameController*, SDL_GameControllerOpen, (int index), (index), nullptr)
ZEL_SDL_VOID(SDL_GameControllerClose, (SDL_GameController * pad), (pad))
ZEL_SDL(SDL_bool, SDL_GameControllerGetAttached, (SDL_GameController * pad), (pad), SDL_FALSE)
ZEL_SDL(SDL_bool, SDL_GameControllerHasRumble, (SDL_GameController * pad), (pad), SDL_FALSE)
ZEL_SDL(int, SDL_GameControllerRumble,
        (SDL_GameController * pad, Uint16 low, Uint16 high, Uint32 durationMs),
        (pad, low, high, durationMs), -1)
ZEL_SDL_VOID(SDL_GameControllerUpdate, (void), ())
ZEL_SDL(SDL_Joystick*, SDL_GameControllerGetJoystick, (SDL_GameController * pad), (pad), nullptr)
ZEL_SDL(SDL_JoystickID, SDL_JoystickInstanceID, (SDL_Joystick * joystick), (joystick), -1)

ZEL_SDL(SDL_RWops*, SDL_RWFromConstMem, (const void* mem, int size), (mem, size), nullptr)
ZEL_SDL(SDL_AudioSpec*, SDL_LoadWAV_RW,
        (SDL_RWops * src, int freesrc, SDL_AudioSpec* spec, Uint8** buffer, Uint32* length),
        (src, freesrc, spec, buffer, length), nullptr)
ZEL_SDL_VOID(SDL_FreeWAV, (Uint8 * buffer), (buffer))
ZEL_SDL(int, SDL_BuildAudioCVT,
        (SDL_AudioCVT * cvt, SDL_AudioFormat srcFormat, Uint8 srcChannels, int srcRate,
         SDL_AudioFormat dstFormat, Uint8 dstChannels, int dstRate),
        (cvt, srcFormat, srcChannels, srcRate, dstFormat, dstChannels, dstRate), -1)
ZEL_SDL(int, SDL_ConvertAudio, (SDL_AudioCVT * cvt), (cvt), -1)
