// Frame time of a fixed race moment at 540x960 against the fill floor in the same run: one
// full-screen opaque quad per frame with the lit shader, at the same size. The race runs headless
// to its moment (level 5, seed 1, 5 seconds in); then the same frame is drawn again and again
// through the game's renderer, each frame finished (the rasteriser's threads included): first with
// the track's still parts drawn one by one, then merged as the game draws them. Prints p50 and
// p99 of each with its draw calls, and the ratio race / floor. Run by bench/run-frame-bench.sh
// (Xvfb when there, else SDL's offscreen driver).
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/game/FreshRaceWorld.h"
#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/StaticBatch.h"
#include "engine/render/Window.h"
#include "engine/ui/UiDrawList.h"
#include "engine/util/Random.h"
#include "game/race/Playground.h"
#include "game/race/RaceLauncher.h"
#include "game/race/TrackBatcher.h"
#include "game/registration/GameRegistration.h"

using namespace Engine;

namespace {

struct Figures {
  double p50 = 0, p99 = 0;
  double submitP50 = 0;  // the main thread's part: DrawFrame's own time, before the finish
  int drawCalls = 0;
  long long triangles = -1, culled = -1;  // -1: a renderer that does not count them
};

template <typename Backend>
void CountsOf(const Backend& b, Figures& f) {
  f.drawCalls = b.DrawCalls();
  if constexpr (requires { b.Stats(); }) {
    f.triangles = b.Stats().triangles;
    f.culled = b.Stats().culled;
  }
}

double Percentile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(static_cast<double>(v.size()) * q))];
}

// Draws what the world holds now, frames times, each frame finished before the clock stops.
struct Samples {
  std::vector<double> frame, submit;  // ms
};

void TimeFrames(GlRenderBackend& backend, int frames, bool ui, Samples* ms) {
  using Ms = std::chrono::duration<double, std::milli>;
  for (int i = 0; i < frames; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    backend.DrawFrame(ui ? &CollectUiDrawLists() : nullptr);
    const auto submitted = std::chrono::steady_clock::now();
    backend.Present();
    glFinish();
    const auto t1 = std::chrono::steady_clock::now();
    if (!ms) continue;
    ms->frame.push_back(Ms(t1 - t0).count());
    ms->submit.push_back(Ms(submitted - t0).count());
  }
}

Figures FiguresOf(const GlRenderBackend& backend, const Samples& ms) {
  Figures f{Percentile(ms.frame, 0.5), Percentile(ms.frame, 0.99), Percentile(ms.submit, 0.5)};
  CountsOf(backend, f);
  return f;
}

// The same after 20 frames of warming up.
Figures Measure(GlRenderBackend& backend, int frames, bool ui) {
  Samples ms;
  TimeFrames(backend, 20, ui, nullptr);
  TimeFrames(backend, frames, ui, &ms);
  return FiguresOf(backend, ms);
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
  if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  Zel::RegisterGameLayer();
  Bench::FreshRaceWorld();

  WindowOptions wo;
  wo.width = 540;
  wo.height = 960;
  wo.vsync = false;
  std::string error;
  auto window = Window::Open(wo, error);
  if (!window) {
    std::fprintf(stderr, "no GL context: %s\n", error.c_str());
    return 1;
  }
  const Viewport view = window->GameView();
  auto owned = std::make_unique<GlRenderBackend>(window.get());
  GlRenderBackend& backend = *owned;
  Renderer renderer(std::move(owned), std::move(window));

  // The race moment: headless frames (the null renderer draws nothing) up to 5 s in.
  Random::SeedGlobal(1);
  bool done = false;
  Zel::RaceLauncher::EnsureRuntime();
  Zel::RaceLauncher::PrepareLevel(5, [&](const Zel::RaceLauncher::Result&) { done = true; });
  Zel::RaceLauncher::Start(true);
  EngineLoop::Get().RunFrames(300);
  if (done) {
    std::fprintf(stderr, "the race ended before its moment\n");
    return 1;
  }
  // ZEL_FRAME_BENCH_HIDE=Name,Name...: objects whose names hold one of these are not drawn (to
  // see what a part of the picture costs). The merged track's objects are named "Track stretch N
  // MATERIAL"; the parts they merge only draw in the separate pass.
  std::vector<std::string> hidden;
  if (const char* hide = std::getenv("ZEL_FRAME_BENCH_HIDE"))
    for (std::string list = hide; !list.empty();) {
      const size_t comma = list.find(',');
      hidden.push_back(list.substr(0, comma));
      list = comma == std::string::npos ? "" : list.substr(comma + 1);
    }
  // The track's still parts as the game draws them (merged per material and stretch), and the
  // same moment with every part drawn on its own, as before the merge.
  std::vector<StaticBatch*> batches;
  if (Zel::Playground::instance) {
    SceneObject* root = Zel::Playground::instance->GetSceneObject();
    batches = StaticBatch::Of(root);
    // ZEL_FRAME_BENCH_STRETCH=METRES: the track merged again in stretches of this length.
    if (const char* stretch = std::getenv("ZEL_FRAME_BENCH_STRETCH")) {
      for (StaticBatch* b : batches) StaticBatch::Dissolve(b);
      batches = Zel::TrackBatcher::Batch(root, static_cast<float>(std::atof(stretch)));
    }
  }
  auto drawTrack = [&](bool merged) {
    for (StaticBatch* b : batches) b->SetMerged(merged);
    for (MeshRenderer* r : MeshRenderer::All())
      for (const std::string& n : hidden)
        if (!n.empty() && r->GetSceneObject()->Name().find(n) != std::string::npos)
          r->visible = false;
  };
  // ZEL_FRAME_BENCH_SHOT=FILE.png: pictures of both passes, FILE.png (merged) and
  // FILE-separate.png, to compare.
  const char* shot = std::getenv("ZEL_FRAME_BENCH_SHOT");
  const bool ui = std::getenv("ZEL_FRAME_BENCH_NO_UI") == nullptr;
  // The two take turns in rounds of 25 frames, so a change in the machine's load meets both.
  Samples separateMs, mergedMs;
  Figures separate, race;
  for (bool merged : {false, true}) {
    drawTrack(merged);
    TimeFrames(backend, 20, ui, nullptr);
  }
  for (int done = 0; done < frames; done += 25) {
    const int n = std::min(25, frames - done);
    drawTrack(false);
    TimeFrames(backend, n, ui, &separateMs);
    separate = FiguresOf(backend, separateMs);
    drawTrack(true);
    TimeFrames(backend, n, ui, &mergedMs);
    race = FiguresOf(backend, mergedMs);
  }
  if (shot) {
    renderer.SaveScreenshotNow(shot);
    drawTrack(false);
    std::string path = shot;
    const size_t dot = path.rfind(".png");
    renderer.SaveScreenshotNow(dot == std::string::npos ? path + "-separate"
                                                        : path.insert(dot, "-separate"));
    drawTrack(true);
  }

  // The fill floor: a fresh world with one camera, one light and one opaque lit quad over the
  // whole view (the box's front face; its back faces are culled).
  Bench::FreshRaceWorld();
  SceneObject* cam = SceneObject::Create("FloorCamera");
  cam->AddComponent<Camera>();
  SceneObject* sun = SceneObject::Create("FloorLight");
  sun->AddComponent<Light>();
  sun->GetTransform().SetEulerAngles({50, 30, 0});
  SceneObject* quad = SceneObject::Create("FloorQuad");
  quad->GetTransform().SetPosition({0, 0, 2});
  quad->AddComponent<MeshFilter>()->SetSharedMesh(MeshFactory::Box({10, 10, 0.01f}));
  quad->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>("Standard"));
  EngineLoop::Get().RunFrames(1);
  const Figures floor = Measure(backend, frames, false);

  std::printf("frame benchmark at %dx%d, %d frames each (%zu merged track meshes)\n", view.width,
              view.height, frames, batches.size());
  const char* row =
      "%-17s: p50 %7.2f ms  p99 %7.2f ms  submit p50 %5.2f ms  (draw calls %d, triangles %lld, "
      "culled %lld)\n";
  std::printf(row, "race, separate", separate.p50, separate.p99, separate.submitP50,
              separate.drawCalls, separate.triangles, separate.culled);
  std::printf(row, "race frame", race.p50, race.p99, race.submitP50, race.drawCalls, race.triangles,
              race.culled);
  std::printf("%-17s: p50 %7.2f ms  p99 %7.2f ms  (draw calls %d)\n", "fill floor", floor.p50,
              floor.p99, floor.drawCalls);
  std::printf("ratio race / floor: p50 %.2f  p99 %.2f (separate: p50 %.2f  p99 %.2f)\n",
              race.p50 / floor.p50, race.p99 / floor.p99, separate.p50 / floor.p50,
              separate.p99 / floor.p99);
  return 0;
}
