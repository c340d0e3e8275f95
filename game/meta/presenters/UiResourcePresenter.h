#pragma once
#include <algorithm>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/assets/AudioClip.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/Base.h"
#include "frame/ui/particles/UiSimpleParticle.h"

namespace Zel {

// An on-screen counter of one resource. Callers change the profile first; the counter only
// animates the display catching up: icons fly into it and each arrival adds one step.
// The family parts (the list of enabled counters, the shared sound counter, Add and Spend) live in
// UiResourcePresenter<T>; everything per counter lives here.
class UiResourcePresenterBase : public Lumora::Base {
 public:
  // What Value reads: the profile, or the running race's statistics.
  enum class Source { Profile = 0, PlayingTotal = 1, PlayingGrabbed = 2, PlayingAvailable = 3 };

  Engine::Ref<Lumora::UiSimpleParticle> resourceParticle;
  Engine::Ref<Engine::UI::Text> text;
  glm::vec2 textShakeRange{0.1f, 0.5f};
  Engine::Ref<Engine::UI::Image> image;
  glm::vec2 imageShakeRange{0.01f, 0.05f};
  int maxParticles = 20;
  float rateOverTime = 10;
  float emitShapeSize = 1;
  std::shared_ptr<Engine::AudioClip> resourceStopSound;
  Source source = Source::Profile;
  ZEL_FIELDS(Lumora::Base, resourceParticle, text, textShakeRange, image, imageShakeRange,
             maxParticles, rateOverTime, emitShapeSize, resourceStopSound, source)

  Engine::Ref<Engine::Canvas> canvas;
  float shakeTime = 0;
  float currentValue = 0;
  float currentStepValue = 1;

  // The true value of the resource.
  virtual int Value() const = 0;

  // This counter's icon emission: from a UI rectangle when start has one, else from the world
  // object's position (spread by its renderer's bounds).
  void StartParticle(int amount, Engine::Transform* start);
  // Shows the true value at once.
  void ShowValue();

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;

 protected:
  virtual void Join() = 0;
  virtual void Leave() = 0;
  virtual int& SoundCounter() = 0;

 private:
  Engine::Routine Emit(int count, Engine::Ref<Engine::SceneObject> start, bool fromUi);
  glm::vec3 EmissionPoint(Engine::Transform& start, bool fromUi) const;
  void OnArrival();
  void ShowText(float value);
  void FindCanvas();

  Engine::Ref<Lumora::UiSimpleParticle> listened_;
  Engine::Event<>::Id arrivalId_ = 0;
  bool canvasFound_ = false;
};

// One family of counters (gems, keys, coins, scores): each family has its own list and sound
// counter.
template <class T>
class UiResourcePresenter : public UiResourcePresenterBase {
 public:
  // The enabled counters of this family.
  static inline std::vector<T*> all;
  // Arrivals modulo 3 across the family: the stop sound plays on every third.
  static inline int soundCounter = 0;

  // Icons from start into every enabled counter of the family; nothing for 0 or less.
  static void Add(Engine::Transform* start, int amount) {
    if (amount <= 0 || !start) return;
    auto copy = all;
    for (T* p : copy) p->StartParticle(amount, start);
  }
  // Every enabled counter of the family shows its true value at once.
  static void Spend() {
    auto copy = all;
    for (T* p : copy) p->ShowValue();
  }

 protected:
  void Join() override { all.push_back(static_cast<T*>(this)); }
  void Leave() override { std::erase(all, static_cast<T*>(this)); }
  int& SoundCounter() override { return soundCounter; }
};

class UiGemsPresenter : public UiResourcePresenter<UiGemsPresenter> {
 public:
  int Value() const override;
};

class UiKeysPresenter : public UiResourcePresenter<UiKeysPresenter> {
 public:
  int Value() const override;
};

class UiCoinsPresenter : public UiResourcePresenter<UiCoinsPresenter> {
 public:
  int Value() const override;
};

class UiScoresPresenter : public UiResourcePresenter<UiScoresPresenter> {
 public:
  int Value() const override;
};

}  // namespace Zel
