#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/RefField.h"
#include "engine/reflect/FieldVisitor.h"

namespace Engine {

class SceneObject;
class Transform;
class Collider;
struct Collision;
class Routine;
struct RoutineState;
using RoutineHandle = std::shared_ptr<RoutineState>;

// Components run in ascending execution order; a type states its own with
//   static constexpr int kExecutionOrder = -1000;
template <class T>
constexpr int ExecutionOrderOf() {
  if constexpr (requires { T::kExecutionOrder; })
    return T::kExecutionOrder;
  else
    return 0;
}

// Behaviour attached to a scene object. Lifecycle, in the order the engine calls it:
//   OnCreate      once, when the object is first active (in execution order within a batch)
//   OnEnable      each time the component becomes enabled on an active object
//   OnStart       once, before its first physics step or frame
//   OnPhysicsStep every fixed step (0.02 s of game time)
//   OnBeforePhysicsStep  every fixed step, before any component's OnPhysicsStep (what was
//                 decided since the last step is acted on here)
//   OnFrame, OnLateFrame  every frame
//   OnDisable     when disabled, deactivated or destroyed; stops the component's routines
//   OnDestroy     once, when it goes
// Activation and deactivation walk the tree parent-first; destruction too. Creation calls of a
// batch (a prefab, a clone, a scene) run in execution order, and within one order parent-first
// in tree order, after every field of the batch is set.
class Component : public Object {
 public:
  ~Component() override;

  SceneObject* GetSceneObject() const { return owner_; }
  Transform& GetTransform() const;
  const std::string& Name() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool IsDestroying() const { return destroying_; }
  int ExecutionOrder() const { return order_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  // Starts a routine owned by this component: it runs at once up to its first wait, and stops
  // for good when the component is disabled or destroyed.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& routine);
  void StopAllRoutines();

  // The field list: prefab loading, cloning and JSON all go through it.
  virtual void VisitFields(FieldVisitor& v) {}

  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnStart() {}
  virtual void OnPhysicsStep() {}
  virtual void OnBeforePhysicsStep() {}
  virtual void OnFrame() {}
  virtual void OnLateFrame() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationQuit() {}
  virtual void OnTriggerEnter(Collider* other) {}
  virtual void OnTriggerStay(Collider* other) {}
  virtual void OnTriggerExit(Collider* other) {}
  virtual void OnCollisionEnter(const Collision& collision) {}

 protected:
  Component() = default;

 private:
  friend class SceneObject;
  friend class World;
  friend struct RoutineState;
  friend class Routines;
  void ForgetRoutine(RoutineState* r);

  SceneObject* owner_ = nullptr;
  int order_ = 0;
  uint64_t seq_ = 0;
  bool enabled_ = true;
  bool created_ = false;
  bool enabledState_ = false;  // OnEnable ran and OnDisable has not
  bool started_ = false;
  bool destroying_ = false;
  bool inUpdateList_ = false;
  // The per-step calls this type leaves empty (the defaults): the world skips them.
  static constexpr uint8_t kIdlePhysicsStep = 1, kIdleFrame = 2, kIdleLateFrame = 4, kIdleKnown = 8,
                           kIdleBeforePhysicsStep = 16;
  uint8_t idleSteps_ = 0;
  std::vector<RoutineHandle> routines_;
};

}  // namespace Engine

// Users of a component always get the scene object too.
#include "engine/core/SceneObject.h"
