/*
 * Launch turns an amount into a gem count and a start area in this rectangle's space, and Emit
 * creates the copies one by one and puts them in flying_. OnFrame takes out those that have
 * arrived and runs the icon's punch, while the pull itself is left to the UIGem on each copy.
 */
#include "game/meta/presenters/UiGemFlight.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/util/Random.h"
#include "frame/AudioManager.h"
#include "frame/EventSystemEx.h"

namespace Zel {

void UiGemFlight::Launch(Engine::RectTransform* from, int amount) {
  Engine::RectTransform* target = rectTransform();
  if (amount <= 0 || !from || !target || !gem) return;
  const Engine::Canvas* canvas = GetComponentInParent<Engine::Canvas>(true);
  const Engine::Component* camera =
      canvas && canvas->EffectiveRenderMode() != Engine::Canvas::RenderMode::ScreenSpaceOverlay
          ? canvas->RootCanvas()->worldCamera.Get()
          : nullptr;
  // The source in this rectangle's space, measured from its centre where the gems are anchored.
  const glm::vec2 centre =
      Lumora::RectPointEx::LocalPointToLocalPointInRectangle(*from, *target, camera) -
      (glm::vec2(0.5f) - target->Pivot()) * target->Size();
  // A source 200 wide with a spread of 0.5 gives a half size of 50, so gems start up to 50 to
  // either side of the centre.
  StartRoutine(Emit(std::min(amount, maxGems), centre, from->Size() * 0.5f * spread));
}

Engine::Routine UiGemFlight::Emit(int count, glm::vec2 centre, glm::vec2 halfSize) {
  auto& random = Engine::Random::Global();
  for (int i = 0; i < count; ++i) {
    if (i > 0) co_await Engine::WaitSeconds(interval);
    // Checked on every round, since the template may have been destroyed during the wait.
    if (!gem) co_return;
    Engine::SceneObject* copy = Engine::Instantiate(gem.Get(), GetSceneObject());
    if (!copy) co_return;
    copy->SetActive(true);
    if (auto* rect = copy->GetComponent<Engine::RectTransform>())
      rect->SetAnchoredPosition(centre + glm::vec2(random.Float(-halfSize.x, halfSize.x),
                                                   random.Float(-halfSize.y, halfSize.y)));
    flying_.emplace_back(copy);
  }
}

void UiGemFlight::OnFrame() {
  for (auto it = flying_.begin(); it != flying_.end();) {
    // A copy already destroyed, or one without a rectangle, counts as arrived; otherwise it would
    // stay in the list for ever.
    auto* rect = *it ? (*it)->GetComponent<Engine::RectTransform>() : nullptr;
    if (rect && glm::length(rect->AnchoredPosition()) > arrivalDistance) {
      ++it;
      continue;
    }
    if (*it) Engine::World::Get().Destroy(it->Get());
    it = flying_.erase(it);
    ++arrived_;
    punch_ = punchSeconds;
    Lumora::AudioManager::PlaySound(arrivalSound);
  }
  if (Engine::RectTransform* target = rectTransform()) {
    punch_ = std::max(0.0f, punch_ - Engine::Time::DeltaTime());
    // Runs from 1 down to 0 after a landing: halfway through, a punchScale of 1.25 gives a scale
    // of 1.125.
    const float k = punchSeconds > 0 ? punch_ / punchSeconds : 0;
    target->GetTransform().SetLocalScale(glm::vec3(1 + (punchScale - 1) * k));
  }
}

void UiGemFlight::OnDisable() {
  // A screen left mid-flight takes its gems along.
  for (auto& g : flying_)
    if (g) Engine::World::Get().Destroy(g.Get());
  flying_.clear();
  // With the punch at zero, the next frame that runs sets the icon back to scale 1.
  punch_ = 0;
}

}  // namespace Zel
