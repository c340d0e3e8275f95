/*
 * Ties the name "AudioSource" to its component class in the component registry.
 */
#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"

namespace Engine {

void RegisterAudioComponents() {
  ComponentRegistry::Register<AudioSource>("AudioSource");
}

}  // namespace Engine
