/*
 * Decides when and where quads start, and leaves their flight and drawing to the base layer. Play
 * restarts both stopwatches and the burst index. While playing, a frame emits at most one steady
 * quad and one due burst before the base step, so new quads already age in the frame that emits
 * them.
 */
#include "frame/ui/particles/UiParticle.h"

#include <cmath>
#include <limits>

#include "engine/ui/RectTransform.h"
#include "engine/util/Random.h"
#include "frame/MathEx.h"

namespace Lumora {

void UiParticle::OnCreate() {
  UiSimpleParticle::OnCreate();
  if (playOnCreate) Play();
}

void UiParticle::Play() {
  playing_ = true;
  rateTimer_.Reset();
  burstTimer_.Reset();
  burstIndex_ = 0;
}

void UiParticle::Stop(bool clearAll) {
  playing_ = false;
  if (clearAll) Clear();
}

void UiParticle::SetIsPlaying(bool value) {
  if (value)
    Play();
  else
    Stop(false);
}

void UiParticle::Emit() {
  glm::vec2 size(0);
  if (auto* rect = GetRectTransform()) size = rect->Size();
  glm::vec2 point;
  if (emitFrom == EmitFrom::Eadge) {
    point = MathEx::RandomOnRectEdge(size.x, size.y);
  } else {
    point = MathEx::Randomize(size * 0.5f);
  }
  glm::vec4 tint = startColor.Evaluate(Engine::Random::Global().Value());
  // With the default scales, a point at (20, 10) flies from (10, 5) to (30, 15).
  UiSimpleParticle::Add(glm::vec3(point * insideScale, 0), glm::vec3(point * outsideScale, 0), tint,
                        1);
}

void UiParticle::EmitStep() {
  float interval = rateOverTime > 0 ? 1.0f / rateOverTime : 0.0f;
  if (interval > std::numeric_limits<float>::denorm_min() &&
      rateTimer_.UnscaledTimer() > interval) {
    Emit();
    rateTimer_.Reset();
  }
  // Only the burst at burstIndex_ is tested, so one listed out of time order waits for those
  // before it.
  if (burstIndex_ < bursts.size() && burstTimer_.UnscaledTimer() >= bursts[burstIndex_].x) {
    const glm::vec3& burst = bursts[burstIndex_];
    float n = Engine::Random::Global().Float(burst.y, burst.z);
    // A draw of 2.3 emits 3 quads; zero or less emits none.
    int count = n > 0 ? static_cast<int>(std::ceil(n)) : 0;
    for (int i = 0; i < count; ++i) Emit();
    ++burstIndex_;
  }
}

void UiParticle::OnFrame() {
  if (playing_) EmitStep();
  UiSimpleParticle::OnFrame();
}

}  // namespace Lumora
