/*
 * Keeps delayed work in a list and, at the start of each frame, runs what has come due.
 */
#include "sim/SimScheduler.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace Sim {

SimScheduler& SimScheduler::Get() {
  static SimScheduler s;
  return s;
}

void SimScheduler::Attach() {
  if (attached_) return;
  Engine::EngineLoop::Get().AddSubsystem(this);
  attached_ = true;
}

void SimScheduler::After(double seconds, std::function<void()> fn) {
  if (seconds < 0 || !fn) return;
  // The due time is absolute, so frame length doesn't add up as drift.
  items_.push_back({Engine::Time::RealtimeSinceStartup() + seconds, nextSeq_++, std::move(fn)});
}

void SimScheduler::Clear() {
  items_.clear();
}

void SimScheduler::OnBeginFrame() {
  double now = Engine::Time::RealtimeSinceStartup();
  // Work may schedule more work; what it adds waits for a later frame.
  std::vector<Item> due;
  auto split = std::stable_partition(items_.begin(), items_.end(),
                                     [now](const Item& i) { return i.due > now; });
  std::move(split, items_.end(), std::back_inserter(due));
  // Taken out of items_ before running, so the work can call After or Clear during the loop; Clear
  // doesn't stop work already moved to due.
  items_.erase(split, items_.end());
  std::sort(due.begin(), due.end(), [](const Item& a, const Item& b) {
    // Equal times run in the order they were scheduled.
    return a.due != b.due ? a.due < b.due : a.seq < b.seq;
  });
  for (auto& i : due) i.fn();
}

}  // namespace Sim
