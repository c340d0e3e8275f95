#pragma once
#include <string>

#include "engine/core/Routine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/Base.h"
#include "frame/ui/UIProgressBar.h"

namespace Zel {

// A label, bar or picture bound to one live value of the game: profile currencies (counted
// smoothly when they change), the level, the race's gems and progress, and the way to the next
// land. Its routine starts each time it is enabled and stops when it is disabled.
class UiPlayModelView : public Lumora::Base {
 public:
  enum class Type {
    ProfileGems = 0,
    ProfileKeys = 1,
    LevelName = 2,
    CollectedGems = 3,
    LandsProgress = 4,
    RewardGems = 5,
    UnlockedSkin = 6,
    LevelProgress = 7,
    RequieredKeys = 8,
    NextLandSprite = 9,
    CurrentLevel = 10,
    NextLevel = 11,
    CollectedGemsPlusProfileGem = 12,
    CollectedKeysPlusProfile = 13,
  };
  static constexpr float kRefreshSeconds = 0.1f;
  static constexpr float kParticleWait = 1.5f;

  Type type = Type::ProfileGems;
  Engine::Ref<Engine::UI::Text> label;
  Engine::Ref<Lumora::UIProgressBar> progressBar;
  Engine::Ref<Engine::SceneObject> mainPanel;
  Engine::Ref<Engine::UI::Image> image;
  Engine::Ref<Engine::ParticleSystem> particle;
  ZEL_FIELDS(Lumora::Base, type, label, progressBar, mainPanel, image, particle)

  // The value a counting view moves towards.
  int Target() const;
  // K of R as the land view shows it: K / R x 100 rounded to the nearest integer (halves to
  // the even neighbour), then "%".
  static std::string Percent(int keys, int required);

  void OnEnable() override;

 private:
  static bool Counts(Type t);
  Engine::Routine Run();
  Engine::Routine Count();
  Engine::Routine Refresh();
  void ShowOnce();
  void ShowLandsProgress();
  void SetLabel(const std::string& text);
  void SetPanel(bool active);
};

}  // namespace Zel
