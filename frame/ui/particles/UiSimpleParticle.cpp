/*
 * Keeps a list of quad records, ages and moves them frame by frame, and writes them into one UI
 * mesh. Adding a quad draws its life, size and noise once; Step then turns its age into a
 * position, and OnPopulateMesh turns age and position into corners and colours. The two meet in
 * the quads list, so the methods that change it mark the vertices dirty.
 */
#include "frame/ui/particles/UiSimpleParticle.h"

#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/QuadMesh.h"
#include "engine/ui/UiTextures.h"
#include "engine/util/Random.h"

namespace Lumora {

namespace {

// The unit vector a quarter turn anticlockwise from v in the layer's plane; zero stays zero.
glm::vec3 QuarterTurn(const glm::vec3& v) {
  glm::vec2 t(-v.y, v.x);
  float len = std::sqrt(t.x * t.x + t.y * t.y);
  // A quad that ends where it starts has no direction; dividing by the zero length would give NaN,
  // so it gets no sideways noise.
  if (len <= 0) return glm::vec3(0);
  return glm::vec3(t / len, 0);
}

float Between(const glm::vec2& range) {
  return Engine::Random::Global().Float(range.x, range.y);
}

}  // namespace

AnimationCurve UiSimpleParticle::DefaultSizeCurve() {
  AnimationCurve c;
  c.keys = {{0, 0, 2, 2}, {0.5f, 1, 0, 0}, {1, 0, -2, -2}};
  return c;
}

void UiSimpleParticle::Add(const glm::vec3& startPoint) {
  // The side vector comes from startPoint, not from the flight's direction, so it points opposite
  // to the other overload's. Noise is drawn from -1 to 1, so a quad can still sway to either side.
  AddQuad(startPoint, glm::vec3(0), QuarterTurn(startPoint), glm::vec4(1), 1);
}

void UiSimpleParticle::Add(const glm::vec3& startPoint, const glm::vec3& endPoint,
                           const glm::vec4& quadColor, float quadSize) {
  AddQuad(startPoint, endPoint, QuarterTurn(endPoint - startPoint), quadColor, quadSize);
}

void UiSimpleParticle::AddQuad(const glm::vec3& start, const glm::vec3& end, const glm::vec3& right,
                               const glm::vec4& color, float sizeFactor) {
  auto& random = Engine::Random::Global();
  Quad q;
  q.lifetime = Between(startLife);
  q.noise = random.Float(-1, 1);
  q.size = Between(startSize) * sizeFactor;
  q.color = color;
  q.start = q.position = start;
  q.end = end;
  q.right = right;
  q.age = 0;
  quads.push_back(q);
  SetVerticesDirty();
}

void UiSimpleParticle::Clear() {
  quads.clear();
  SetVerticesDirty();
}

void UiSimpleParticle::OnFrame() {
  Step();
}

void UiSimpleParticle::Step() {
  // An empty layer marks nothing dirty; the pass that removed the last quad already did.
  if (quads.empty()) return;
  const Engine::Canvas* canvas = GetCanvas();
  float scale = canvas ? canvas->ScaleFactor() : 1.0f;
  // Scales the drift and noise curves: a value of 1 means 100 local units at canvas scale 1, but
  // 50 at scale 2.
  float k = 100.0f / (scale > 0 ? scale : 1.0f);
  float unscaled = Engine::Time::UnscaledDeltaTime();
  float dt = Engine::Time::DeltaTime();
  // The index moves on only when a quad stays, because an erase slides the next quad into the same
  // slot.
  for (size_t i = 0; i < quads.size();) {
    Quad& q = quads[i];
    // A lifetime of zero or less ends the quad on its first frame.
    q.age = q.lifetime > 0 ? q.age + unscaled / q.lifetime : 2.0f;
    if (q.age <= 1) {
      // Drift moves the destination, so it accumulates over the life.
      q.end += glm::vec3(0, 1, 0) * k * gravityOverLife.Evaluate(q.age) * dt;
      q.end += glm::vec3(1, 0, 0) * k * windOverLife.Evaluate(q.age) * dt;
      float f = velocityOverLife.Evaluate(q.age);
      glm::vec3 p = q.start + (q.end - q.start) * f;
      p.z = 0;
      // Noise is read at f, the progress along the path, so the sway is tied to place rather than
      // time. With noise 0.5, k 100 and a curve value of 0.2 the quad sits 10 units to the side.
      q.position = p + q.right * q.noise * k * noiseOverLife.Evaluate(f);
      ++i;
      continue;
    }
    // The quad leaves the list before its events go out, so the emptiness test counts only what
    // remains.
    quads.erase(quads.begin() + static_cast<std::ptrdiff_t>(i));
    OnQuadStop.Invoke();
    if (quads.empty()) OnParticleStop.Invoke();
  }
  SetVerticesDirty();
}

std::shared_ptr<const Engine::UiTexture> UiSimpleParticle::MainTexture() const {
  return sprite ? Engine::UiTextures::ForImage(sprite->image) : nullptr;
}

void UiSimpleParticle::OnPopulateMesh(Engine::UiMesh& mesh, const Engine::UiRect& rect) {
  glm::vec2 uv0(0), uv1(0);
  if (sprite && sprite->image) {
    uv0 = sprite->UvMin();  // top-left
    uv1 = sprite->UvMax();  // bottom-right
  }
  // Left-bottom, left-top, right-top, right-bottom.
  const glm::vec2 uvs[4] = {{uv0.x, uv1.y}, {uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}};
  constexpr float kStep = std::numeric_limits<float>::denorm_min();
  float w0 = spriteSize.x > kStep ? spriteSize.x : rect.size.x * 0.5f;
  float h0 = spriteSize.y > kStep ? spriteSize.y : rect.size.y * 0.5f;
  for (const Quad& q : quads) {
    if (q.age < 0 || q.age > 1) continue;
    float s = q.size * sizeOverLife.Evaluate(q.age);
    // The curve's value times 360 goes to sine and cosine as it is: authored curves expect that.
    float angle = rotateOverLife.Evaluate(q.age) * 360.0f;
    // The three colours multiply, so changing the layer's own colour also tints quads already in
    // flight.
    glm::vec4 c = colorOverLife.Evaluate(q.age) * q.color * color;
    auto quad = Engine::UI::QuadMesh::Make(glm::vec2(q.position), {w0 * s, h0 * s}, angle, c);
    mesh.AddQuad({quad.corners[0], uvs[0], c}, {quad.corners[1], uvs[1], c},
                 {quad.corners[2], uvs[2], c}, {quad.corners[3], uvs[3], c});
  }
}

}  // namespace Lumora
