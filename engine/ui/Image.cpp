#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UiTextures.h"

namespace Engine::UI {

namespace {

// uv0 is the sprite's top-left texel corner, uv1 its bottom-right (rows run top first). A point
// at normalised position n of the rect (0 at the bottom-left) samples here.
glm::vec2 UvAt(glm::vec2 uv0, glm::vec2 uv1, glm::vec2 n) {
  return {uv0.x + (uv1.x - uv0.x) * n.x, uv1.y + (uv0.y - uv1.y) * n.y};
}

UiVertex Vert(const UiRect& rect, glm::vec2 p, glm::vec2 uv0, glm::vec2 uv1, const glm::vec4& c) {
  glm::vec2 n = (p - rect.position) / glm::max(rect.size, glm::vec2(1e-6f));
  return {p, UvAt(uv0, uv1, n), c};
}

// The point where a ray from c in direction d leaves the rect (c inside or on the border).
glm::vec2 ExitPoint(const UiRect& r, glm::vec2 c, glm::vec2 d) {
  float t = INFINITY;
  for (int i = 0; i < 2; ++i) {
    if (d[i] > 1e-7f)
      t = std::min(t, (r.Max()[i] - c[i]) / d[i]);
    else if (d[i] < -1e-7f)
      t = std::min(t, (r.Min()[i] - c[i]) / d[i]);
  }
  if (!std::isfinite(t)) t = 0;
  return c + d * t;
}

glm::vec2 Dir(float degrees) {
  float a = glm::radians(degrees);
  return {std::cos(a), std::sin(a)};
}

}  // namespace

void Image::SetFillAmount(float v) {
  fillAmount = std::clamp(v, 0.0f, 1.0f);
}

std::shared_ptr<const UiTexture> Image::MainTexture() const {
  return sprite ? UiTextures::ForImage(sprite->image) : nullptr;
}

void Image::OnPopulateMesh(UiMesh& mesh, const UiRect& rect) {
  glm::vec2 uv0(0, 0), uv1(1, 1);
  if (sprite && sprite->image) {
    uv0 = sprite->UvMin();
    uv1 = sprite->UvMax();
  }
  switch (type) {
    case Type::Simple:
      Simple(mesh, rect, uv0, uv1);
      break;
    case Type::Sliced:
    case Type::Tiled:
      Sliced(mesh, rect, uv0, uv1);
      break;
    case Type::Filled:
      Filled(mesh, rect, uv0, uv1);
      break;
  }
}

void Image::Simple(UiMesh& mesh, UiRect rect, glm::vec2 uv0, glm::vec2 uv1) const {
  if (preserveAspect && sprite && sprite->rect.z > 0 && sprite->rect.w > 0) {
    float aspect = sprite->rect.z / sprite->rect.w;
    glm::vec2 size = rect.size;
    if (size.x / std::max(size.y, 1e-6f) > aspect)
      size.x = size.y * aspect;
    else
      size.y = size.x / aspect;
    rect.position += (rect.size - size) * 0.5f;
    rect.size = size;
  }
  mesh.AddRect(rect.Min(), rect.Max(), UvAt(uv0, uv1, {0, 0}), UvAt(uv0, uv1, {1, 1}), color);
}

void Image::Sliced(UiMesh& mesh, const UiRect& rect, glm::vec2 uv0, glm::vec2 uv1) const {
  if (!sprite || !sprite->HasBorder() || sprite->rect.z <= 0 || sprite->rect.w <= 0) {
    Simple(mesh, rect, uv0, uv1);
    return;
  }
  // Border in UI units: pixels at 100 pixels per unit are UI units one to one.
  float ppu = std::max(sprite->pixelsPerUnit * pixelsPerUnitMultiplier / 100.0f, 1e-6f);
  glm::vec4 b = sprite->border / ppu;  // left, top, right, bottom
  // A rect smaller than its borders shrinks them in proportion.
  float sx = (b.x + b.z) > rect.size.x ? rect.size.x / (b.x + b.z) : 1.0f;
  float sy = (b.y + b.w) > rect.size.y ? rect.size.y / (b.y + b.w) : 1.0f;
  float xs[4] = {rect.Min().x, rect.Min().x + b.x * sx, rect.Max().x - b.z * sx, rect.Max().x};
  float ys[4] = {rect.Min().y, rect.Min().y + b.w * sy, rect.Max().y - b.y * sy, rect.Max().y};
  // Matching texture positions, normalised within the sprite (bottom-left origin).
  glm::vec2 size = sprite->Size();
  float us[4] = {0, sprite->border.x / size.x, 1 - sprite->border.z / size.x, 1};
  float vs[4] = {0, sprite->border.w / size.y, 1 - sprite->border.y / size.y, 1};
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) {
      if (x == 1 && y == 1 && !fillCenter) continue;
      if (xs[x + 1] - xs[x] <= 0 || ys[y + 1] - ys[y] <= 0) continue;
      mesh.AddRect({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, UvAt(uv0, uv1, {us[x], vs[y]}),
                   UvAt(uv0, uv1, {us[x + 1], vs[y + 1]}), color);
    }
  }
}

void Image::Filled(UiMesh& mesh, const UiRect& rect, glm::vec2 uv0, glm::vec2 uv1) const {
  float amount = std::clamp(fillAmount, 0.0f, 1.0f);
  if (amount <= 0) return;
  if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
    int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
    glm::vec2 n0(0), n1(1);
    if (fillOrigin == 1)
      n0[axis] = 1 - amount;
    else
      n1[axis] = amount;
    glm::vec2 p0 = rect.position + rect.size * n0, p1 = rect.position + rect.size * n1;
    mesh.AddRect(p0, p1, UvAt(uv0, uv1, n0), UvAt(uv0, uv1, n1), color);
    return;
  }
  // Radial fills: a fan from a centre point, starting at the origin's direction.
  glm::vec2 centre;
  float start, range;
  int o = ((fillOrigin % 4) + 4) % 4;
  glm::vec2 lo = rect.Min(), hi = rect.Max(), mid = rect.Center();
  if (fillMethod == FillMethod::Radial90) {
    const glm::vec2 corners[4] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
    const float cwStart[4] = {90, 0, -90, 180};
    centre = corners[o];
    range = 90;
    start = fillClockwise ? cwStart[o] : cwStart[o] - 90;
  } else if (fillMethod == FillMethod::Radial180) {
    const glm::vec2 edges[4] = {{mid.x, lo.y}, {lo.x, mid.y}, {mid.x, hi.y}, {hi.x, mid.y}};
    const float cwStart[4] = {180, 90, 0, 270};
    centre = edges[o];
    range = 180;
    start = fillClockwise ? cwStart[o] : cwStart[o] - 180;
  } else {
    const float startDir[4] = {-90, 180, 90, 0};
    centre = mid;
    range = 360;
    start = startDir[o];
  }
  float sweep = range * amount * (fillClockwise ? -1.0f : 1.0f);
  // Boundary points: the start, every corner inside the sweep, the end.
  std::vector<float> angles{start};
  const glm::vec2 corners[4] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
  std::vector<std::pair<float, float>> inside;  // (distance along the sweep, angle)
  for (const glm::vec2& c : corners) {
    glm::vec2 d = c - centre;
    if (glm::length(d) < 1e-4f) continue;
    float a = glm::degrees(std::atan2(d.y, d.x));
    float rel = std::fmod((a - start) * (sweep < 0 ? -1.0f : 1.0f), 360.0f);
    if (rel < 0) rel += 360.0f;
    if (rel > 1e-3f && rel < std::fabs(sweep) - 1e-3f) inside.push_back({rel, a});
  }
  std::sort(inside.begin(), inside.end());
  for (auto& [rel, a] : inside) angles.push_back(a);
  angles.push_back(start + sweep);
  UiVertex vc = Vert(rect, centre, uv0, uv1, color);
  for (size_t i = 0; i + 1 < angles.size(); ++i) {
    glm::vec2 a = ExitPoint(rect, centre, Dir(angles[i]));
    glm::vec2 b = ExitPoint(rect, centre, Dir(angles[i + 1]));
    mesh.AddTriangle(vc, Vert(rect, a, uv0, uv1, color), Vert(rect, b, uv0, uv1, color));
  }
}

}  // namespace Engine::UI
