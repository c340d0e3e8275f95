#pragma once
#include <vector>

namespace Engine {
class SceneObject;
class StaticBatch;
}  // namespace Engine

namespace Zel {

// Draws the laid track's still parts (floors, walls, plain posts and banners) as a few merged
// meshes: per material, one mesh for each stretch of consecutive sections, so a race frame costs
// fewer draw calls while view culling still drops the stretches behind the camera and far ahead.
// Only parts that nothing moves, hides or reacts with are merged: an object counts when it and
// every object above it in its section carry nothing but meshes, colliders and the section's
// `Road`, and no behaviour under the playground refers to it. Gems, springs, boosters, crates, the finish
// line and the score zones keep their own renderers.
class TrackBatcher {
 public:
  // Sections that start within this many metres of a stretch's first section join it: a few
  // sections each, so culling keeps its use on a track of twenty.
  static constexpr float kStretchLength = 120.0f;

  // Merges the still parts of the sections under root (a race's playground object) and returns
  // the batches made. Call once the track is laid; the merged meshes stay where the sections
  // were then.
  static std::vector<Engine::StaticBatch*> Batch(Engine::SceneObject* root,
                                                 float stretchLength = kStretchLength);
  // Batch, when the race's pictures are wanted at all: headless runs skip the work.
  static void BatchIfDrawn(Engine::SceneObject* root);
};

}  // namespace Zel
