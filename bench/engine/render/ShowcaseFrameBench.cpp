// Frame time of the Showcase scene grown to 200 UI elements and 2,000 triangles at 540x960, on
// whatever GL the machine has (llvmpipe on the build machines, offscreen without a display).
// Reports the median and 99th percentile frame times and frames per second, for the whole frame
// (update, UI collection, draw calls and presenting) with the GPU work finished inside it.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "engine/assets/SceneManager.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/EngineRegistration.h"
#include "engine/core/ProcessReset.h"
#include "engine/core/SceneObject.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"

using namespace Engine;

namespace {

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Percentile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(static_cast<double>(v.size()) * q))];
}

size_t CountTriangles() {
  size_t n = 0;
  for (MeshRenderer* r : MeshRenderer::All())
    if (auto* f = r->GetComponent<MeshFilter>(); f && f->SharedMesh())
      n += f->SharedMesh()->TriangleCount();
  return n;
}

size_t CountUiElements() {
  size_t n = 0;
  for (SceneObject* root : {SceneObject::Find("Canvas")})
    if (root) n = root->GetComponentsInChildren<UI::Graphic>().size();
  return n;
}

// Grows the Showcase to the measured load: small boxes for triangles, a grid of images and labels.
void GrowScene(size_t triangles, size_t uiElements) {
  auto material = MeshRenderer::All().front()->SharedMaterial();
  int i = 0;
  while (CountTriangles() + 12 <= triangles) {
    SceneObject* o = SceneObject::Create("Filler");
    o->GetTransform().SetPosition({-3.0f + 0.4f * static_cast<float>(i % 16), 0.1f,
                                   4.0f + 0.4f * static_cast<float>(i / 16)});
    o->GetTransform().SetLocalScale(glm::vec3(0.25f));
    o->AddComponent<MeshFilter>()->primitive = "Box";
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    ++i;
  }
  SceneObject* canvas = SceneObject::Find("Canvas");
  int k = 0;
  while (CountUiElements() < uiElements) {
    SceneObject* o = SceneObject::Create("Cell", canvas);
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchorMin({0, 1});
    rt->SetAnchorMax({0, 1});
    rt->SetSizeDelta({90, 40});
    rt->SetAnchoredPosition(
        {60.0f + 100.0f * static_cast<float>(k % 10), -60.0f - 50.0f * static_cast<float>(k / 10)});
    if (k % 4 == 3) {
      auto* t = o->AddComponent<UI::Text>();
      t->text = "Cell " + std::to_string(k);
      t->fontSize = 24;
    } else {
      o->AddComponent<UI::Image>()->color = {0.2f, 0.4f + 0.002f * static_cast<float>(k), 0.8f,
                                             0.6f};
    }
    ++k;
  }
}

void BM_ShowcaseFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ProcessReset::Process();
  RegisterEngineLayer();
  std::string error;
  WindowOptions wo;
  wo.vsync = false;
  auto window = Window::Open(wo, error);
  if (!window) {
    state.SkipWithError(("no GL context: " + error).c_str());
    return;
  }
  auto backend = std::make_unique<GlRenderBackend>(window.get());
  Renderer renderer(std::move(backend), std::move(window));
  renderer.SetUiSource([]() -> const std::vector<UiDrawList>& { return CollectUiDrawLists(); });
  EngineLoop::Get().AddSubsystem(&renderer);
  if (!SceneManager::LoadSceneNow("Showcase")) {
    state.SkipWithError("no Showcase scene");
    return;
  }
  GrowScene(2000, 200);
  EngineLoop::Get().RunFrames(10);  // warm caches, glyphs and buffers

  // Wall time of the whole frame with the GPU (llvmpipe's threads) done, and the CPU time of
  // the main thread alone.
  std::vector<double> wallMs, cpuMs;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = ThreadCpuMs();
    EngineLoop::Get().RunFrame();
    glFinish();
    const double c1 = ThreadCpuMs();
    const auto t1 = std::chrono::steady_clock::now();
    const double s = std::chrono::duration<double>(t1 - t0).count();
    state.SetIterationTime(s);
    wallMs.push_back(s * 1000.0);
    cpuMs.push_back(c1 - c0);
  }
  const double median = Percentile(wallMs, 0.5);
  state.counters["median_ms"] = median;
  state.counters["p99_ms"] = Percentile(wallMs, 0.99);
  state.counters["fps"] = 1000.0 / median;
  state.counters["cpu_median_ms"] = Percentile(cpuMs, 0.5);
  state.counters["cpu_p99_ms"] = Percentile(cpuMs, 0.99);
  state.counters["triangles"] = static_cast<double>(CountTriangles());
  state.counters["ui_elements"] = static_cast<double>(CountUiElements());
  EngineLoop::Get().RemoveSubsystem(&renderer);
  ProcessReset::Process();
}
BENCHMARK(BM_ShowcaseFrame)->UseManualTime()->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
