#pragma once
#include <string>

#include "engine/assets/AssetStore.h"
#include "engine/core/EngineLoop.h"
#include "frame/FrameRegistration.h"
#include "frame/console/Console.h"
#include "tests/frame/FrameTestSupport.h"

// The frame fixture's context (every frame component registered) with the console's template at
// hand; the context empties the process-wide log list.
class ConsoleFixture : public FrameTest::Fixture {
 protected:
  void SetUp() override {
    FrameTest::Fixture::SetUp();
    Lumora::RegisterFrameLayer();
    Engine::AssetStore::SetRoot(std::string(ZEL_SOURCE_DIR) + "/assets");
  }
  void TearDown() override {
    Engine::AssetStore::SetRoot({});
    FrameTest::Fixture::TearDown();
  }
  // Frames until every waiting message is in the list (one moves every third frame).
  static void Drain(int maxFrames = 3000) {
    Engine::EngineLoop::Get().RunUntil([] { return Lumora::Console::PendingCount() == 0; },
                                       maxFrames);
    Engine::EngineLoop::Get().RunFrames(3);
  }
  static const Lumora::Console::LogText* Entry(const std::string& text) {
    for (auto& e : Lumora::Console::textList)
      if (e.text == text) return &e;
    return nullptr;
  }
};
