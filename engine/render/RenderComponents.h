#pragma once

namespace Engine {

// Registers Camera, MeshFilter, MeshRenderer, Light, ParticleSystem, Animation and TextMesh by
// name for prefabs and scenes.
void RegisterRenderComponents();

}  // namespace Engine
