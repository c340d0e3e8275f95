#pragma once
#include <cstdint>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/Base.h"

namespace Zel {

// One land on the map: its preview, coloured as far as the player's keys go towards opening
// it, a marker on the newest open land, and a button that opens the land screen for it.
class UIMapItem : public Lumora::Base {
 public:
  int32_t landId = 0;
  Engine::Ref<Engine::UI::Button> mainButton;
  Engine::Ref<Engine::SceneObject> currentLand;
  Engine::Ref<Engine::UI::Image> landProgress;
  Engine::Ref<Engine::UI::Image> landProgressGrayScale;
  Engine::Ref<Engine::UI::Image> landProgressColor;
  Engine::Ref<Engine::UI::Text> progressText;
  ZEL_FIELDS(Lumora::Base, landId, mainButton, currentLand, landProgress, landProgressGrayScale,
             landProgressColor, progressText)

  // Keys held over keys required, within 0..1 (a land that needs no key is full).
  static float Progress(int32_t keys, int32_t required);

  void OnStart() override;

 private:
  void OpenLand();
};

}  // namespace Zel
