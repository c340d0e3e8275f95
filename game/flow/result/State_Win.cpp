/*
 * Runs the result screen from the race's end to the payout. Begin fills the texts, plays the
 * celebration for a first place, then chains two counts: the end-zone gems, then the prize. Their
 * completion reveals the claim and refusal buttons. Claim multiplies the amounts in PlayInfo after
 * a completed ad, and Back pays whatever total PlayInfo then holds. The flags left_, claiming_ and
 * claimed_ keep these paths from paying or multiplying twice.
 */
#include "game/flow/result/State_Win.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/util/Random.h"
#include "frame/UiEx.h"
#include "frame/ui/UiShowHide.h"
#include "game/data/Ad.h"
#include "game/data/Config.h"
#include "game/data/factory/Factory.h"
#include "game/data/info/PlayInfo.h"
#include "game/meta/presenters/UiResourcePresenter.h"
#include "game/flow/result/ResultFeedback.h"
#include "services/analytics/Analytics.h"
#include "services/profile/Profile.h"

namespace Zel {

namespace {

// Accepts null, so a template may omit an element.
void SetActive(Engine::Component* c, bool active) {
  if (c) c->GetSceneObject()->SetActive(active);
}

// Activates an element and plays the show transitions at it and below.
void Show(Engine::SceneObject* o) {
  if (!o) return;
  o->SetActive(true);
  Lumora::UiShowHide::ShowAll(&o->GetTransform());
}

void Show(Engine::Component* c) {
  if (c) Show(c->GetSceneObject());
}

// The claim button is hidden while its caption is written, so its label is looked up among
// inactive children too.
void SetCaption(Engine::UI::Button& button, const std::string& text) {
  if (auto* label = button.GetSceneObject()->GetComponentInChildren<Engine::UI::Text>(true))
    label->text = text;
}

// A name list with fewer distinct names than rows would never finish drawing.
constexpr int kNameAttempts = 64;

// Seconds into a count before its gems fly (the reward's fade-in).
constexpr double kFlightDelay = 0.3;

// A lost race must not look like a won one: the title turns from gold to red.
constexpr glm::vec4 kFailedColour{0.95f, 0.35f, 0.35f, 1};

}  // namespace

// The amount to pay is derived from PlayInfo and not from the label, which may still be counting.
int State_Win::RaceTotal() {
  return PlayInfo::reward.gems + PlayInfo::stats.grabbedGems + PlayInfo::stats.grabGemsEndLevel;
}

void State_Win::Setup(std::function<void()> next) {
  onNext = std::move(next);
}

void State_Win::OnStart() {
  StartRoutine(Begin());
}

void State_Win::FillNames() {
  std::vector<std::string> used;
  for (size_t i = 0; i < names.size(); ++i) {
    std::string name;
    // Rows start at 0 and ranks at 1, so rank 3 puts the player in row 2.
    if (static_cast<int>(i) + 1 == PlayInfo::stats.rank) {
      name = "YOU";
    } else {
      // When all attempts hit used names, the last one drawn is kept, so a duplicate is possible
      // but the loop ends.
      for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        name = Factory::Players::GetRandomName();
        if (std::find(used.begin(), used.end(), name) == used.end()) break;
      }
    }
    used.push_back(name);
    if (names[i]) names[i]->text = name;
  }
}

Engine::Routine State_Win::Begin() {
  // Hidden first; the claim and refusal buttons return in ShowChoice, after both counts have
  // finished.
  SetActive(adButton.Get(), false);
  SetActive(noButton.Get(), false);
  SetActive(rewardAddetiveGemLabel.Get(), false);

  Engine::Ref<State_Win> self = this;
  // The handlers hold a reference that is checked when they run, because the screen may be gone by
  // then.
  auto leave = [self] {
    if (self) self->Back();
  };
  if (noButton) noButton->onClick.Add(leave);
  if (nextButton) nextButton->onClick.Add(leave);

  FillNames();
  const auto& table = Config::Rewards().levelEndPrizes;
  for (size_t i = 0; i < prizes.size(); ++i)
    if (prizes[i]) prizes[i]->text = i < table.size() ? std::to_string(table[i]) : std::string();

  const bool first = PlayInfo::stats.rank == 1;
  auto& sounds = Factory::Sounds();
  ResultFeedback::Play(first ? sounds.win : sounds.lose);
  Infrastructure::Analytics::Level::End("campaign", Infrastructure::Profile::Level() - 1, first);
  if (first) ResultFeedback::Vibrate(Config::StaticData().vibration.win);
  if (title) {
    title->text = first ? "SUCCESS!" : "FAILED!";
    if (!first) title->color = kFailedColour;
  }
  if (failed) failed->SetActive(!first);

  if (adButton) {
    // Without an ad place the caption and the claim both use a factor of 1.
    const Ad::Place* place = Ad::Places::LevelWinClaim();
    SetCaption(*adButton, "CLAIM x" + std::to_string(place ? place->reward : 1));
    adButton->onClick.Add([self] {
      if (self) self->StartRoutine(self->Claim());
    });
  }

  // Real seconds keep the sequence moving at any game time scale.
  co_await Engine::WaitRealSeconds(1);
  if (first) {
    Show(phase_1.Get());
    co_await Engine::WaitRealSeconds(1.8);
    // A celebration without transitions would otherwise stay over the reward.
    if (phase_1 && Lumora::UiShowHide::HideAll(&phase_1->GetTransform()) <= 0)
      phase_1->SetActive(false);
  }

  Show(phase_2.Get());
  // The counter opens with the gems grabbed on the track; the two counts add the rest up to
  // RaceTotal. With 5 on the track, 3 from the end zone and a prize of 10 it goes 5, 8, 18.
  const int track = PlayInfo::stats.grabbedGems;
  if (rewardGemLabel) rewardGemLabel->text = std::to_string(track);
  // The end zone's gems come out of the "+" line under the counter, the place prize out of the
  // player's row.
  StartRoutine(CountUp(
      track, track + PlayInfo::stats.grabGemsEndLevel, rewardAddetiveGemLabel.Get(), [self] {
        if (!self) return;
        const int zone = PlayInfo::stats.grabbedGems + PlayInfo::stats.grabGemsEndLevel;
        const size_t row = static_cast<size_t>(PlayInfo::stats.rank - 1);
        // A rank of 0 wraps to a huge index and fails this bound, so the count runs without a
        // source for its gems.
        Engine::Component* prize = row < self->prizes.size() ? self->prizes[row].Get() : nullptr;
        self->StartRoutine(self->CountUp(zone, zone + PlayInfo::reward.gems, prize, [self] {
          if (self) self->ShowChoice();
        }));
      }));

  // Reached as soon as the first count suspends or ends, so the ad request does not wait for the
  // whole chain.
  Ad::ShowLevelEnd();
}

void State_Win::ShowChoice() {
  countUpDone_ = true;
  // Leaving early (the back key) keeps the buttons hidden.
  if (left_) return;
  Show(adButton.Get());
  Show(noButton.Get());
}

// Rolls the counter from start to goal, then calls complete. The wait before the roll totals one
// second, split so that the gems can set off during it.
Engine::Routine State_Win::CountUp(int start, int goal, Engine::Component* from,
                                   std::function<void()> complete) {
  // Shared by both exits, so the label's scale and the \"+\" line are restored in either case.
  auto finish = [this, &complete] {
    if (rewardGemLabel) rewardGemLabel->GetTransform().SetLocalScale(glm::vec3(1));
    SetActive(rewardAddetiveGemLabel.Get(), false);
    if (complete) complete();
  };
  // Nothing to add, but complete must still run, or the next count and the buttons would never
  // come.
  if (goal == start) {
    finish();
    co_return;
  }
  // The gems leave once the reward has faded in and land while the counter rolls.
  co_await Engine::WaitRealSeconds(kFlightDelay);
  if (gemFlight && from && goal > start)
    gemFlight->Launch(Engine::RectTransform::Of(from->GetSceneObject()), goal - start);
  co_await Engine::WaitRealSeconds(1 - kFlightDelay);
  if (rewardGemLabel) rewardGemLabel->text = std::to_string(start);
  if (rewardAddetiveGemLabel) {
    SetActive(rewardAddetiveGemLabel.Get(), true);
    rewardAddetiveGemLabel->text = "+" + std::to_string(goal - start);
  }
  auto& random = Engine::Random::Global();
  float t = 0;
  do {
    // Progress grows by two per second of unscaled frame time, so the roll aims at about half a
    // second.
    t += 2 * Engine::Time::UnscaledDeltaTime();
    // The clamp makes the last step land exactly on the goal. From 40 to 100, a progress of 0.5
    // shows 70.
    const float k = std::clamp(t, 0.0f, 1.0f);
    const double value = start + (static_cast<double>(goal) - start) * k;
    if (rewardGemLabel) {
      rewardGemLabel->text = std::to_string(static_cast<long long>(std::lround(value)));
      // A fresh random scale on each step makes the number shake; finish sets it back to 1.
      rewardGemLabel->GetTransform().SetLocalScale(glm::vec3(random.Float(0.9f, 1.1f)));
    }
    if (start < goal && random.Int(0, 10) < 2) ResultFeedback::Play(Factory::Sounds().winCounter);
    co_await Engine::WaitRealSeconds(0.01);
  } while (t < 1);
  finish();
}

Engine::Routine State_Win::Claim() {
  // Refuses a second claim while one is pending, after one has succeeded, or once the player has
  // left.
  if (claiming_ || claimed_ || left_) co_return;
  claiming_ = true;
  if (adButton) Lumora::ButtonEx::SetInteractable(*adButton, false);
  if (noButton) Lumora::ButtonEx::SetInteractable(*noButton, false);
  // Cleared before the request, so an earlier unfinished ad cannot satisfy the wait below.
  claimResult_.reset();
  Engine::Ref<State_Win> self = this;
  Ad::ShowWinClaim([self](bool completed) {
    if (self) self->claimResult_ = completed;
  });
  // The ad answers through a callback; the routine sleeps until that callback has stored a result,
  // true or false.
  co_await Engine::WaitUntil([this] { return claimResult_.has_value(); });
  claiming_ = false;
  // Re-enabled before the result is examined, so that an unfinished ad leaves both choices open.
  if (adButton) Lumora::ButtonEx::SetInteractable(*adButton, true);
  if (noButton) Lumora::ButtonEx::SetInteractable(*noButton, true);
  // A claim that ends after the player has left changes nothing: the total is paid already.
  if (!*claimResult_ || left_) co_return;

  claimed_ = true;
  const Ad::Place* place = Ad::Places::LevelWinClaim();
  const int m = place ? place->reward : 1;
  // Must be read before the amounts are multiplied, since it is where the new count starts.
  const int before = RaceTotal();
  // Each part is multiplied, so the total grows by the same factor: parts of 10, 5 and 3 with a
  // factor of 3 go from 18 to 54, and the count adds 36.
  PlayInfo::reward.gems *= m;
  PlayInfo::stats.grabbedGems *= m;
  PlayInfo::stats.grabGemsEndLevel *= m;
  StartRoutine(CountUp(before, RaceTotal(), adButton.Get(), nullptr));
  SetActive(adButton.Get(), false);
  SetActive(noButton.Get(), false);
  Show(nextButtonParent.Get());
  ResultFeedback::Play(Factory::Sounds().videoRewarded);
}

void State_Win::Back() {
  if (left_) return;
  // Set before paying, so a second press cannot pay again and a late claim or finished count finds
  // the screen left.
  left_ = true;
  Engine::Log::Info("[State_Win] Back...");
  SetActive(adButton.Get(), false);
  SetActive(noButton.Get(), false);
  SetActive(nextButton.Get(), false);
  Engine::Log::Info("[State_Win] Disable buttons");
  // Pays the full total even when the player leaves in the middle of a count.
  paid_ = RaceTotal();
  Infrastructure::Profile::EarnGems(paid_, "win", "win");
  if (rewardGemLabel) {
    Engine::Transform& label = rewardGemLabel->GetTransform();
    // The gems start from the label's first child when it has one, otherwise from the label
    // itself.
    Engine::Transform* from = label.Children().empty() ? &label : label.Children().front();
    UiGemsPresenter::Add(from, paid_);
  }
  Engine::Log::Info("[State_Win] Earn gems");
  Engine::Log::Info("[State_Win] Invoke onNext");
  // The gems are already credited at this point; only moving on to the next screen waits.
  DelayCall(1.5f, [this] {
    if (onNext) onNext();
  });
}

}  // namespace Zel
