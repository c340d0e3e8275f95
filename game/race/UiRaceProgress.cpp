#include "game/race/UiRaceProgress.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/PictureWork.h"
#include "game/data/info/PlayInfo.h"
#include "game/race/LevelEndEntery.h"
#include "game/race/Player.h"
#include "game/race/Playground.h"
#include "game/race/Road.h"

namespace Zel {

void UiRaceProgress::OnCreate() {
  for (auto& m : marks)
    if (m) m->GetSceneObject()->SetActive(false);
  if (place) place->text.clear();
  if (placeSuffix) placeSuffix->text.clear();
}

void UiRaceProgress::Bind() {
  Player* own = Playground::player.Get();
  if (!own || Playground::players.empty()) return;
  runners_.assign(1, Engine::Ref<Player>(own));
  for (auto& p : Playground::players)
    if (p && p.Get() != own) runners_.push_back(p);
  // The ranking keeps the list sorted by distance; the marks keep their runners in the order
  // the playground created them (its children's order), so colours never swap.
  std::sort(runners_.begin() + 1, runners_.end(),
            [](const Engine::Ref<Player>& a, const Engine::Ref<Player>& b) {
              return a->GetTransform().GetSiblingIndex() < b->GetTransform().GetSiblingIndex();
            });
  startZ_ = own->GetTransform().Position().z;
  finishZ_ = Road::distance;
  if (Playground* ground = Playground::instance.Get())
    if (auto* line = ground->GetComponentInChildren<LevelEndEntery>())
      finishZ_ = line->GetTransform().Position().z;
  for (size_t i = 0; i < marks.size(); ++i)
    if (marks[i]) marks[i]->GetSceneObject()->SetActive(i < runners_.size());
  bound_ = true;
}

float UiRaceProgress::ProgressOf(const Player& p) const {
  const float span = finishZ_ - startZ_;
  if (span <= 0) return 0;
  return std::clamp((p.GetTransform().Position().z - startZ_) / span, 0.0f, 1.0f);
}

void UiRaceProgress::ShowPlace(int rank) {
  static const char* kSuffixes[] = {"st", "nd", "rd", "th"};
  if (rank < 1 || rank > 4 || rank == shownPlace_) return;
  if (shownPlace_ != 0) popTime_ = 0;  // the first place shown does not pop
  shownPlace_ = rank;
  if (place) place->text = std::to_string(rank);
  if (placeSuffix) placeSuffix->text = kSuffixes[rank - 1];
}

void UiRaceProgress::OnFrame() {
  // The bar only shows the race; the ranking it reads is kept elsewhere.
  if (!Engine::PictureWork::Wanted()) return;
  if (!bound_ || !Playground::player || runners_.empty() || runners_[0] != Playground::player)
    Bind();
  if (!bound_) return;
  const float width = bar ? bar->Size().x : 0;
  for (size_t i = 0; i < marks.size() && i < runners_.size(); ++i) {
    if (!marks[i] || !runners_[i]) continue;
    const glm::vec2 at = marks[i]->AnchoredPosition();
    marks[i]->SetAnchoredPosition({ProgressOf(*runners_[i]) * width, at.y});
  }
  ShowPlace(PlayInfo::stats.rank);
  if (placeGroup && popTime_ >= 0) {
    popTime_ += Engine::Time::UnscaledDeltaTime();
    const float u = std::clamp(popTime_ / std::max(popSeconds, 0.01f), 0.0f, 1.0f);
    // Up at once, then eased back to rest.
    const float k = 1 + (popScale - 1) * (1 - u) * (1 - u);
    placeGroup->GetTransform().SetLocalScale(glm::vec3(k));
    if (u >= 1) popTime_ = -1;
  }
}

}  // namespace Zel
