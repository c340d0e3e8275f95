#pragma once

namespace Engine {

// Registers the audio components by name for prefabs and scenes.
void RegisterAudioComponents();

}  // namespace Engine
