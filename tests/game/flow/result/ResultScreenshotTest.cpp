/*
 * Draws the win screen and the rating popup with the real renderer, saves each as a picture and
 * checks that it holds more than a handful of colours. Order matters: the run options come before
 * the presentation, the game layer is registered before a screen opens, and the race results are
 * filled in before the win screen reads them. Without a renderer that draws pixels the test is
 * skipped.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/assets/AssetStore.h"
#include "engine/assets/Image.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/RunOptions.h"
#include "engine/render/Presentation.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/util/Random.h"
#include "frame/FrameComponents.h"
#include "frame/GameManager.h"
#include "frame/ui/FrameUiComponents.h"
#include "game/data/info/PlayInfo.h"
#include "game/flow/result/Popup_Rateus.h"
#include "game/flow/result/ResultComponents.h"
#include "game/flow/result/State_Win.h"
#include "game/meta/presenters/PresenterComponents.h"
#include "game/race/RaceLauncher.h"
#include "game/registration/GameRegistration.h"
#include "tests/support/TestContext.h"

namespace {

using namespace Engine;

// Looks at every fourth pixel in both directions, one in sixteen, which is plenty to tell a drawn
// screen from a blank one. A picture that cannot be decoded gives 0 and so fails the checks below.
int DistinctColours(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  std::string error;
  auto image = Image::Decode(bytes.str(), error);
  if (!image) return 0;
  std::set<uint32_t> colours;
  for (int y = 0; y < image->height; y += 4)
    for (int x = 0; x < image->width; x += 4) {
      glm::u8vec4 p = image->PixelAt(x, y);
      // Packs the colour into one number without alpha: 255, 128, 0 becomes 0xFF8000.
      colours.insert(p.r << 16 | p.g << 8 | p.b);
    }
  return static_cast<int>(colours.size());
}

// The win screen at its choice and the rating popup, drawn for real (offscreen GL). Set
// ZEL_RESULT_SCREENSHOTS to a folder to keep the pictures.
TEST(ResultScreenshot, WinScreenAndRatingPopupAreDrawn) {
  RunOptions& o = RunOptions::Current();
  o.headless = true;
  // The process id in the folder name keeps test runs at the same time from overwriting each
  // other's pictures.
  auto dir =
      std::filesystem::temp_directory_path() / ("zel-result-shot-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // A screenshot path asks for real drawing.
  o.screenshot = (dir / "last.png").string();
  // A fresh process for this picture; it draws for real, so no null presentation.
  TestSupport::TestContext context({.dataFolder = false, .name = "result-shot"});
  Presentation::Install(o);
  Renderer* renderer = Renderer::Current();
  if (!renderer || !renderer->DrawsPixels()) GTEST_SKIP() << "no GL context here";
  Zel::RegisterGameLayer();
  // A fixed seed makes draws from the global generator repeat from run to run.
  Random::SeedGlobal(1);
  Zel::RaceLauncher::EnsureRuntime();
  Lumora::GameManager::Canvas.Get()->GetSceneObject()->AddComponent<CanvasScaler>();

  Zel::PlayInfo::Reset();
  // First place brings the celebration, and the parts add up to 12 + 20 + 40 = 72 gems to count.
  Zel::PlayInfo::stats.rank = 1;
  Zel::PlayInfo::stats.grabbedGems = 12;
  Zel::PlayInfo::stats.grabGemsEndLevel = 20;
  Zel::PlayInfo::reward.gems = 40;
  auto* win = Lumora::GameManager::OpenState<Zel::State_Win>();
  ASSERT_NE(win, nullptr);
  // Waits for the count-up to finish, for at most 1200 frames; the 70 frames after it let the
  // buttons pop in.
  EngineLoop::Get().RunUntil([&] { return win->CountUpDone(); }, 60 * 20);
  EngineLoop::Get().RunFrames(70);
  const std::string winShot = (dir / "win.png").string();
  ASSERT_TRUE(renderer->SaveScreenshotNow(winShot));

  auto* rate = Lumora::GameManager::OpenPopup<Zel::Popup_Rateus>();
  ASSERT_NE(rate, nullptr);
  EngineLoop::Get().RunFrames(70);
  // Sets the rating directly, as no scripted finger is installed here; two frames then bring the
  // stars into the picture.
  rate->SetRate(4);
  EngineLoop::Get().RunFrames(2);
  const std::string rateShot = (dir / "rateus.png").string();
  ASSERT_TRUE(renderer->SaveScreenshotNow(rateShot));

  // Panels, rows, labels and buttons in their colours, not a blank or single-colour frame.
  EXPECT_GT(DistinctColours(winShot), 20);
  EXPECT_GT(DistinctColours(rateShot), 20);
  // Has to run before the temporary folder is removed. The target folder must already exist, since
  // copy_file does not create it.
  if (const char* keep = std::getenv("ZEL_RESULT_SCREENSHOTS")) {
    for (const char* name : {"win.png", "rateus.png"})
      std::filesystem::copy_file(dir / name, std::filesystem::path(keep) / name,
                                 std::filesystem::copy_options::overwrite_existing);
  }
  // Screens go first, while the presentation they were drawn with is still up.
  Lumora::GameManager::ResetAll();
  Presentation::Shutdown();
  std::filesystem::remove_all(dir);
}

}  // namespace
