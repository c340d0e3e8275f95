/*
 * Runs queued commands in order, at most one per frame, from a hidden object that Add creates when
 * there is none and that survives scene loads. While a popup is open the runner does nothing, so
 * the front command's wait stands still and goes on afterwards.
 */
#include "frame/PopupQueue.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "frame/GameManager.h"

namespace Lumora {

std::vector<PopupQueue::Command> PopupQueue::commands = [] {
  std::vector<Command> v;
  v.reserve(20);
  return v;
}();

namespace {
Engine::Ref<PopupQueue::Runner>& RunnerRef() {
  static Engine::Ref<PopupQueue::Runner> r;
  return r;
}
}  // namespace

void PopupQueue::EnsureRunner() {
  if (RunnerRef()) return;
  Engine::SceneObject* o = Engine::SceneObject::Create("PopupQueue");
  o->SetHidden(true);
  o->SetKeepAcrossLoads(true);
  RunnerRef() = o->AddComponent<Runner>();
}

void PopupQueue::Add(float delay, std::function<void()> func) {
  EnsureRunner();
  commands.push_back({delay, std::move(func)});
}

void PopupQueue::Clear() {
  commands.clear();
}

void PopupQueue::Runner::OnFrame() {
  if (GameManager::CurrentPopup() || commands.empty()) return;
  if (commands.front().delay > 0.001f) {
    counter += Engine::Time::DeltaTime();
    if (counter < commands.front().delay) return;
    counter = 0;
  }
  // Taken out of the list before it runs, since the function may call Add or Clear and change the
  // list under it.
  Command c = std::move(commands.front());
  commands.erase(commands.begin());
  if (!c.func) return;
  try {
    c.func();
  } catch (const std::exception& e) {
    Engine::Log::Error(std::string("A queued popup command failed: ") + e.what());
  }
}

}  // namespace Lumora
