/*
 * Shows one value of the game in a label, bar or picture, chosen by the type field. Enabling the
 * view starts a routine that takes one of three paths: currency totals are watched every frame and
 * counted towards their new value, race gems and progress are polled at a fixed interval, and the
 * remaining types are handled once. Nothing is pushed to the view, so one that is written once
 * picks up later changes only when it is enabled again.
 */
#include "game/flow/UiPlayModelView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/util/Random.h"
#include "frame/AudioManager.h"
#include "game/data/Profile.h"
#include "game/data/factory/Factory.h"
#include "game/data/info/PlayInfo.h"
#include "game/meta/Land.h"
#include "game/meta/Lands.h"

namespace Zel {

namespace {
int RoundEven(double v) {
  // The default rounding mode sends halves to the even neighbour.
  return static_cast<int>(std::nearbyint(v));
}
}  // namespace

// Halves go to the even neighbour: 1 of 8 is 12.5 and gives "12%", 3 of 8 is 37.5 and gives "38%".
// A requirement of zero or less counts as met, which also keeps the division away from zero.
std::string UiPlayModelView::Percent(int keys, int required) {
  if (required <= 0) return "100%";
  return std::to_string(RoundEven(static_cast<double>(keys) / required * 100.0)) + "%";
}

bool UiPlayModelView::Counts(Type t) {
  return t == Type::ProfileGems || t == Type::ProfileKeys ||
         t == Type::CollectedGemsPlusProfileGem || t == Type::CollectedKeysPlusProfile;
}

int UiPlayModelView::Target() const {
  const auto& s = PlayInfo::stats;
  switch (type) {
    case Type::ProfileGems:
      return Profile::Gems();
    case Type::ProfileKeys:
      return Profile::Keys();
    case Type::CollectedGemsPlusProfileGem:
      return Profile::Gems() + s.grabbedGems + s.grabGemsRank;
    case Type::CollectedKeysPlusProfile:
      return Profile::Keys() + s.grabbedKeys;
    default:
      return 0;
  }
}

void UiPlayModelView::OnEnable() {
  StartRoutine(Run());
}

Engine::Routine UiPlayModelView::Run() {
  if (Counts(type)) {
    co_await Count();
  } else if (type == Type::CollectedGems || type == Type::LevelProgress) {
    co_await Refresh();
  } else {
    ShowOnce();
  }
}

void UiPlayModelView::ShowOnce() {
  const int next = Land::LastUnlocked() + 1;
  switch (type) {
    case Type::LevelName:
      SetLabel(PlayInfo::level.name);
      break;
    case Type::CurrentLevel:
      SetLabel(std::to_string(PlayInfo::level.index));
      break;
    case Type::NextLevel:
      SetLabel(std::to_string(PlayInfo::level.index + 1));
      break;
    case Type::RequieredKeys:
      // With every land open there is nothing left to aim for: the view hides.
      if (Land::Exists(next))
        SetLabel(std::to_string(Land::GetRequiredKeys(next)) + " wins");
      else
        SetPanel(false);
      break;
    case Type::NextLandSprite:
      if (Land::Exists(next)) {
        if (image) image->sprite = Lands::All()[static_cast<size_t>(next)].preview;
      } else {
        SetPanel(false);
      }
      break;
    case Type::LandsProgress:
      ShowLandsProgress();
      break;
    default:
      break;  // RewardGems and UnlockedSkin show nothing
  }
}

void UiPlayModelView::ShowLandsProgress() {
  const int next = Land::LastUnlocked() + 1;
  const int keys = Profile::Keys();
  const int required = Land::GetRequiredKeys(next);
  // Past this test the keys are fewer than required, so with zero or more keys the divisor below
  // is positive.
  if (!Land::Exists(next) || keys >= required) {
    SetPanel(false);
    return;
  }
  if (label) {
    // The text is hidden below a fifth of the way: 3 of 20 keys is 0.15 and shows only the bar, 5
    // of 20 shows "25%" as well.
    label->GetSceneObject()->SetActive(static_cast<float>(keys) / required >= 0.2f);
    label->text = Percent(keys, required);
  }
  if (progressBar) progressBar->Set(static_cast<float>(keys), static_cast<float>(required));
}

// Writes before it waits, so the view is right from the moment it is enabled. The loop has no exit
// of its own and ends when the routine is stopped.
Engine::Routine UiPlayModelView::Refresh() {
  while (true) {
    const auto& s = PlayInfo::stats;
    if (type == Type::CollectedGems)
      SetLabel(std::to_string(s.grabbedGems) + "/" + std::to_string(s.totalGems));
    else if (progressBar)
      progressBar->Set(std::clamp(s.levelProgress, 0.0f, 1.0f), 1);
    co_await Engine::WaitSeconds(kRefreshSeconds);
  }
}

Engine::Routine UiPlayModelView::Count() {
  // A count cut short by disabling leaves its random wobble behind; start at rest.
  GetTransform().SetLocalScale(glm::vec3(1));
  // The value last settled on; the first one appears at once, without a count.
  int last = Target();
  SetLabel(std::to_string(last));
  const bool currency = type == Type::ProfileGems || type == Type::ProfileKeys;
  while (true) {
    co_await Engine::EndOfFrame();
    if (Target() == last) continue;
    // Only a rise in a profile currency plays the burst, and the count waits for it; a fall starts
    // counting straight away.
    if (currency && Target() > last && particle) {
      particle->Stop(true, true);
      particle->Play(true);
      co_await Engine::WaitSeconds(kParticleWait);
    }
    // Gems count for two seconds, everything else for one.
    const float rate = type == Type::ProfileGems ? 0.5f : 1.0f;
    float t = 0;
    int target = Target();
    while (true) {
      // The target is read again each frame while the start stays fixed, so a total that moves
      // mid-count is still met on time. Gems going from 100 to 400 read 250 at t = 0.5; if the
      // total becomes 500 at that point, the next frames aim from 100 to 500.
      target = Target();
      // Unscaled time keeps the count running when game time is slowed or stopped. The cap at 1
      // makes the final label exactly the target.
      t = std::min(1.0f, t + Engine::Time::UnscaledDeltaTime() * rate);
      SetLabel(std::to_string(RoundEven(last + (target - last) * static_cast<double>(t))));
      GetTransform().SetLocalScale(glm::vec3(Engine::Random::Global().Float(0.9f, 1.1f)));
      // The random draw thins out the ticks, so a rising count does not start a sound on every
      // frame.
      if (currency && target > last && particle && Engine::Random::Global().Int(0, 10) <= 1) {
        const auto& sounds = Factory::Sounds();
        Lumora::AudioManager::PlaySound(type == Type::ProfileGems ? sounds.gem : sounds.key);
      }
      if (t >= 1) break;
      co_await Engine::EndOfFrame();
    }
    GetTransform().SetLocalScale(glm::vec3(1));
    // Keeps the target the final label used, not a fresh reading, so a change made since then
    // starts another count.
    last = target;
  }
}

void UiPlayModelView::SetLabel(const std::string& text) {
  if (label) label->text = text;
}

void UiPlayModelView::SetPanel(bool active) {
  if (mainPanel) mainPanel->SetActive(active);
}

}  // namespace Zel
