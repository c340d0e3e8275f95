#pragma once

namespace Engine {

// Registers Camera, MeshFilter, MeshRenderer, Light, ParticleSystem, Animation, TextMesh and
// LineRenderer by name for prefabs and scenes.
void RegisterRenderComponents();

}  // namespace Engine
