/*
 * Makes the physics component types known to the component registry by name and gives prefabs
 * their way to look up layers.
 */
#include "engine/assets/Prefab.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/physics/BallJoint.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace Engine {

// The resolver is a pointer to NameToLayer, not a copy of the table, so layers named after this
// call are found too; an unknown name gives -1.
void RegisterPhysicsComponents() {
  ComponentRegistry::Register<Rigidbody>("Rigidbody");
  ComponentRegistry::Register<BoxCollider>("BoxCollider");
  ComponentRegistry::Register<SphereCollider>("SphereCollider");
  ComponentRegistry::Register<CapsuleCollider>("CapsuleCollider");
  ComponentRegistry::Register<MeshCollider>("MeshCollider");
  ComponentRegistry::Register<FixedJoint>("FixedJoint");
  ComponentRegistry::Register<BallJoint>("BallJoint");
  ComponentRegistry::Register<HingeJoint>("HingeJoint");
  // Prefabs name their layers; this table knows them.
  Prefab::SetLayerResolver(&PhysicsLayers::NameToLayer);
}

}  // namespace Engine
