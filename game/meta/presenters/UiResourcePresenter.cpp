/*
 * Moves a counter's displayed number towards a value that has already changed elsewhere.
 * StartParticle turns an amount into a number of icons and a step size, and Emit hands the icons
 * to the particle layer on a real-time schedule. The layer's OnQuadStop event leads to OnArrival,
 * which adds one step and starts a shake that OnFrame plays out. The layer is listened to from
 * OnEnable to OnDisable.
 */
#include "game/meta/presenters/UiResourcePresenter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/assets/Mesh.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "frame/AudioManager.h"
#include "frame/EventSystemEx.h"
#include "frame/MathEx.h"

namespace Zel {

void UiResourcePresenterBase::OnCreate() {
  Lumora::Base::OnCreate();
  FindCanvas();
}

void UiResourcePresenterBase::FindCanvas() {
  if (canvasFound_ && canvas) return;
  canvas = GetSceneObject()->GetComponentInParent<Engine::Canvas>(true);
  canvasFound_ = true;
}

void UiResourcePresenterBase::OnEnable() {
  Lumora::Base::OnEnable();
  Join();
  currentValue = static_cast<float>(Value());
  ShowText(currentValue);
  if (resourceParticle) {
    // Remembers the layer actually subscribed to, so that OnDisable unsubscribes from that one
    // even if resourceParticle has been changed since.
    listened_ = resourceParticle;
    arrivalId_ = resourceParticle->OnQuadStop.Add([this] { OnArrival(); });
  }
}

void UiResourcePresenterBase::OnDisable() {
  Leave();
  if (listened_) listened_->OnQuadStop.Remove(arrivalId_);
  listened_ = {};
  arrivalId_ = 0;
  // Ends a shake cut short by disabling, so the text and image are not left stretched.
  shakeTime = 0;
  if (text) text->GetTransform().SetLocalScale(glm::vec3(1));
  if (image) image->GetTransform().SetLocalScale(glm::vec3(1));
  Lumora::Base::OnDisable();
}

void UiResourcePresenterBase::ShowValue() {
  currentValue = static_cast<float>(Value());
  ShowText(currentValue);
}

void UiResourcePresenterBase::ShowText(float value) {
  // Fractions stay in currentValue and are rounded for display alone: 97.5 shows as 98.
  if (text) text->text = std::to_string(static_cast<long long>(std::lround(value)));
}

void UiResourcePresenterBase::StartParticle(int amount, Engine::Transform* start) {
  if (amount <= 0 || !start) return;
  // Without a layer or with no icons to send, nothing would ever arrive: show the value now.
  if (!resourceParticle || maxParticles <= 0) {
    ShowValue();
    return;
  }
  FindCanvas();
  // With maxParticles 20, an amount of 50 sends 20 icons worth 2.5 each, while an amount of 5
  // sends 5 icons worth 1 each.
  currentStepValue = std::max(1.0f, static_cast<float>(amount) / static_cast<float>(maxParticles));
  int count = std::min(amount, maxParticles);
  bool fromUi = start->GetSceneObject()->GetComponent<Engine::RectTransform>() != nullptr;
  // The routine outlives this call, so it gets a Ref it can test, and fromUi is settled while the
  // object still exists.
  StartRoutine(Emit(count, Engine::Ref<Engine::SceneObject>(start->GetSceneObject()), fromUi));
}

Engine::Routine UiResourcePresenterBase::Emit(int count, Engine::Ref<Engine::SceneObject> start,
                                              bool fromUi) {
  // At a rate of 10, icon 3 is due 0.3 s after the first. A rate of 0 or less sends them all
  // without waiting.
  double interval = rateOverTime > 0 ? 1.0 / rateOverTime : 0.0;
  // Icons are due on a fixed schedule from the first, so frame rounding does not pile up.
  const double begin = Engine::Time::RealtimeSinceStartup();
  glm::vec3 last(0);
  for (int i = 0; i < count; ++i) {
    double wait = begin + i * interval - Engine::Time::RealtimeSinceStartup();
    if (i > 0 && wait > 0) co_await Engine::WaitRealSeconds(wait);
    if (!resourceParticle) co_return;
    // A start object gone mid-way (a race cleared) still sends the rest from where it was.
    if (start) last = EmissionPoint(start->GetTransform(), fromUi);
    resourceParticle->Add(last);
  }
}

glm::vec3 UiResourcePresenterBase::EmissionPoint(Engine::Transform& start, bool fromUi) const {
  Engine::RectTransform* layer = resourceParticle->GetRectTransform();
  if (!layer) return glm::vec3(0);
  const Engine::Canvas* c = canvas.Get();
  // An overlay canvas is converted without a camera; other modes use the root canvas's.
  const Engine::Component* camera =
      c && c->EffectiveRenderMode() != Engine::Canvas::RenderMode::ScreenSpaceOverlay
          ? c->RootCanvas()->worldCamera.Get()
          : nullptr;
  Engine::SceneObject* object = start.GetSceneObject();
  if (fromUi) {
    auto* rect = object->GetComponent<Engine::RectTransform>();
    glm::vec2 local = Lumora::RectPointEx::LocalPointToLocalPointInRectangle(*rect, *layer, camera);
    glm::vec2 offset = Lumora::MathEx::Randomize(rect->Size() * 0.5f * emitShapeSize);
    return glm::vec3(local + offset, 0);
  }
  glm::vec3 extents(1);
  auto* renderer = object->GetComponent<Engine::MeshRenderer>();
  auto* filter = object->GetComponent<Engine::MeshFilter>();
  // The absolute scale keeps the spread positive for mirrored objects. Without a renderer, filter
  // or mesh the extents stay 1.
  if (renderer && filter && filter->SharedMesh())
    extents = filter->SharedMesh()->bounds.Extents() * glm::abs(start.LossyScale());
  glm::vec3 offset = Lumora::MathEx::Randomize(extents * emitShapeSize) * 0.5f;
  glm::vec2 local =
      Lumora::RectPointEx::WorldPointToLocalPoint(*layer, start.Position() + offset, camera, c);
  return glm::vec3(local, 0);
}

void UiResourcePresenterBase::OnArrival() {
  // The cap stops steps from overshooting: from 95 towards 100 with steps of 2.5, the second
  // arrival reaches 100 and later ones stay there.
  currentValue = std::min(currentValue + currentStepValue, static_cast<float>(Value()));
  int& counter = SoundCounter();
  if (counter == 0) Lumora::AudioManager::PlaySound(resourceStopSound);
  counter = (counter + 1) % 3;
  shakeTime = 0.1f;
  ShowText(currentValue);
}

void UiResourcePresenterBase::OnFrame() {
  glm::vec3 textScale(1), imageScale(1);
  // Unscaled time lets the shake end even when game time is stopped. Scales start from 1 each
  // frame, so the random offsets never add up.
  if (shakeTime > 0) {
    shakeTime -= Engine::Time::UnscaledDeltaTime();
    textScale += glm::vec3(Lumora::MathEx::Randomize(textShakeRange), 0);
    imageScale += glm::vec3(Lumora::MathEx::Randomize(imageShakeRange), 0);
  }
  if (text) text->GetTransform().SetLocalScale(textScale);
  if (image) image->GetTransform().SetLocalScale(imageScale);
}

}  // namespace Zel
