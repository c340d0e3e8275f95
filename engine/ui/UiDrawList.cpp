/*
 * Turns each root canvas into one vertex and index buffer plus a list of draw commands.
 * UiTree::Walk supplies the graphics in drawing order with their alpha, clip and matrix; each
 * builds its mesh into a shared scratch buffer, which is then transformed, tinted and appended.
 * Neighbouring graphics with the same texture and clip share a command.
 */
#include "engine/ui/UiDrawList.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTree.h"

namespace Engine {

namespace {

UiRenderMode ToListMode(Canvas::RenderMode m) {
  switch (m) {
    case Canvas::RenderMode::ScreenSpaceOverlay:
      return UiRenderMode::ScreenOverlay;
    case Canvas::RenderMode::ScreenSpaceCamera:
      return UiRenderMode::ScreenCamera;
    case Canvas::RenderMode::WorldSpace:
      return UiRenderMode::WorldSpace;
  }
  return UiRenderMode::ScreenOverlay;
}

bool SameTexture(const std::shared_ptr<const UiTexture>& a,
                 const std::shared_ptr<const UiTexture>& b) {
  if (a == b) return true;
  // Separate records with equal ids still match; version is left out so that a republished texture
  // does not split the batch.
  return a && b && a->id == b->id && a->rendererTexture == b->rendererTexture;
}

bool SameClip(const UiDrawCommand& c, bool clipped, const UiClipRect& clip) {
  if (c.clipped != clipped) return false;
  // The stored rectangle is ignored when neither side is clipped.
  return !clipped || (c.clip.min == clip.min && c.clip.max == clip.max);
}

}  // namespace

const std::vector<UiDrawList>& CollectUiDrawLists() {
  // Kept between calls so the buffers reuse their capacity. The static state also means calls must
  // not overlap, from another thread or from within a walk.
  static std::vector<UiDrawList> lists;
  static UiMesh mesh;
  size_t used = 0;
  for (Canvas* canvas : Canvas::RootsInDrawingOrder()) {
    if (used == lists.size()) lists.emplace_back();
    UiDrawList& list = lists[used++];
    list.renderMode = ToListMode(canvas->EffectiveRenderMode());
    list.sortingOrder = canvas->sortingOrder;
    list.worldMatrix = list.renderMode == UiRenderMode::WorldSpace
                           ? canvas->GetTransform().LocalToWorldMatrix()
                           : glm::mat4(1);
    list.vertices.clear();
    list.indices.clear();
    list.commands.clear();
    UiTree::Walk(canvas, [&](const UiWalkItem& item) {
      // Skipped before BuildMesh, so invisible or fully clipped graphics cost no mesh.
      if (item.alpha <= 0.0f) return;
      if (item.clipped &&
          (item.clip.max.x <= item.clip.min.x || item.clip.max.y <= item.clip.min.y))
        return;
      item.graphic->BuildMesh(mesh);
      if (mesh.indices.empty()) return;
      glm::vec4 tint = item.graphic->TintColor();
      tint.a *= item.alpha;
      // Mesh indices count from 0, so they are shifted by the vertices already in the list: after
      // one quad, 0,1,2,0,2,3 becomes 4,5,6,4,6,7.
      uint32_t base = static_cast<uint32_t>(list.vertices.size());
      for (const UiVertex& v : mesh.vertices) {
        UiVertex out = v;
        out.position = glm::vec2(item.toList * glm::vec4(v.position, 0, 1));
        out.color = v.color * tint;
        list.vertices.push_back(out);
      }
      uint32_t first = static_cast<uint32_t>(list.indices.size());
      for (uint32_t i : mesh.indices) list.indices.push_back(base + i);
      auto texture = item.graphic->MainTexture();
      // Only the last command is a candidate, since joining an earlier one would draw this graphic
      // beneath those in between. Two matching quads give one command with indexCount 12.
      if (!list.commands.empty() && SameTexture(list.commands.back().texture, texture) &&
          SameClip(list.commands.back(), item.clipped, item.clip)) {
        list.commands.back().indexCount += static_cast<uint32_t>(mesh.indices.size());
        // The same texture published again (the glyph atlas grew): keep the newest record.
        list.commands.back().texture = std::move(texture);
      } else {
        UiDrawCommand cmd;
        cmd.texture = std::move(texture);
        cmd.clipped = item.clipped;
        cmd.clip = item.clip;
        cmd.firstIndex = first;
        cmd.indexCount = static_cast<uint32_t>(mesh.indices.size());
        list.commands.push_back(std::move(cmd));
      }
    });
  }
  // Drops lists left over from a call that had more canvases.
  lists.resize(used);
  return lists;
}

}  // namespace Engine
