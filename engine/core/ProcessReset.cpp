/*
 * Collects reset hooks in one static list and runs them on request. Scene and Process both reset
 * the engine loop first, then call the hooks that Ordered picks and sorts. Names goes through the
 * same function, so the order it reports is the order that runs.
 */
#include "engine/core/ProcessReset.h"

#include <algorithm>

#include "engine/core/EngineLoop.h"

namespace Engine {

namespace {
struct Entry {
  ProcessReset::Layer layer;
  ProcessReset::Depth depth;
  std::string name;
  ProcessReset::Hook hook;
};
// Filled from static initialisers: made on first use, whatever the order of the files.
std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}
const char* LayerName(ProcessReset::Layer layer) {
  switch (layer) {
    case ProcessReset::Layer::Engine:
      return "engine";
    case ProcessReset::Layer::Frame:
      return "frame";
    case ProcessReset::Layer::Services:
      return "services";
    case ProcessReset::Layer::Platform:
      return "platform";
    case ProcessReset::Layer::Game:
      return "game";
  }
  return "?";
}
// Top layer first; by name inside a layer, so the order does not hang on the link order.
std::vector<const Entry*> Ordered(ProcessReset::Depth depth) {
  std::vector<const Entry*> out;
  // A Scene hook runs at both depths, a Process hook only at Process, so the deeper reset includes
  // the shallower one.
  for (const Entry& e : Entries())
    if (e.depth == ProcessReset::Depth::Scene || depth == ProcessReset::Depth::Process)
      out.push_back(&e);
  // Hooks with the same layer and name keep the order they were registered in.
  std::stable_sort(out.begin(), out.end(), [](const Entry* a, const Entry* b) {
    if (a->layer != b->layer) return a->layer > b->layer;
    return a->name < b->name;
  });
  return out;
}
void Run(ProcessReset::Depth depth, std::unique_ptr<Clock> clock) {
  EngineLoop::Get().Reset(std::move(clock));
  // The pointers lead into the registered list, so a hook must not register another here: growth
  // could move the entries.
  for (const Entry* e : Ordered(depth)) e->hook();
}
}  // namespace

void ProcessReset::Register(Layer layer, Depth depth, std::string name, Hook hook) {
  Entries().push_back({layer, depth, std::move(name), std::move(hook)});
}

void ProcessReset::Scene(std::unique_ptr<Clock> clock) {
  Run(Depth::Scene, std::move(clock));
}

void ProcessReset::Process(std::unique_ptr<Clock> clock) {
  Run(Depth::Process, std::move(clock));
}

std::vector<std::string> ProcessReset::Names(Depth depth) {
  std::vector<std::string> out;
  for (const Entry* e : Ordered(depth))
    out.push_back(std::string(LayerName(e->layer)) + "/" + e->name);
  return out;
}

}  // namespace Engine
