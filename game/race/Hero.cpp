/*
 * Turns the hero's visual and lays a disc on the floor below it. OnFrame spins the visual at a
 * rate chosen by the state, from speeds that are set from outside; OnLateFrame then places the
 * shadow from where the parent body stands. The shadow object and its material are made on first
 * need and reused, while the disc mesh is shared by all heroes.
 */
#include "game/race/Hero.h"

#include <algorithm>
#include <cmath>

#include <glm/gtx/quaternion.hpp>

#include "engine/assets/Mesh.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/race/Leg.h"

namespace Zel {

namespace {
constexpr float kShadowRadius = 0.75f;
constexpr float kShadowAlpha = 0.55f;
constexpr float kShadowReach = 12.0f;  // metres below the body; higher up there is no shadow

// A disc on the xz plane, dark in the middle and fading to nothing at the rim (vertex alpha).
std::shared_ptr<Engine::Mesh> ShadowMesh() {
  static std::shared_ptr<Engine::Mesh> mesh = [] {
    auto m = std::make_shared<Engine::Mesh>();
    constexpr int kSides = 24;
    m->positions.push_back({0, 0, 0});
    m->colours.push_back({1, 1, 1, 1});
    for (int ring = 1; ring <= 2; ++ring) {
      const float r = ring == 1 ? 0.55f : 1.0f;
      for (int i = 0; i < kSides; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / kSides;
        m->positions.push_back({r * std::cos(a), 0, r * std::sin(a)});
        m->colours.push_back({1, 1, 1, ring == 1 ? 0.8f : 0.0f});
      }
    }
    // Each side adds one triangle at the centre and two between the rings. For i = 0 they are (0,
    // 2, 1), (1, 2, 26) and (1, 26, 25); the modulo makes the last side, a = 24, join back to
    // vertex 1.
    for (uint32_t i = 0; i < kSides; ++i) {
      const uint32_t a = 1 + i, b = 1 + (i + 1) % kSides;
      m->indices.insert(m->indices.end(), {0, b, a, a, b, b + kSides, a, b + kSides, a + kSides});
    }
    for (size_t i = 0; i < m->positions.size(); ++i) {
      m->normals.push_back({0, 1, 0});
      m->uvs.push_back({0.5f, 0.5f});
    }
    m->RecalculateBounds();
    return m;
  }();
  return mesh;
}
}  // namespace

void Hero::ChangeState(StateMode newState) {
  state = newState;
  if (newState == StateMode::NotRotating && rotatableVisual)
    rotatableVisual->GetTransform().SetLocalEulerAngles({0, 0, 0});
}

void Hero::OnStart() {
  ChangeState(StateMode::NotRotating);
}

void Hero::OnLateFrame() {
  if (Leg::DrawsPictures()) PlaceShadow();
}

void Hero::PlaceShadow() {
  Engine::Transform* body = GetTransform().Parent();
  if (!body) return;
  // Built here and not in OnStart, so runs that draw nothing never create it.
  if (!shadow_) {
    shadow_ = Engine::SceneObject::Create("Shadow", GetSceneObject());
    shadowMaterial_ = std::make_shared<Engine::Material>("UnlitTransparent");
    shadow_->AddComponent<Engine::MeshFilter>()->SetSharedMesh(ShadowMesh());
    shadow_->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(shadowMaterial_);
  }
  auto* renderer = shadow_->GetComponent<Engine::MeshRenderer>();
  const glm::vec3 from = body->Position();
  Engine::RaycastHit hit;
  static const uint32_t floors = Engine::PhysicsLayers::GetMask({"Floor"});
  // With no floor within reach, as over a gap, the shadow is hidden but kept for the next hit.
  if (!Engine::Physics::Raycast(from, {0, -1, 0}, hit, kShadowReach, floors)) {
    renderer->visible = false;
    return;
  }
  renderer->visible = true;
  Engine::Transform& t = shadow_->GetTransform();
  // Just above the ground, lying in its slope; smaller and fainter as the body rises.
  t.SetPosition(hit.point + hit.normal * 0.03f);
  // Turns the disc's own up axis onto the ground normal, so it lies flat on a ramp.
  t.SetRotation(glm::rotation(glm::vec3(0, 1, 0), glm::normalize(hit.normal)));
  // Lift is 0 up to a distance of 1.2 and 1 at full reach. At 6.6 it is 0.5, which gives a radius
  // of 0.75 * 0.8 = 0.6 and an alpha of 0.55 * 0.6 = 0.33.
  const float lift = std::clamp((hit.distance - 1.2f) / (kShadowReach - 1.2f), 0.0f, 1.0f);
  const glm::vec3 parentScale = GetTransform().LossyScale();
  // The shadow is a child of the hero, so dividing by the hero's scale keeps its size in world
  // units; the lower bound avoids a division by zero. Only x is read, which assumes a uniform
  // scale.
  const float s = kShadowRadius * (1.0f - 0.4f * lift) / std::max(1e-3f, parentScale.x);
  t.SetLocalScale({s, s, s});
  shadowMaterial_->SetColour({0.04f, 0.07f, 0.05f, kShadowAlpha * (1.0f - 0.8f * lift)});
}

void Hero::OnFrame() {
  // The spin is only seen: runs that draw nothing leave the visual at rest.
  if (!rotatableVisual || state == StateMode::NotRotating || !Leg::DrawsPictures()) return;
  // With Velocity.z at 10, a frame of 0.02 s and the default factor of 5, the visual turns by 1
  // about its x axis.
  float rate = state == StateMode::Rotating ? Velocity.z : FakeVelocity;
  rotatableVisual->GetTransform().Rotate(
      {rate * Engine::Time::DeltaTime() * visualRotationFactor, 0, 0}, false);
}

}  // namespace Zel
