#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/GameState.h"
#include "platform/scenes/AssetPackDelivery.h"

namespace Zel {

// Every change of scene goes through this popup: it fills its progress images while the next
// scene is prepared, switches the scene, then empties them and closes.
class Popup_SceneLoading : public Lumora::GameState {
 public:
  Engine::Ref<Engine::UI::Text> errorMessage;
  Engine::Ref<Engine::UI::Button> tryAgain;
  Engine::Ref<Engine::UI::Button> back;
  std::vector<Engine::Ref<Engine::UI::Image>> fillers;
  ZEL_FIELDS(Lumora::GameState, errorMessage, tryAgain, back, fillers)

  std::function<void()> onSceneLoadedFunc;
  std::string nextSceneName;
  bool sceneLoaded = false;

  // Fill per second of frame time; the game installs its configured value.
  static inline std::function<float()> loadingSpeed = [] { return 2.0f; };
  // Opens the popup through the game manager and starts loading (none without its template).
  static Popup_SceneLoading* Open(const std::string& sceneName, std::function<void()> onSceneLoaded,
                                  bool loadFromAssetBundle = false);

  void Setup(const std::string& sceneName, std::function<void()> onSceneLoaded,
             bool loadFromAssetBundle);
  float Fill() const { return fill_; }

  // The popup ignores the back key.
  void Back() override {}
  void OnCreate() override;
  void OnDestroy() override;

 private:
  Engine::Routine Change();
  Engine::Routine Close();
  void ApplyFill();
  void ShowError(AssetPackDelivery::Error error);
  void OnTryAgain();
  void OnBack();

  float fill_ = 0;
  uint64_t sceneLoadedId_ = 0;
  bool subscribed_ = false;
};

}  // namespace Zel
