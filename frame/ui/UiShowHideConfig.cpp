/*
 * Finds presets by id, first match winning, and numbers those without one.
 */
#include "frame/ui/UiShowHideConfig.h"

#include <algorithm>

namespace Lumora {

const UiShowHideConfig::State* UiShowHideConfig::GetStateById(int id, const State* defaultState) {
  if (id <= 0) return defaultState;
  for (const State& s : Instance().configs)
    if (s.id == id) return &s;
  return defaultState;
}

void UiShowHideConfig::AssignMissingIds() {
  // Ids 0, 5, 0 become 6, 5, 7; existing positive ids stay.
  int largest = 0;
  for (const State& s : configs) largest = std::max(largest, s.id);
  for (State& s : configs)
    if (s.id <= 0) s.id = ++largest;
}

}  // namespace Lumora
