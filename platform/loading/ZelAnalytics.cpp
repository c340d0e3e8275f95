/*
 * Holds one process-wide scene name that SwitchScene, LastScene and Reset all reach through
 * Last(), and ties clearing it to the process reset.
 */
#include "platform/loading/ZelAnalytics.h"

#include "engine/core/ProcessReset.h"

namespace Zel {

namespace {
std::string& Last() {
  static std::string last;
  return last;
}
}  // namespace

void ZelAnalytics::SwitchScene(const std::string& name) {
  if (name != Last()) Last() = name;
}

// The reference is to the live string, so a later switch or reset shows through it.
const std::string& ZelAnalytics::LastScene() {
  return Last();
}

void ZelAnalytics::Reset() {
  Last().clear();
}

namespace {
// No screen recorded.
void ResetSceneTracker() {
  ZelAnalytics::Reset();
}
const Engine::ResetHook resetHook(Engine::ProcessReset::Layer::Platform,
                                  Engine::ProcessReset::Depth::Process, "scene-tracker",
                                  ResetSceneTracker);
}  // namespace

}  // namespace Zel
