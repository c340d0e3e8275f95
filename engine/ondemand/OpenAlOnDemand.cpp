// Stand-ins for the OpenAL functions the sound back-end calls: OpenAL Soft (with sndio and ALSA)
// is mapped when sound first starts, never in a headless run, which plays through the null
// back-end.
#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "engine/ondemand/OnDemandLibrary.h"

namespace Engine {
OnDemandLibrary& OpenAlLibrary() {
  // This is the runtime soname, which is installed without the development package; plain
  // libopenal.so usually comes only with that package.
  static OnDemandLibrary library("libopenal.so.1");
  return library;
}
}  // namespace Engine

// Arguments are result type, name, parameter list, the names to pass on, and the result to give
// without the library. The inner parentheses keep the commas of a list from splitting it into
// several macro arguments. That last value has to read as failure to the caller: alGetError gives
// AL_INVALID_OPERATION, since AL_NO_ERROR would make a missing library look like success.
#define ZEL_AL(...) ZEL_ON_DEMAND(OpenAlLibrary, __VA_ARGS__)
// The void form has no fallback value. Functions that answer through a pointer, such as
// alGetSourcei, use it too, so their return cannot show a missing library; the back-end depends on
// stopping at the failed device open.
#define ZEL_AL_VOID(...) ZEL_ON_DEMAND_VOID(OpenAlLibrary, __VA_ARGS__)

// Without the library no device opens, so the back-end never gets further than these two.
ZEL_AL(ALCdevice*, alcOpenDevice, (const ALCchar* name), (name), nullptr)
ZEL_AL(ALCdevice*, alcLoopbackOpenDeviceSOFT, (const ALCchar* name), (name), nullptr)
ZEL_AL(ALCboolean, alcCloseDevice, (ALCdevice * device), (device), ALC_FALSE)
ZEL_AL(ALCcontext*, alcCreateContext, (ALCdevice * device, const ALCint* attributes),
       (device, attributes), nullptr)
ZEL_AL_VOID(alcDestroyContext, (ALCcontext * context), (context))
ZEL_AL(ALCboolean, alcMakeContextCurrent, (ALCcontext * context), (context), ALC_FALSE)
ZEL_AL_VOID(alcRenderSamplesSOFT, (ALCdevice * device, ALCvoid* buffer, ALCsizei samples),
            (device, buffer, samples))

ZEL_AL(ALenum, alGetError, (void), (), AL_INVALID_OPERATION)
ZEL_AL_VOID(alListenerf, (ALenum param, ALfloat value), (param, value))
ZEL_AL_VOID(alGenBuffers, (ALsizei n, ALuint* buffers), (n, buffers))
ZEL_AL_VOID(alDeleteBuffers, (ALsizei n, const ALuint* buffers), (n, buffers))
ZEL_AL_VOID(alBufferData,
            (ALuint buffer, ALenum format, const ALvoid* data, ALsizei size, ALsizei frequency),
            (buffer, format, data, size, frequency))
ZEL_AL_VOID(alGenSources, (ALsizei n, ALuint* sources), (n, sources))
ZEL_AL_VOID(alDeleteSources, (ALsizei n, const ALuint* sources), (n, sources))
ZEL_AL_VOID(alSourcei, (ALuint source, ALenum param, ALint value), (source, param, value))
ZEL_AL_VOID(alSourcef, (ALuint source, ALenum param, ALfloat value), (source, param, value))
ZEL_AL_VOID(alSource3f, (ALuint source, ALenum param, ALfloat x, ALfloat y, ALfloat z),
            (source, param, x, y, z))
ZEL_AL_VOID(alGetSourcei, (ALuint source, ALenum param, ALint* value), (source, param, value))
ZEL_AL_VOID(alGetSourcef, (ALuint source, ALenum param, ALfloat* value), (source, param, value))
ZEL_AL_VOID(alSourcePlay, (ALuint source), (source))
ZEL_AL_VOID(alSourcePause, (ALuint source), (source))
ZEL_AL_VOID(alSourceStop, (ALuint source), (source))
ZEL_AL_VOID(alSourceQueueBuffers, (ALuint source, ALsizei n, const ALuint* buffers),
            (source, n, buffers))
ZEL_AL_VOID(alSourceUnqueueBuffers, (ALuint source, ALsizei n, ALuint* buffers),
            (source, n, buffers))
