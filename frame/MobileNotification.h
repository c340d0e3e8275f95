#pragma once
#include <string>

#include "engine/core/Event.h"
#include "frame/Base.h"

namespace Lumora {

// Local notifications: one channel for the application, reminders planned once per pause (by
// the subscribers of OnScheduleNotification) and withdrawn when the player comes back.
class MobileNotification : public Base {
 public:
  static constexpr float minDelay = 10;
  static constexpr const char* kDefaultIcon = "app_icon";

  static bool localPushScheduled;
  static Engine::Event<> OnScheduleNotification;
  static Engine::Ref<MobileNotification> instance;

  // The start-up hook: creates the hidden "MobileNotification" object when there is none.
  static void Initialize();
  // "title|message": sends when both parts are there.
  static void SendNotification(float delaySeconds, const std::string& text,
                               const std::string& largIcon = kDefaultIcon);
  static void SendNotification(float delaySeconds, const std::string& title,
                               const std::string& message, const std::string& largIcon);
  // The console's "notif" command.
  static void TestNotif(float delayInSeconds);

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  static void Schedule();
  static void CancelAll();
};

// The store page and the rating link of the application.
class SocialAndSharing {
 public:
  static std::string StorePageUrl();
  static std::string MarketUri();
  static void OpenPage();
  static void RateUs();
};

}  // namespace Lumora
