// The start-up installs of the bridges, apart from the classes so that those build and test
// without the services they are installed into.
#include <memory>

#include "engine/core/SceneObject.h"
#include "frame/Core.h"
#include "platform/ads/AdProvider.h"
#include "platform/cloud/PlayServices.h"
#include "platform/morvel/Analytics.h"
#include "services/ad/Ad.h"
#include "services/analytics/Analytics.h"
#include "services/profile/Profile.h"

namespace Morvel {

namespace {

// The installed provider reaches the component through a weak reference: the scene graph owns
// the component, and a show after it is gone fails instead of touching freed memory.
class AdProviderHandle : public Infrastructure::Ad::IProvider {
 public:
  explicit AdProviderHandle(AdProvider* p) : provider_(p) {}
  void ShowInterstitial(std::function<void(bool)> onClose,
                        std::function<void()> onFailed) override {
    if (AdProvider* p = provider_.Get())
      p->ShowInterstitial(std::move(onClose), std::move(onFailed));
    else if (onFailed)
      onFailed();
  }
  void ShowRewarded(std::function<void(bool)> onClose, std::function<void()> onFailed) override {
    if (AdProvider* p = provider_.Get())
      p->ShowRewarded(std::move(onClose), std::move(onFailed));
    else if (onFailed)
      onFailed();
  }
  void ShowBanner(std::function<void(bool)> onShow, std::function<void()> onFailed) override {
    if (AdProvider* p = provider_.Get()) p->ShowBanner(std::move(onShow), std::move(onFailed));
  }
  void HideBanner() override {
    if (AdProvider* p = provider_.Get()) p->HideBanner();
  }
  std::string ToString() const override { return "Morvel.AdProvider"; }

 private:
  Engine::Ref<AdProvider> provider_;
};

}  // namespace

void Analytics::InstallInstance() {
  Infrastructure::Analytics::Initialize(std::make_shared<Analytics>());
}

void AdProvider::InstallProvider() {
  auto* o = Engine::SceneObject::Create("AdProvider");
  o->SetHidden(true);
  o->SetKeepAcrossLoads(true);
  auto* provider = o->AddComponent<AdProvider>();
  Infrastructure::Ad::Initialize(std::make_shared<AdProviderHandle>(provider));
}

void PlayServices::InstallSerializer() {
  Infrastructure::Profile::SetSerializer(std::make_shared<PlayServices>(Lumora::Core::GameName()));
}

}  // namespace Morvel
