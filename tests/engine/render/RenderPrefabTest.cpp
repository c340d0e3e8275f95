/*
 * Builds an object from prefab JSON and checks that its render components find their materials by
 * asset path, then that a copied object keeps a material assigned at run time. The component types
 * are registered first, then the prefab is parsed and instantiated, and the result is compared
 * with what AssetStore returns.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetStore.h"
#include "engine/assets/Prefab.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/Instantiate.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderComponents.h"

using namespace Engine;

TEST(RenderPrefab, MaterialsLoadByPathAndCopiesShareThem) {
  // There is no fixture here, so the shared loop is reset at both ends to keep objects from
  // leaking between tests.
  EngineLoop::Get().Reset();
  RegisterRenderComponents();
  std::string error;
  auto prefab = Prefab::FromJson(nlohmann::json::parse(R"({"name": "Rock", "components": [
      {"type": "MeshFilter", "fields": {"primitive": "Sphere", "primitiveSize": [2, 0, 0]}},
      {"type": "MeshRenderer", "fields": {"materials": ["Materials/Showcase/Red"]}},
      {"type": "ParticleSystem", "fields": {"material": "Materials/Showcase/Sparks"}}]})"),
                                 error);
  ASSERT_TRUE(prefab) << error;
  SceneObject* rock = prefab->Instantiate();
  ASSERT_NE(rock, nullptr);
  auto red = AssetStore::Load<Material>("Materials/Showcase/Red");
  ASSERT_TRUE(red);
  // Shared pointers compare by address, so this demands the same material object, not an equal
  // one.
  EXPECT_EQ(rock->GetComponent<MeshRenderer>()->SharedMaterial(), red);
  EXPECT_EQ(rock->GetComponent<ParticleSystem>()->SharedMaterial(),
            AssetStore::Load<Material>("Materials/Showcase/Sparks"));
  // The size gives the sphere's radius: 2 makes it 4 across.
  EXPECT_NEAR(rock->GetComponent<MeshFilter>()->SharedMesh()->bounds.Size().x, 4.0f, 1e-3f);

  // A copy shares the material a renderer was given at run time.
  auto tinted = red->Clone();
  // The clone differs by address from the prefab's material, so a copy that loaded by path again
  // would fail.
  rock->GetComponent<MeshRenderer>()->SetSharedMaterial(tinted);
  SceneObject* copy = Instantiate(rock);
  EXPECT_EQ(copy->GetComponent<MeshRenderer>()->SharedMaterial(), tinted);
  EngineLoop::Get().Reset();
}
