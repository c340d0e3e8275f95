#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/RunOptions.h"
#include "engine/device/KeyValueStore.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "game/data/Config.h"
#include "game/data/factory/Factory.h"
#include "game/race/Player.h"
#include "game/race/RaceFeedback.h"
#include "tests/support/TestContext.h"

namespace PiecesTest {

using namespace Engine;

// A test context per case (see TestSupport::TestContext) with physics on the virtual clock (one
// 0.02 s step per frame), construction defaults for the game configuration, a sound table of
// named silent clips, and every sound and vibration of the race recorded.
class PiecesFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The audio manager keeps its volumes in the key-value store: a private data folder.
    context_.emplace(TestSupport::TestContext::Options{.frameSeconds = 0.02, .name = "pieces"});
    dataDir = context_->dataDir;
    Physics::Install();
    AudioSystem::Install(std::make_unique<NullAudioBackend>());
    AudioSystem::ClearHistory();
    Zel::Config::instance = std::make_shared<Zel::Config>();
    Zel::Factory::instance = std::make_shared<Zel::Factory>();
    auto& sounds = Zel::Factory::Sounds();
    sounds.booster = Clip("booster");
    sounds.spring = Clip("spring");
    sounds.combo = Clip("combo");
    sounds.waterPipeEnter = Clip("waterPipeEnter");
    sounds.contacts = {Clip("contact0"), Clip("contact1")};
    vibrations().clear();
    Zel::RaceFeedback::vibrationHandler = [](int ms) { vibrations().push_back(ms); };
  }
  void TearDown() override {
    context_.reset();
    // The factory of silent clips is this fixture's own.
    Zel::Factory::instance.reset();
  }

  static std::vector<int>& vibrations() {
    static std::vector<int> v;
    return v;
  }
  static std::shared_ptr<AudioClip> Clip(const std::string& name) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->frequency = 1000;
    c->samples.assign(100, 0);
    return c;
  }
  // Names of the clips played since the test started.
  static std::vector<std::string> Played() {
    std::vector<std::string> out;
    for (const auto& r : AudioSystem::History()) out.push_back(r.clip);
    return out;
  }

  // A runner body on the "Player" layer, without gravity so a velocity it gets stays.
  Zel::Player* Runner(const glm::vec3& at, bool bot = false, const char* name = "Runner") {
    SceneObject* o = SceneObject::Create(name);
    o->SetLayer(PhysicsLayers::NameToLayer("Player"));
    o->GetTransform().SetPosition(at);
    auto* c = o->AddComponent<CapsuleCollider>();
    c->SetRadius(0.4f);
    c->SetHeight(1.1f);
    auto* b = o->AddComponent<Rigidbody>();
    b->SetFreezeRotation(true);
    b->SetUseGravity(false);
    auto* p = o->AddComponent<Zel::Player>();
    p->SetIsBot(bot);
    return p;
  }
  // A trigger box carrying piece T.
  template <class T>
  T* Piece(const glm::vec3& at, const glm::vec3& size = {2, 2, 2}, const glm::vec3& euler = {}) {
    SceneObject* o = SceneObject::Create("Piece");
    o->GetTransform().SetPosition(at);
    o->GetTransform().SetEulerAngles(euler);
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(true);
    return o->AddComponent<T>();
  }

  std::filesystem::path dataDir;

  void Steps(int n) { EngineLoop::Get().RunFrames(n); }
  void Seconds(double s) { Steps(static_cast<int>(s / 0.02 + 0.5)); }

 private:
  std::optional<TestSupport::TestContext> context_;
};

inline void ExpectVec(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace PiecesTest
