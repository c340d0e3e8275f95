/*
 * Gives physics tests a fresh context, builders for common objects and helpers that advance the
 * simulation by whole steps. Errors logged during a case are gathered in a list, so a test can
 * demand that there were none or that bad input was reported. A derived fixture that overrides
 * SetUp has to call this one first.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EngineLoop.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/TestContext.h"

namespace PhysicsTest {

using namespace Engine;

// A test context per case (see TestSupport::TestContext) with physics on the virtual clock: a
// frame of 0.02 s, one physics step.
class PhysicsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    context_.emplace(TestSupport::TestContext::Options{
        .frameSeconds = 0.02, .dataFolder = false, .name = "physics"});
    Physics::Install();
    logId_ = Log::AddCallback([this](LogLevel level, const std::string& m, const std::string&) {
      if (level == LogLevel::Error) errors.push_back(m);
    });
  }
  void TearDown() override {
    // The callback captures this fixture, so it goes first; errors logged while the context closes
    // are no longer gathered.
    Log::RemoveCallback(logId_);
    context_.reset();
  }

  // A static box whose top face is at y = top.
  SceneObject* Floor(float top = 0, const glm::vec3& size = {40, 1, 40},
                     const char* layer = "Floor") {
    SceneObject* o = SceneObject::Create("Floor");
    o->SetLayer(PhysicsLayers::NameToLayer(layer));
    // The position is the box's centre: top 0 and height 1 put it at y = -0.5.
    o->GetTransform().SetPosition({0, top - size.y / 2, 0});
    o->AddComponent<BoxCollider>()->SetSize(size);
    return o;
  }
  SceneObject* Ball(const glm::vec3& at, float radius = 0.5f, float mass = 1) {
    SceneObject* o = SceneObject::Create("Ball");
    o->GetTransform().SetPosition(at);
    o->AddComponent<SphereCollider>()->SetRadius(radius);
    o->AddComponent<Rigidbody>()->SetMass(mass);
    return o;
  }
  SceneObject* Capsule(const glm::vec3& at, float radius, float height) {
    SceneObject* o = SceneObject::Create("Capsule");
    o->SetLayer(PhysicsLayers::NameToLayer("Player"));
    o->GetTransform().SetPosition(at);
    auto* c = o->AddComponent<CapsuleCollider>();
    c->SetRadius(radius);
    c->SetHeight(height);
    auto* b = o->AddComponent<Rigidbody>();
    // Keeps the capsule upright; a test that wants it to tumble turns this off again.
    b->SetFreezeRotation(true);
    return o;
  }
  // Every frame is exactly one physics step here.
  void Steps(int n) { EngineLoop::Get().RunFrames(n); }
  // Adding 0.5 before the cut rounds to the nearest step, so a quotient just under a whole number
  // loses none: 2 s gives 100 steps.
  void Seconds(double s) { Steps(static_cast<int>(s / 0.02 + 0.5)); }

  std::vector<std::string> errors;

 private:
  uint64_t logId_ = 0;
  std::optional<TestSupport::TestContext> context_;
};

}  // namespace PhysicsTest
