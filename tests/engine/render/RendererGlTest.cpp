/*
 * Draws small scenes through a real GL context and checks the pixels, draw counters, window events
 * and screenshots that result. The RendererGl fixture adds a renderer to the engine loop and sets
 * up a camera and an ambient light; tests then add cubes, run frames and read colours back.
 * PixelAt ties the two sides together by projecting a world point with the fixture's camera and
 * redrawing before it reads. Tests on the fixture are skipped where no context can be made. The
 * headless test stands apart and runs without GL.
 */
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <SDL.h>

#include <filesystem>
#include <optional>

#include "engine/core/EngineLoop.h"
#include "engine/core/Log.h"
#include "engine/core/RunOptions.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/input/InputSubsystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Atmosphere.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Presentation.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/StaticBatch.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"
#include "tests/engine/render/GlTestSupport.h"
#include "tests/support/TestContext.h"

using namespace Engine;

namespace {
// Counts the application calls the engine raises.
class AppWatcher : public Component {
 public:
  // Kept in order of arrival, so a test can compare the whole sequence, not just the last state.
  std::vector<bool> pauses;
  int quits = 0;
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
  void OnApplicationQuit() override { ++quits; }
};

// Holds the renderer outside the loop, which is given only a plain pointer to it. Set-up and
// tear-down therefore have to add and remove it in a fixed order.
class RendererGl : public ::testing::Test {
 protected:
  void SetUp() override {
    context_.emplace(TestSupport::TestContext::Options{.dataFolder = false});
    std::string error;
    renderer_ = Testing::MakeGlRenderer(error);
    // Skipping returns from here, but TearDown still runs, with no renderer and no camera.
    if (!renderer_) GTEST_SKIP() << "no GL context: " << error;
    EngineLoop::Get().AddSubsystem(renderer_.get());
    // The process id keeps test programs that run at the same time out of each other's folder.
    dir_ = std::filesystem::temp_directory_path() / ("zel_render_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    SceneObject* cam = SceneObject::Create("Camera");
    cam->SetTag("MainCamera");
    // Five units back and looking along +z: a unit cube at the origin shows its front face at z =
    // -0.5, which is where many tests sample.
    cam->GetTransform().SetPosition({0, 0, -5});
    camera_ = cam->AddComponent<Camera>();
    camera_->backgroundColor = {0, 0, 0, 1};
    SceneObject::Create("Ambient")->AddComponent<Light>()->type = Light::Type::Ambient;
  }
  void TearDown() override {
    // The loop must let go of the renderer before it is destroyed, and the scene is taken down
    // while the renderer still exists.
    if (renderer_) EngineLoop::Get().RemoveSubsystem(renderer_.get());
    context_.reset();
    renderer_.reset();
    std::error_code ec;
    // The error code form reports a failure instead of throwing out of the tear-down.
    std::filesystem::remove_all(dir_, ec);
  }

  MeshRenderer* Cube(const glm::vec3& at, std::shared_ptr<Material> m) {
    SceneObject* o = SceneObject::Create("Cube");
    o->GetTransform().SetPosition(at);
    o->AddComponent<MeshFilter>()->primitive = "Box";
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(std::move(m));
    return r;
  }
  // Returns the colour drawn at a world point, as seen by the fixture's camera. The redraw passes
  // no UI lists, so interface elements are missing from it.
  glm::u8vec4 PixelAt(const glm::vec3& world) {
    const glm::vec3 s = camera_->WorldToScreenPoint(world);
    // The frame that was presented is gone from the back buffer: draw the same state again.
    renderer_->Backend().DrawFrame(nullptr);
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    EXPECT_TRUE(renderer_->Backend().ReadPixels(rgba, w, h));
    // Screen y grows upward while the image's first row is the top: in a 960-high view, y = 480 is
    // row 479.
    const int x = static_cast<int>(s.x), y = h - 1 - static_cast<int>(s.y);
    EXPECT_TRUE(x >= 0 && x < w && y >= 0 && y < h) << "off screen";
    // The expectation above doesn't return, so this keeps a point off the screen from indexing
    // outside the buffer.
    if (x < 0 || x >= w || y < 0 || y >= h) return glm::u8vec4(0);
    const uint8_t* p = &rgba[static_cast<size_t>((y * w + x) * 4)];
    return {p[0], p[1], p[2], p[3]};
  }

  std::unique_ptr<Renderer> renderer_;
  Camera* camera_ = nullptr;
  std::filesystem::path dir_;

 private:
  std::optional<TestSupport::TestContext> context_;
};
}  // namespace

TEST_F(RendererGl, ChangingASharedMaterialRecoloursEveryUserAndOwnCopiesStayApart) {
  auto shared = std::make_shared<Material>("Unlit");
  shared->SetColour({1, 0, 0, 1});
  Cube({-0.8f, 0, 0}, shared);
  MeshRenderer* right = Cube({0.8f, 0, 0}, shared);
  EngineLoop::Get().RunFrames(1);
  EXPECT_EQ(PixelAt({-0.8f, 0, -0.5f}), glm::u8vec4(255, 0, 0, 255));
  EXPECT_EQ(PixelAt({0.8f, 0, -0.5f}), glm::u8vec4(255, 0, 0, 255));

  // A theme copies shader and every property from another material into the shared one.
  Material theme("Unlit");
  theme.SetColour({0, 0, 1, 1});
  // The material object is changed in place, so both cubes, which hold the same pointer, turn blue
  // without being touched.
  shared->CopyPropertiesFrom(theme);
  EngineLoop::Get().RunFrames(1);
  EXPECT_EQ(PixelAt({-0.8f, 0, -0.5f}), glm::u8vec4(0, 0, 255, 255));
  EXPECT_EQ(PixelAt({0.8f, 0, -0.5f}), glm::u8vec4(0, 0, 255, 255));

  // Asking for its own material parts the right cube from the shared one, so the left must stay
  // blue.
  right->OwnMaterial()->SetColour({0, 1, 0, 1});
  EngineLoop::Get().RunFrames(1);
  EXPECT_EQ(PixelAt({-0.8f, 0, -0.5f}), glm::u8vec4(0, 0, 255, 255));
  EXPECT_EQ(PixelAt({0.8f, 0, -0.5f}), glm::u8vec4(0, 255, 0, 255));
}

TEST_F(RendererGl, TransparentObjectsBlendBackToFront) {
  auto opaque = std::make_shared<Material>("Unlit");
  opaque->SetColour({0, 0, 1, 1});
  MeshRenderer* back = Cube({0, 0, 3}, opaque);
  auto glass = std::make_shared<Material>("UnlitTransparent");
  glass->SetColour({1, 0, 0, 0.5f});
  MeshRenderer* pane = Cube({0, 0, 0}, glass);
  EngineLoop::Get().RunFrames(1);
  // One layer of glass over blue: back faces of the closed box are culled.
  glm::u8vec4 p = PixelAt({0, 0, -0.5f});
  // Half of red over blue is 127.5 in each channel, hence the tolerance. A second layer from the
  // box's back faces would bring red to about 191.
  EXPECT_NEAR(p.r, 128, 2);
  EXPECT_NEAR(p.b, 127, 2);

  // Two panes made near first: the far one must still be drawn first, for either sort mode.
  back->GetSceneObject()->SetActive(false);
  // The earlier cubes are switched off so that the panes below blend over black.
  pane->GetSceneObject()->SetActive(false);
  for (auto mode : {TransparencySortMode::Perspective, TransparencySortMode::Orthographic}) {
    camera_->transparencySortMode = mode;
    auto red = std::make_shared<Material>("UnlitTransparent");
    red->SetColour({1, 0, 0, 0.5f});
    auto green = std::make_shared<Material>("UnlitTransparent");
    green->SetColour({0, 1, 0, 0.5f});
    MeshRenderer* nearPane = Cube({0, 0, 0}, red);
    MeshRenderer* farPane = Cube({0.2f, 0, 1.5f}, green);
    EngineLoop::Get().RunFrames(1);
    p = PixelAt({0, 0, -0.5f});
    // Green first leaves 128 on black; red over it gives red 128 and halves green to 64. Drawn the
    // other way round, the two values would swap.
    EXPECT_NEAR(p.r, 128, 2);
    EXPECT_NEAR(p.g, 64, 2);
    // Otherwise this pair would still blend into the picture of the next mode.
    nearPane->GetSceneObject()->SetActive(false);
    farPane->GetSceneObject()->SetActive(false);
  }
}

TEST_F(RendererGl, ObjectsOutOfViewAreCulledAndCounted) {
  auto m = std::make_shared<Material>("Unlit");
  m->SetColour({1, 1, 1, 1});
  Cube({0, 0, 0}, m);
  Cube({1.5f, 0, 2}, m);
  Cube({0, 0, -12}, m);   // behind the camera
  Cube({-40, 0, 0}, m);   // far to the left
  Cube({0, 0, 2000}, m);  // past the far plane
  EngineLoop::Get().RunFrames(1);
  const RenderStats st = renderer_->LastStats();
  EXPECT_EQ(st.culled, 3);
  EXPECT_EQ(st.drawCalls, 2);
  // Two boxes of 12 triangles each; culled cubes add nothing.
  EXPECT_EQ(st.triangles, 24);
  EXPECT_NE(renderer_->StatsLine().find("culled 3"), std::string::npos);
  EXPECT_EQ(PixelAt({0, 0, -0.5f}), glm::u8vec4(255, 255, 255, 255));
}

// Still meshes merged into one draw show the same picture as drawn one by one: lit, turned,
// mirrored (its winding turned back) and under a moved parent.
TEST_F(RendererGl, MergedStillMeshesDrawTheSamePictureInFewerCalls) {
  SceneObject* sun = SceneObject::Create("Sun");
  sun->AddComponent<Light>();
  sun->GetTransform().SetEulerAngles({40, -30, 0});
  auto lit = std::make_shared<Material>("Standard");
  lit->SetColour({0.9f, 0.6f, 0.3f, 1});
  // The parts share one material, so they can merge into a single batch.
  std::vector<MeshRenderer*> parts = {Cube({-1.2f, 0.6f, 1}, lit), Cube({1.2f, 0.6f, 2}, lit),
                                      Cube({-1, -1, 3}, lit), Cube({1.3f, -1.2f, 4}, lit)};
  parts[1]->GetTransform().SetEulerAngles({25, 40, 10});
  // A negative scale on one axis mirrors the cube, which reverses the winding of its triangles.
  parts[2]->GetTransform().SetLocalScale({-1, 1.5f, 1});
  parts[2]->GetTransform().SetEulerAngles({0, 35, 0});
  SceneObject* holder = SceneObject::Create("Holder");
  // The holder is moved and turned before the merge, so vertices baked without undoing its
  // transform would land in the wrong place.
  holder->GetTransform().SetPosition({0.3f, 0.2f, 0.5f});
  holder->GetTransform().SetEulerAngles({0, 0, 15});
  EngineLoop::Get().RunFrames(1);
  // Draws without running the loop, so nothing but the merge can change between the two pictures.
  // The counters are read straight after the draw they describe.
  auto frame = [&](RenderStats& st) {
    renderer_->Backend().DrawFrame(nullptr);
    st = renderer_->LastStats();
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    EXPECT_TRUE(renderer_->Backend().ReadPixels(rgba, w, h));
    return rgba;
  };
  RenderStats separate, merged;
  const std::vector<uint8_t> before = frame(separate);
  ASSERT_EQ(StaticBatch::Combine(parts, holder, "Batch").size(), 1u);
  const std::vector<uint8_t> after = frame(merged);
  // Four calls become one, so three are saved, while the number of triangles stays the same.
  EXPECT_EQ(separate.drawCalls - merged.drawCalls, 3);
  EXPECT_EQ(merged.triangles, separate.triangles);
  ASSERT_EQ(before.size(), after.size());
  // Vertices moved on the CPU instead of in the shader may round a pixel's edge or a colour
  // level differently; a face lit or culled the wrong way changes thousands.
  int differ = 0, covered = 0;
  // Steps over whole RGBA pixels. A pixel counts once however many channels differ, and
  // differences of up to 2 levels are let through.
  for (size_t i = 0; i < before.size(); i += 4) {
    if (before[i] || before[i + 1] || before[i + 2]) ++covered;
    for (size_t k = 0; k < 3; ++k)
      if (std::abs(before[i + k] - after[i + k]) > 2) {
        ++differ;
        break;
      }
  }
  // Without this, two black pictures would pass as equal.
  EXPECT_GT(covered, 20000);
  EXPECT_LE(differ, 20);
}

TEST_F(RendererGl, SpheresFewPixelsWideDrawTheirCoarseMesh) {
  auto m = std::make_shared<Material>("Unlit");
  SceneObject* o = SceneObject::Create("Ball");
  o->AddComponent<MeshFilter>()->primitive = "Sphere";
  o->AddComponent<MeshRenderer>()->SetSharedMaterial(m);
  const auto full =
      static_cast<int64_t>(o->GetComponent<MeshFilter>()->SharedMesh()->TriangleCount());
  const auto coarse =
      static_cast<int64_t>(o->GetComponent<MeshFilter>()->SharedMesh()->coarse->TriangleCount());
  // If both meshes had the same count, the cases below could not tell them apart.
  ASSERT_LT(coarse, full);
  // The distances from the camera are 5, 85 and 8 units. The last case comes back near, so the
  // choice has to be made afresh and not stick to the coarse mesh.
  struct Case {
    float z;
    int64_t triangles;
  } cases[] = {{0, full}, {80, coarse}, {3, full}};
  for (const Case& c : cases) {
    o->GetTransform().SetPosition({0, 0, c.z});
    EngineLoop::Get().RunFrames(1);
    EXPECT_EQ(renderer_->LastStats().triangles, c.triangles) << c.z;
  }
}

TEST_F(RendererGl, AtmosphereSkyBehindEverythingAndFogTowardTheDistance) {
  SceneObject* air = SceneObject::Create("Atmosphere");
  auto* a = air->AddComponent<Atmosphere>();
  a->skyTop = {0, 0, 1, 1};
  a->skyHorizon = {0, 1, 0, 1};
  a->fogColour = {1, 0, 1, 1};
  // Fog begins at 20 and is complete at 60. The near cube is about 5 units away and gets none; the
  // far one's front, 195 away, gets all of it.
  a->fogStart = 20;
  a->fogEnd = 60;
  a->fogMax = 1;
  // A theme material overrides what it carries (the horizon), the fields keep the rest.
  auto theme = std::make_shared<Material>("Standard");
  // Yellow in place of the field's green: the red channel of the horizon pixel shows that the
  // theme was used.
  theme->SetColour("skyHorizon", {1, 1, 0, 1});
  a->themeMaterial = theme;
  auto lit = std::make_shared<Material>("Standard");
  lit->SetColour({0.5f, 0.5f, 0.5f, 1});
  // No gloss, so a highlight can't upset the check for grey.
  lit->SetFloat("glossiness", 0);
  Cube({0, -1.5f, 0}, lit);
  MeshRenderer* far = Cube({0, 0, 200}, lit);
  // Scaled to 20 units, its front face lies at z = 190, where the fog is sampled.
  far->GetTransform().SetLocalScale(glm::vec3(20));
  EngineLoop::Get().RunFrames(1);

  // The far cube is all fog; the near one is lit grey, not fog; the sky shows the horizon colour
  // straight ahead and turns to its top colour overhead.
  EXPECT_EQ(PixelAt({0, 0, 190}), glm::u8vec4(255, 0, 255, 255));
  const glm::u8vec4 nearPixel = PixelAt({0, -1.5f, -0.5f});
  EXPECT_LT(std::abs(nearPixel.r - nearPixel.g), 20);
  // Level with the camera but to the side: 6 across at depth 35 is a slope of 0.17, while the far
  // cube ends at about 10 / 195 = 0.05.
  const glm::u8vec4 horizon = PixelAt({6, 0, 30});
  EXPECT_GT(horizon.r, 200);
  EXPECT_GT(horizon.g, 200);
  EXPECT_LT(horizon.b, 60);
  // This looks up at a slope of 12 / 25, well above the horizon, where blue should win.
  const glm::u8vec4 high = PixelAt({0, 12, 20});
  EXPECT_GT(high.b, 150);
  EXPECT_LT(high.r, 120);
}

TEST_F(RendererGl, ACameraWithATargetTextureLeavesTheScreenAlone) {
  auto m = std::make_shared<Material>("Unlit");
  m->SetColour({1, 1, 0, 1});
  Cube({0, 0, 0}, m);
  auto rt = std::make_shared<RenderTexture>(64, 64);
  SceneObject* o = SceneObject::Create("Video Camera");
  o->GetTransform().SetPosition({0, 0, -5});
  auto* offscreen = o->AddComponent<Camera>();
  offscreen->SetTargetTexture(rt);
  offscreen->depth = 10;  // drawn last: it must not overwrite the screen
  // First the offscreen camera runs alone, so the texture must get its GL name from that camera's
  // own draw; a name of 0 means none.
  camera_->GetSceneObject()->SetActive(false);
  EngineLoop::Get().RunFrames(1);
  EXPECT_NE(rt->rendererTexture, 0u);
  EXPECT_NE(rt->AsUiTexture()->rendererTexture, 0u);
  camera_->GetSceneObject()->SetActive(true);
  // Both cameras are now on. The green background and the yellow cube must reach the screen
  // although the offscreen camera is drawn last.
  camera_->backgroundColor = {0, 1, 0, 1};
  EngineLoop::Get().RunFrames(1);
  // This point lies up and to the right of the cube, so it shows the background.
  EXPECT_EQ(PixelAt({1.2f, 2.0f, 0}), glm::u8vec4(0, 255, 0, 255));
  EXPECT_EQ(PixelAt({0, 0, -0.5f}), glm::u8vec4(255, 255, 0, 255));
}

TEST_F(RendererGl, FocusMinimiseAndCloseRaisePauseResumeAndQuit) {
  auto* w = SceneObject::Create("Watcher")->AddComponent<AppWatcher>();
  const uint32_t id = renderer_->GetWindow()->Id();
  // A window id of 0 stands for the renderer's own window; another id imitates an event meant for
  // some other window.
  auto push = [id](Uint8 windowEvent, uint32_t windowId = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = windowEvent;
    e.window.windowID = windowId ? windowId : id;
    SDL_PushEvent(&e);
  };
  EngineLoop::Get().RunFrames(1);
  // Events wait in SDL's queue until a frame handles them, so each is followed by one frame before
  // the next is pushed.
  push(SDL_WINDOWEVENT_FOCUS_LOST);
  EngineLoop::Get().RunFrames(1);
  EXPECT_TRUE(EngineLoop::Get().Paused());
  push(SDL_WINDOWEVENT_FOCUS_GAINED);
  EngineLoop::Get().RunFrames(1);
  EXPECT_FALSE(EngineLoop::Get().Paused());
  push(SDL_WINDOWEVENT_MINIMIZED);
  EngineLoop::Get().RunFrames(1);
  push(SDL_WINDOWEVENT_RESTORED);
  EngineLoop::Get().RunFrames(1);
  push(SDL_WINDOWEVENT_FOCUS_LOST, id + 100);  // another window's event changes nothing
  EngineLoop::Get().RunFrames(1);
  // Losing focus and minimising pause, gaining focus and restoring resume; the foreign event
  // leaves no fifth entry.
  EXPECT_EQ(w->pauses, (std::vector<bool>{true, false, true, false}));

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EngineLoop::Get().RunFrames(1);
  EXPECT_TRUE(EngineLoop::Get().QuitRequested());
  EXPECT_EQ(w->quits, 1);
}

TEST_F(RendererGl, F12WritesAScreenshotIntoTheDataFolderAndLogsItsPath) {
  // Screenshots go to the fixture's temporary folder, which starts empty, so a file found there
  // comes from this test.
  renderer_->SetDataFolderProvider([this] { return dir_.string(); });
  InputSubsystem input;
  // The loop gets the address of a local object, so it has to be removed again before the test
  // returns.
  EngineLoop::Get().AddSubsystem(&input);
  auto script = std::make_shared<ScriptedInput>();
  Input::SetSource(script);
  std::vector<std::string> lines;
  // The callback writes to a local list by reference and must be removed while that list exists.
  const uint64_t id = Log::AddCallback(
      [&](LogLevel, const std::string& m, const std::string&) { lines.push_back(m); });
  std::vector<std::string> told;  // the game's message hook
  Renderer::onKeyScreenshot = [&](const std::string& path) { told.push_back(path); };
  script->Hold(2).PressKey(Key::F12);
  EngineLoop::Get().RunFrames(4);
  // The hook is static and outlives the test, while it captures a local list; clearing it prevents
  // a later call from writing to a dead object.
  Renderer::onKeyScreenshot = nullptr;
  Log::RemoveCallback(id);
  EngineLoop::Get().RemoveSubsystem(&input);
  Input::Reset();

  std::vector<std::filesystem::path> pngs;
  for (auto& e : std::filesystem::directory_iterator(dir_))
    if (e.path().extension() == ".png") pngs.push_back(e.path());
  // One key press must give one file, even though the loop runs on for several frames. The checks
  // below need that file, so a wrong count ends the test here.
  ASSERT_EQ(pngs.size(), 1u);
  EXPECT_GT(std::filesystem::file_size(pngs[0]), 100u);
  bool logged = false;
  for (auto& l : lines) logged |= l.find(pngs[0].string()) != std::string::npos;
  EXPECT_TRUE(logged);
  // The hook is told once, with the same path as the file on disk.
  EXPECT_EQ(told, std::vector<std::string>{pngs[0].string()});
}

TEST(Presentation, HeadlessRunsDrawNothingButCamerasStillWork) {
  EngineLoop::Get().Reset();
  RunOptions o;
  o.headless = true;
  o.width = 540;
  o.height = 960;
  // Installs a renderer without a window, taking the screen size from the options.
  Presentation::Install(o);
  auto* cam = SceneObject::Create("Camera")->AddComponent<Camera>();
  EngineLoop::Get().RunFrames(3);
  EXPECT_EQ(Screen::Width(), 540);
  EXPECT_EQ(Screen::Height(), 960);
  // An untouched camera looks along +z, so the ray through the screen's centre must do the same.
  EXPECT_NEAR(Screen::PointToRay({270, 480}).direction.z, 1.0f, 1e-4f);
  ASSERT_NE(Renderer::Current(), nullptr);
  // A renderer exists but has no pixels, so a screenshot request reports failure.
  EXPECT_FALSE(Renderer::Current()->DrawsPixels());
  EXPECT_FALSE(Renderer::Current()->SaveScreenshotNow("/nonexistent/shot.png"));
  (void)cam;
  // Shutting down clears the current renderer, so later tests don't find this one.
  Presentation::Shutdown();
  EXPECT_EQ(Renderer::Current(), nullptr);
  EngineLoop::Get().Reset();
}

TEST_F(RendererGl, MaterialsShowPublishedRenderTexturesAndTheirNewFrames) {
  auto video = std::make_shared<RenderTexture>(4, 4);
  // Writes one opaque colour over the texture: 4 x 4 pixels of 4 bytes are 64 bytes.
  auto fill = [&](uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> px(4 * 4 * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
      px[i] = r;
      px[i + 1] = g;
      px[i + 2] = b;
      px[i + 3] = 255;
    }
    video->WritePixels(px.data(), px.size());
  };
  fill(255, 0, 255);
  RenderTexture::Publish("Video", video);
  auto m = std::make_shared<Material>("Unlit");
  // The material names the texture by path, and the part after "RenderTextures/" is the name it
  // was published under.
  m->SetTexture(Material::kMainTexture, "RenderTextures/Video");
  Cube({0, 0, 0}, m);
  EngineLoop::Get().RunFrames(1);
  EXPECT_EQ(PixelAt({0, 0, -0.5f}), glm::u8vec4(255, 0, 255, 255));
  // The same texture object is rewritten without being published again, so the renderer has to
  // notice the new contents.
  fill(0, 255, 255);  // the next video frame
  EngineLoop::Get().RunFrames(1);
  EXPECT_EQ(PixelAt({0, 0, -0.5f}), glm::u8vec4(0, 255, 255, 255));
  // Publishing null withdraws the name while the material still refers to it.
  RenderTexture::Publish("Video", nullptr);
  EngineLoop::Get().RunFrames(1);
  EXPECT_EQ(PixelAt({0, 0, -0.5f}), glm::u8vec4(255, 255, 255, 255));  // none: plain white
}

TEST_F(RendererGl, WorldSpaceCanvasesDrawInTheSceneWithDepth) {
  // A 2x2 world-unit canvas facing the camera, half hidden behind an opaque cube.
  SceneObject* canvasObject = SceneObject::Create("Hud");
  auto* rect = canvasObject->AddComponent<RectTransform>();
  canvasObject->AddComponent<Canvas>()->renderMode = Canvas::RenderMode::WorldSpace;
  rect->SetSizeDelta({2, 2});
  canvasObject->GetTransform().SetPosition({0, 0, 1});
  SceneObject* panel = SceneObject::Create("Panel", canvasObject);
  auto* panelRect = panel->AddComponent<RectTransform>();
  // Anchors at opposite corners with no size of its own stretch the panel over the whole canvas.
  panelRect->SetAnchorMin({0, 0});
  panelRect->SetAnchorMax({1, 1});
  panelRect->SetSizeDelta({0, 0});
  panel->AddComponent<UI::Image>()->color = {1, 1, 1, 1};
  auto cover = std::make_shared<Material>("Unlit");
  cover->SetColour({1, 0, 0, 1});
  // The cube covers x from 0.3 to 1.3 and stands nearer than the canvas, which spans -1 to 1, so
  // it hides part of the right half. Its height of 3 exceeds the canvas's 2.
  MeshRenderer* cube = Cube({0.8f, 0, 0}, cover);
  cube->GetTransform().SetLocalScale({1, 3, 1});
  EngineLoop::Get().RunFrames(1);
  // PixelAt redraws without UI lists and would lose the canvas, so this test draws with them and
  // reads the pixels itself.
  renderer_->Backend().DrawFrame(&CollectUiDrawLists());
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  ASSERT_TRUE(renderer_->Backend().ReadPixels(rgba, w, h));
  auto at = [&](const glm::vec3& world) {
    const glm::vec3 s = camera_->WorldToScreenPoint(world);
    // The row is flipped as in PixelAt, then turned into an offset of four bytes a pixel.
    const size_t i =
        (static_cast<size_t>(h - 1 - static_cast<int>(s.y)) * w + static_cast<size_t>(s.x)) * 4;
    return glm::u8vec4(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]);
  };
  EXPECT_EQ(at({-0.6f, 0, 1}), glm::u8vec4(255, 255, 255, 255));  // the canvas
  EXPECT_EQ(at({0.8f, 0, 1}), glm::u8vec4(255, 0, 0, 255));       // the cube in front of it
  EXPECT_EQ(at({-1.4f, 1.8f, 1}), glm::u8vec4(0, 0, 0, 255));     // beyond the canvas
}

TEST_F(RendererGl, AResizedWindowLetterboxesTheGameViewAndTheScreenFollows) {
  Window* w = renderer_->GetWindow();
  w->SetSize(1280, 960);
  const Viewport v = w->GameView();
  // Computed from the drawable size, which can differ from the window size on dense displays. With
  // a drawable of 1280 x 960 the view is 540 wide and starts at x = 370.
  EXPECT_EQ(v.width, 540 * w->DrawableSize().y / 960);
  EXPECT_EQ(v.height, w->DrawableSize().y);
  EXPECT_EQ(v.x, (w->DrawableSize().x - v.width) / 2);
  // The screen size is checked before a frame runs, so the resize itself must update it.
  EXPECT_EQ(Screen::Width(), v.width);
  EXPECT_EQ(Screen::Height(), v.height);
  // The bars stay black; the camera's background fills only the game view.
  camera_->backgroundColor = {0, 0, 1, 1};
  EngineLoop::Get().RunFrames(1);
  renderer_->Backend().DrawFrame(nullptr);
  std::vector<uint8_t> rgba;
  int width = 0, height = 0;
  ASSERT_TRUE(renderer_->Backend().ReadPixels(rgba, width, height));
  EXPECT_EQ(width, v.width);  // screenshots are of the game view
  // The blue byte of the first pixel: the picture starts inside the game view, not in a bar.
  EXPECT_EQ(rgba[2], 255);
  std::vector<uint8_t> bar(4);
  // ReadPixels returns just the game view, so the bar is read from GL directly, at the middle of
  // the left one.
  glReadPixels(v.x / 2, v.height / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, bar.data());
  EXPECT_EQ(bar[0] + bar[1] + bar[2], 0);
  // Going back to the original size must bring the screen back too.
  w->SetSize(540, 960);
  EXPECT_EQ(Screen::Width(), 540);
}
