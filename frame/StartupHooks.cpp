/*
 * Keeps start-up callbacks in one list per phase and runs a list in ascending order when its phase
 * is run. Register queues a hook or, once Run has marked the phase, calls it on the spot. Both
 * paths go through Call, so an exception ends only the hook that threw it. One shared state object
 * holds the lists and the phase marks, and Reset replaces it whole.
 */
#include "frame/StartupHooks.h"

#include <algorithm>
#include <array>
#include <exception>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/ProcessReset.h"

namespace Lumora {

namespace {
struct Entry {
  int order;
  uint64_t seq;
  StartupHooks::Hook hook;
  std::string name;
};
struct State {
  std::array<std::vector<Entry>, 3> hooks;
  std::array<bool, 3> ran{};
  uint64_t seq = 0;
};
// Built on first use, so a hook registered from another file's static initialiser already finds it
// constructed.
State& S() {
  static State s;
  return s;
}

void Call(const Entry& e) {
  try {
    e.hook();
  } catch (const std::exception& ex) {
    Engine::Log::Error("Start-up hook " + e.name + " failed: " + ex.what());
  } catch (...) {
    Engine::Log::Error("Start-up hook " + e.name + " failed");
  }
}
}  // namespace

void StartupHooks::Register(Phase phase, int order, Hook hook, std::string name) {
  if (!hook) return;
  size_t i = static_cast<size_t>(phase);
  Entry e{order, ++S().seq, std::move(hook), std::move(name)};
  if (S().ran[i]) {
    Call(e);
    return;
  }
  S().hooks[i].push_back(std::move(e));
}

void StartupHooks::Run(Phase phase) {
  size_t i = static_cast<size_t>(phase);
  // Marked before the hooks are called, so a hook registering another for this phase has it called
  // inside Register, ahead of the rest of the batch and whatever its order.
  S().ran[i] = true;
  // Hooks may register more hooks of this phase while it runs: keep going until none is left.
  while (!S().hooks[i].empty()) {
    std::vector<Entry> batch;
    batch.swap(S().hooks[i]);
    // Stable, so ties keep registration order: A(5), B(0), C(5) run as B, A, C.
    std::stable_sort(batch.begin(), batch.end(),
                     [](const Entry& a, const Entry& b) { return a.order < b.order; });
    for (const Entry& e : batch) Call(e);
  }
}

bool StartupHooks::HasRun(Phase phase) {
  return S().ran[static_cast<size_t>(phase)];
}

size_t StartupHooks::Pending(Phase phase) {
  return S().hooks[static_cast<size_t>(phase)].size();
}

void StartupHooks::Reset() {
  S() = State{};
}

namespace {
// No hook registered and no phase run.
void ResetStartupHooks() {
  StartupHooks::Reset();
}
const Engine::ResetHook resetHook(Engine::ProcessReset::Layer::Frame,
                                  Engine::ProcessReset::Depth::Process, "startup-hooks",
                                  ResetStartupHooks);
}  // namespace

}  // namespace Lumora
