/*
 * Keeps one generator for the race, which Begin overwrites with a copy of the global one.
 */
#include "game/race/RaceRandom.h"

namespace Zel {

namespace {
Engine::Random source;
}  // namespace

Engine::Random& RaceRandom::Get() {
  return source;
}

void RaceRandom::Begin() {
  source = Engine::Random::Global();
  Engine::Random::Global().NextBits();
  // Passed by reference, so a listener can replace the state just taken.
  if (onBegin) onBegin(source);
}

}  // namespace Zel
