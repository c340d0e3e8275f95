#pragma once
#include <gtest/gtest.h>

#include <optional>

#include <glm/glm.hpp>

#include "engine/core/EngineLoop.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "frame/ui/UiShowHide.h"
#include "frame/ui/UiShowHideConfig.h"
#include "tests/support/TestContext.h"

namespace UiTest {

// A test context per case (a fresh engine on the virtual clock, every frame 1/60 s; see
// TestSupport::TestContext) and an empty preset list.
class Fixture : public ::testing::Test {
 protected:
  void SetUp() override {
    context_.emplace(TestSupport::TestContext::Options{.dataFolder = false});
    Lumora::UiShowHideConfig::instance = std::make_shared<Lumora::UiShowHideConfig>();
  }
  void TearDown() override {
    context_.reset();
    // The empty preset list is this fixture's own.
    Lumora::UiShowHideConfig::instance.reset();
  }

  // A UI element at anchored position `at` with a show/hide element set up by `setup` before
  // its creation calls run.
  template <class F>
  Lumora::UiShowHide* Element(const char* name, Engine::SceneObject* parent, glm::vec2 at,
                              F&& setup) {
    Engine::World::Get().BeginBatch();
    Engine::SceneObject* o = Engine::SceneObject::Create(name, parent);
    o->AddComponent<Engine::RectTransform>()->SetAnchoredPosition(at);
    auto* e = o->AddComponent<Lumora::UiShowHide>();
    setup(*e);
    Engine::World::Get().EndBatch();
    return e;
  }
  Lumora::UiShowHide* Element(const char* name, Engine::SceneObject* parent = nullptr,
                              glm::vec2 at = {0, 0}) {
    return Element(name, parent, at, [](Lumora::UiShowHide&) {});
  }

  static glm::vec2 At(Lumora::UiShowHide* e) { return e->rectTransform()->AnchoredPosition(); }
  // Frames for a span of real seconds at 60 frames a second.
  static void Run(float seconds) {
    Engine::EngineLoop::Get().RunFrames(static_cast<int>(seconds * 60 + 0.5f));
  }

 private:
  std::optional<TestSupport::TestContext> context_;
};

}  // namespace UiTest
