#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/assets/Image.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/RunOptions.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/Presentation.h"
#include "engine/render/Renderer.h"
#include "engine/util/Random.h"
#include "game/race/Playground.h"
#include "game/race/RaceLauncher.h"
#include "game/registration/GameRegistration.h"
#include "tests/support/TestContext.h"

namespace {

using namespace Engine;

// A race drawn for real (offscreen GL), photographed while the runners are on the track. Set
// ZEL_RACE_SCREENSHOT to a path to keep the picture.
TEST(RaceScreenshot, RaceInProgressIsDrawn) {
  RunOptions& o = RunOptions::Current();
  o.headless = true;
  auto dir =
      std::filesystem::temp_directory_path() / ("zel-race-shot-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string path = (dir / "race.png").string();
  o.screenshot = path;
  // A fresh process for this picture; it draws for real, so no null presentation.
  TestSupport::TestContext context({.dataFolder = false, .name = "race-shot"});
  Physics::Install();
  Presentation::Install(o);
  Renderer* renderer = Renderer::Current();
  if (!renderer || !renderer->DrawsPixels()) GTEST_SKIP() << "no GL context here";
  Zel::RegisterGameLayer();
  Random::SeedGlobal(1);
  bool done = false;
  Zel::RaceLauncher::EnsureRuntime();
  Zel::RaceLauncher::PrepareLevel(3, [&](const Zel::RaceLauncher::Result&) { done = true; });
  Zel::RaceLauncher::Start(true);
  EngineLoop::Get().RunUntil([] { return Time::TimeSinceStart() > 7.0; }, 60 * 20);
  ASSERT_EQ(Zel::Playground::players.size(), 4u);
  ASSERT_TRUE(renderer->SaveScreenshotNow(path));

  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  std::string error;
  auto image = Image::Decode(bytes.str(), error);
  ASSERT_TRUE(image) << error;
  std::set<uint32_t> colours;
  for (int y = 0; y < image->height; y += 8)
    for (int x = 0; x < image->width; x += 8) {
      glm::u8vec4 p = image->PixelAt(x, y);
      colours.insert(p.r << 16 | p.g << 8 | p.b);
    }
  EXPECT_GT(colours.size(), 50u);  // sky, track, walls, runners and labels, not a blank frame
  if (const char* keep = std::getenv("ZEL_RACE_SCREENSHOT"))
    std::filesystem::copy_file(path, keep, std::filesystem::copy_options::overwrite_existing);
  Presentation::Shutdown();
  std::filesystem::remove_all(dir);
}

}  // namespace
