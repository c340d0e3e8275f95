#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace Engine {

class Component;
class SceneObject;

// All live scene objects and the per-frame bookkeeping of their components: the update list in
// execution order, components waiting for their first frame, and what is marked for destruction.
class World {
 public:
  static World& Get();

  const std::vector<SceneObject*>& Roots() const { return roots_; }

  // Destroys an object (with its children) or a component at the end of the frame, or after
  // delay game seconds.
  void Destroy(Object* target, float delay = 0);
  // True once Destroy(target) (without delay) has marked it for the end of the frame.
  bool IsMarked(const Object* target) const;
  // Destroys at once: deactivates, calls the destroy calls and deletes.
  void DestroyNow(Object* target);
  // Destroys every object that is not kept across scene loads, at once.
  void DestroyAllNotKept();
  // Destroys everything, kept objects too (tests and shutdown).
  void Clear();

  // Components created while a batch is open get their creation calls together when it closes,
  // in execution order (scene loads and prefab instantiation use this).
  void BeginBatch();
  void EndBatch();

  // Frame phases, called by the engine loop.
  void RunStarts();
  void RunPhysicsStep();
  void RunBeforePhysicsStep();
  void RunFrame();
  void RunLateFrame();
  void FlushDestroyed();
  void RaisePause(bool paused);
  void RaiseQuit();
  // Work queued to run at the end of the frame, after destruction (scene loads).
  void AtEndOfFrame(std::function<void()> fn) { endOfFrame_.push_back(std::move(fn)); }
  void RunEndOfFrameWork();

  Event<const std::string&> onSceneLoaded;
  size_t ObjectCount() const;
  size_t UpdateListSize() const { return updates_.size() + pendingUpdates_.size(); }

 private:
  friend class SceneObject;
  friend class Component;
  struct Entry {
    int order;
    uint64_t seq;
    Component* c;
    uint8_t idle;  // the component's empty steps, kept here so skipping them reads no component
  };

  void AddRoot(SceneObject* o);
  void RemoveRoot(SceneObject* o);
  void Created(Component* c);
  void Activate(Component* c);
  void Deactivate(Component* c);
  void AddToUpdates(Component* c);
  void RemoveFromUpdates(Component* c);
  void MergePending();
  void DestroyObjectNow(SceneObject* o);
  void DestroyComponentNow(Component* c);
  void CallDestroyRecursive(SceneObject* o);
  // Calls f on every started, live component in the update list whose type has the step.
  template <class F>
  void ForEachUpdate(int step, F&& f);

  std::vector<SceneObject*> roots_;
  std::vector<Entry> updates_;
  std::vector<Entry> pendingUpdates_;
  // updates_ split by step (physics, frame, late, before physics), each without the components that
  // leave that step empty: most components have no step at all, and the lists are walked every
  // frame.
  std::vector<Entry> stepLists_[4];
  size_t removedCount_ = 0;
  std::vector<Ref<Component>> startQueue_;
  std::vector<Ref<Component>> batch_;
  int batchDepth_ = 0;
  struct Delayed {
    double due;
    Ref<Object> target;
  };
  std::vector<Delayed> delayed_;
  std::vector<Ref<Object>> marked_;
  std::vector<std::function<void()>> endOfFrame_;
  uint64_t nextSeq_ = 1;
};

}  // namespace Engine
