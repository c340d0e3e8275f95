#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/SceneManager.h"
#include "game/data/Config.h"
#include "game/data/Profile.h"
#include "game/data/factory/Factory.h"
#include "game/meta/presenters/PresenterComponents.h"
#include "game/meta/shop/Scene_Shop.h"
#include "game/meta/shop/ShopComponents.h"
#include "services/ad/Ad.h"
#include "tests/game/flow/FlowFixture.h"
#include "tests/support/ScriptedAds.h"

namespace ShopTest {

using TestSupport::ScriptedAds;

// The flow context's engine and content with scripted ads, every sound the shop plays recorded,
// and a helper that loads the shop scene. Table rows take a ShopContext each.
class ShopContext : public FlowTest::FlowContext {
 public:
  ShopContext() {
    ads = std::make_shared<ScriptedAds>();
    Infrastructure::Ad::Initialize(ads);
    Infrastructure::Ad::OnValidateAdPlace = [](const Infrastructure::Ad::Place&) { return true; };
    Zel::Scene_Shop::onSound = [this](const std::shared_ptr<Engine::AudioClip>& c) {
      sounds.push_back(c.get());
      if (onSound) onSound(c.get());
    };
    Zel::Profile::StartFirstSession();
  }

  // Loads the shop scene and runs it until its first frame is done.
  Zel::Scene_Shop* OpenShop() {
    EXPECT_TRUE(Engine::SceneManager::LoadSceneNow("Shop"));
    Frames(2);
    Engine::SceneObject* canvas = Engine::SceneObject::Find("Canvas");
    Zel::Scene_Shop* shop = canvas ? canvas->GetComponent<Zel::Scene_Shop>() : nullptr;
    EXPECT_NE(shop, nullptr);
    return shop;
  }
  void SetGems(int gems) {
    Zel::Profile::SpendGems(Zel::Profile::Gems(), "test", "test");
    Zel::Profile::EarnGems(gems, "test", "test");
  }
  static std::string Caption(Engine::UI::Button* button) {
    auto* label = button->GetComponentInChildren<Engine::UI::Text>();
    return label ? label->text : "";
  }
  int Played(const std::shared_ptr<Engine::AudioClip>& clip) const {
    int n = 0;
    for (auto* c : sounds) n += clip && c == clip.get();
    return n;
  }

  std::shared_ptr<ScriptedAds> ads;
  std::vector<const Engine::AudioClip*> sounds;
  std::function<void(const Engine::AudioClip*)> onSound;
};

class ShopFixture : public ::testing::Test, public ShopContext {};

}  // namespace ShopTest
