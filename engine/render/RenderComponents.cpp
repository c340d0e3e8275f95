/*
 * Ties each render component type to the name that prefabs and scenes use for it.
 */
#include "engine/render/RenderComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/Animation.h"
#include "engine/render/Atmosphere.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"

namespace Engine {

// The strings are part of the saved data: changing one leaves existing prefabs and scenes asking
// for a name that is no longer registered, while renaming only the C++ class does not. A new
// render component needs its own line here.
void RegisterRenderComponents() {
  ComponentRegistry::Register<Camera>("Camera");
  ComponentRegistry::Register<MeshFilter>("MeshFilter");
  ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
  ComponentRegistry::Register<Light>("Light");
  ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
  ComponentRegistry::Register<Animation>("Animation");
  ComponentRegistry::Register<TextMesh>("TextMesh");
  ComponentRegistry::Register<LineRenderer>("LineRenderer");
  ComponentRegistry::Register<Atmosphere>("Atmosphere");
}

}  // namespace Engine
