#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Zel {

class Player;

// The race at a glance, at the top of the playing screen: a bar from the start line to the
// finish line with a mark for each runner (the player's own drawn last, on top), and the
// player's place in large type, which pops when it changes.
class UiRaceProgress : public Engine::Component {
 public:
  Engine::Ref<Engine::RectTransform> bar;
  // The player's mark first, then one per computer runner in the order the race created them.
  std::vector<Engine::Ref<Engine::RectTransform>> marks;
  Engine::Ref<Engine::UI::Text> place;
  Engine::Ref<Engine::UI::Text> placeSuffix;
  Engine::Ref<Engine::RectTransform> placeGroup;  // scaled by the pop
  float popScale = 1.35f;
  float popSeconds = 0.35f;
  ZEL_FIELDS(Engine::Component, bar, marks, place, placeSuffix, placeGroup, popScale, popSeconds)

  // Progress of a runner: 0 at the start line, 1 at the finish line.
  float ProgressOf(const Player& p) const;
  float FinishZ() const { return finishZ_; }
  int ShownPlace() const { return shownPlace_; }

  void OnCreate() override;
  void OnFrame() override;

 private:
  void Bind();
  void ShowPlace(int rank);

  std::vector<Engine::Ref<Player>> runners_;  // matches marks
  float startZ_ = 0;
  float finishZ_ = 0;
  bool bound_ = false;
  int shownPlace_ = 0;
  float popTime_ = -1;
};

}  // namespace Zel
