// The race's feel drawn for real (offscreen GL): a frame during a landing squash. Set
// ZEL_FEEL_SCREENSHOTS to a folder to keep it, and the race then runs on to the hold at the
// finish line for a second picture (drawing a whole race takes a while).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "engine/core/EngineLoop.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/PngWriter.h"
#include "engine/util/Random.h"
#include "game/race/Playground.h"
#include "game/race/RaceLauncher.h"
#include "game/race/feel/RaceFeel.h"
#include "tests/support/OffscreenShot.h"
#include "game/registration/GameRegistration.h"
#include "tests/support/TestContext.h"

namespace {

using namespace Engine;

size_t Colours(const Image& image) {
  std::set<uint32_t> colours;
  for (int y = 0; y < image.height; y += 8)
    for (int x = 0; x < image.width; x += 8) {
      glm::u8vec4 p = image.PixelAt(x, y);
      colours.insert(p.r << 16 | p.g << 8 | p.b);
    }
  return colours.size();
}

TEST(RaceFeelScreenshot, ALandingSquashIsDrawn) {
  // A fresh process for this picture; it draws for real, so no null presentation.
  TestSupport::TestContext context({.dataFolder = false, .name = "feel-shot"});
  Physics::Install();
  TestSupport::OffscreenShot shot("race-feel");
  if (!shot.Draws()) GTEST_SKIP() << "no GL context here";
  Zel::RegisterGameLayer();
  Random::SeedGlobal(2);
  bool done = false;
  Zel::RaceLauncher::EnsureRuntime();
  Zel::RaceLauncher::PrepareLevel(5, [&](const Zel::RaceLauncher::Result&) { done = true; });
  Zel::RaceLauncher::Start(true);
  const char* keep = std::getenv("ZEL_FEEL_SCREENSHOTS");
  bool squash = false, hold = false;
  for (int f = 0; f < 60 * 200 && !done && !(squash && (hold || !keep)); ++f) {
    EngineLoop::Get().RunFrame();
    Zel::RaceFeel* feel = Zel::RaceFeel::Current();
    Zel::Player* p = Zel::Playground::player.Get();
    if (!feel || !p) continue;
    const bool wantSquash = !squash && feel->Shape() < 0.85f;
    const bool wantHold = keep && !hold && feel->Frozen() && p->LevelEndEntered;
    if (!wantSquash && !wantHold) continue;
    std::string error;
    auto image = shot.Take(error);
    ASSERT_TRUE(image) << error;
    EXPECT_GT(Colours(*image), 50u);
    if (keep) {
      std::filesystem::create_directories(keep);
      const auto name = wantSquash ? "squash.png" : "finish-hold.png";
      WritePng((std::filesystem::path(keep) / name).string(), image->width, image->height,
               image->pixels);
    }
    squash = squash || wantSquash;
    hold = hold || wantHold;
  }
  EXPECT_TRUE(squash);
  if (keep) {
    EXPECT_TRUE(hold);
  }
}

}  // namespace
