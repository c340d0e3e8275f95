#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "sim/android/AndroidDevice.h"

namespace Engine::UI {
class Text;
}

namespace Sim {

// The stand-in phone's drawing in a window, on a canvas above the game's: a shown full-screen ad
// covers the screen with a plain panel labelled "TEST AD" and its type, a countdown and a close
// button; the banner is a strip at the bottom; a posted notification shows as a small toast.
// Times are real seconds, so a paused game still sees its ad end.
class TestAdPanel : public Engine::Component {
 public:
  static constexpr int kSortingOrder = 30000;
  static constexpr double kToastSeconds = 3;

  void OnCreate() override;
  void OnFrame() override;

  // Ends as watched when the countdown runs out, or as closed early by the close button.
  void ShowFullScreen(const std::string& type, double seconds, std::function<void(bool)> done);
  void SetBannerVisible(bool visible);
  void ShowToast(const AndroidDevice::Notification& n);
  // The close button's press.
  void Close();

  bool FullScreenShowing() const;
  bool BannerShowing() const;
  bool ToastShowing() const;
  std::string TitleText() const;
  std::string CountdownText() const;

  // Puts the panel in the scene (hidden, kept across loads) and hands it to the phone.
  static TestAdPanel* Install();

 private:
  void Finish(bool watched);

  Engine::SceneObject* panel_ = nullptr;
  Engine::SceneObject* banner_ = nullptr;
  Engine::SceneObject* toast_ = nullptr;
  Engine::UI::Text* title_ = nullptr;
  Engine::UI::Text* countdown_ = nullptr;
  Engine::UI::Text* toastText_ = nullptr;
  std::function<void(bool)> done_;
  double endsAt_ = 0;
  double toastEndsAt_ = 0;
};

}  // namespace Sim
