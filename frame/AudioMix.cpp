/*
 * Looks clips up by exact name; the first matching priority entry wins, and a clip without one
 * gets the default.
 */
#include "frame/AudioMix.h"

#include <algorithm>

namespace Lumora {

int AudioMix::PriorityOf(const std::string& clip) const {
  for (const Priority& p : priorities)
    if (p.clip == clip) return p.priority;
  return defaultPriority;
}

bool AudioMix::Lists(const std::vector<std::string>& list, const std::string& clip) {
  return std::find(list.begin(), list.end(), clip) != list.end();
}

}  // namespace Lumora
