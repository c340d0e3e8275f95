#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Clock;

// Process-wide state (installed facades, registries, caches, pointers into the scene) back to
// what a fresh process has. Each module registers the reset of its statics in the file that
// defines them, with a ResetHook at namespace scope: the hook is linked exactly when the static
// is, every program that links a module gets its reset, and a new static joins one list.
//
// Two depths. Scene forgets what points into the world of scene objects (the next race run on
// its own). Process also forgets what a run builds up (installed services, loaded
// configuration, caches, callbacks); files on disk stay. Component types and start-up wiring
// done by registration stay too, and so do installed subsystems (physics, presentation) and the
// asset store's cache of files (they do not change while a process runs; a test that rewrites
// asset files clears it itself).
class ProcessReset {
 public:
  // The layers, lowest first: higher layers let go of their state before the lower ones.
  enum class Layer { Engine = 0, Frame, Services, Platform, Game };
  enum class Depth { Scene, Process };
  using Hook = std::function<void()>;

  static void Register(Layer layer, Depth depth, std::string name, Hook hook);

  // The world is cleared first (the engine loop's reset, on the given clock or a new virtual
  // one), while everything its objects may call on still stands; then the hooks run from the
  // game layer down to the engine's, within a layer by name.
  static void Scene(std::unique_ptr<Clock> clock = nullptr);
  static void Process(std::unique_ptr<Clock> clock = nullptr);

  // "layer/name" of every registered hook of that depth, in running order.
  static std::vector<std::string> Names(Depth depth);
};

// Registers a reset hook from a static initialiser.
struct ResetHook {
  ResetHook(ProcessReset::Layer layer, ProcessReset::Depth depth, std::string name,
            ProcessReset::Hook hook) {
    ProcessReset::Register(layer, depth, std::move(name), std::move(hook));
  }
};

}  // namespace Engine
