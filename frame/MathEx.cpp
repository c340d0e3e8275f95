/*
 * Draws random offsets and border points from the engine's global generator, so each call advances
 * that shared sequence.
 */
#include "frame/MathEx.h"

#include "engine/util/Random.h"

namespace Lumora {

namespace {
float Around(float c) {
  return Engine::Random::Global().Float(-c, c);
}
bool Coin() {
  return Engine::Random::Global().Value() < 0.5f;
}
}  // namespace

glm::vec2 MathEx::Randomize(glm::vec2 v) {
  return {Around(v.x), Around(v.y)};
}

glm::vec3 MathEx::Randomize(glm::vec3 v) {
  return {Around(v.x), Around(v.y), Around(v.z)};
}

// A coin picks the pair of sides, so a 400 x 100 rectangle gets on average as many points on its
// short sides as on its long ones.
glm::vec2 MathEx::RandomOnRectEdge(float width, float height) {
  auto& r = Engine::Random::Global();
  if (Coin()) {
    float x = r.Float(-width / 2, width / 2);
    return {x, Coin() ? height / 2 : -height / 2};
  }
  float y = r.Float(-height / 2, height / 2);
  return {Coin() ? width / 2 : -width / 2, y};
}

}  // namespace Lumora
