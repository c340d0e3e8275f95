/*
 * Plays the SDK's Java side inside the process. Install builds one set of service objects from the
 * settings and registers a class whose static members lead to them. The game sees those objects
 * only after calling initialize, while C++ code reaches them through the accessors, which need
 * Install to have run first.
 */
#include "sim/morvel/MorvelSdk.h"

#include "engine/bridge/Bridge.h"
#include "engine/core/Log.h"
#include "sim/SimClass.h"
#include "sim/SimScheduler.h"

namespace Sim {

using Engine::JavaRef;
using Engine::JavaValue;

MorvelSdk& MorvelSdk::Get() {
  static MorvelSdk sdk;
  return sdk;
}

// Works before or after Install: the pointer is kept for the next ads object, and one that already
// exists gets it at once.
void MorvelSdk::SetAdPresenter(std::shared_ptr<MorvelAds::Presenter> presenter) {
  presenter_ = std::move(presenter);
  if (ads_) ads_->presenter = presenter_;
}

void MorvelSdk::Install(const SimSettings& settings) {
  // The first Install has no config object yet, hence the test.
  if (remoteConfig_) remoteConfig_->CancelFetch();
  // Answers still pending belong to the service objects replaced below.
  SimScheduler::Get().Clear();
  settings_ = settings;
  // Seeded before the ads object is given the generator, so equal settings start from the same
  // random sequence.
  random_.seed(settings_.seed);
  initialized_ = false;
  ads_ = std::make_shared<MorvelAds>(settings_, random_);
  ads_->presenter = presenter_;
  analytics_ = std::make_shared<MorvelAnalytics>(settings_);
  remoteConfig_ = std::make_shared<MorvelRemoteConfig>(settings_);
  cloud_ = std::make_shared<MorvelCloud>(settings_);

  auto cls = std::make_shared<SimClass>();
  // The getters below test initialized_ when they run, so another Install makes them answer null
  // until initialize is called again.
  cls->Static("initialize",
              [this](const Engine::JavaArgs& a) -> JavaValue {
                Engine::JavaArg::Expect(a, 0, "initialize");
                if (!initialized_) Engine::Log::Info("[Sim] OvaMorvel initialized");
                initialized_ = true;
                return {};
              })
      .StaticField("ad", [this] { return initialized_ ? JavaValue(JavaRef(ads_)) : JavaValue(); })
      .StaticField("analytics",
                   [this] { return initialized_ ? JavaValue(JavaRef(analytics_)) : JavaValue(); })
      .StaticField(
          "remoteConfig",
          [this] { return initialized_ ? JavaValue(JavaRef(remoteConfig_)) : JavaValue(); })
      .StaticField("playServices",
                   [this] { return initialized_ ? JavaValue(JavaRef(cloud_)) : JavaValue(); });
  Engine::Bridge::RegisterClass(kClass, cls);
}

}  // namespace Sim
