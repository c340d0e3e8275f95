#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "frame/Utils.h"
#include "frame/ui/particles/UiSimpleParticle.h"

namespace Lumora {

// An emitter on a UI particle layer: while playing it emits quads at a steady rate and in timed
// bursts from inside or on the border of its own rectangle, each flying outwards from a scaled-down
// to a scaled-up copy of its emission point (button sparkles).
class UiParticle : public UiSimpleParticle {
 public:
  enum class EmitFrom { Volume = 0, Eadge = 1 };

  bool playOnCreate = true;
  Gradient startColor;
  EmitFrom emitFrom = EmitFrom::Volume;
  glm::vec2 insideScale{0.5f, 0.5f};
  glm::vec2 outsideScale{1.5f, 1.5f};
  // Quads per second; 0 or less: bursts only.
  float rateOverTime = 10;
  // Each (time after Play, min count, max count), in order of time.
  std::vector<glm::vec3> bursts;
  ZEL_FIELDS(UiSimpleParticle, playOnCreate, startColor, emitFrom, insideScale, outsideScale,
             rateOverTime, bursts)

  void Play();
  void Stop(bool clearAll = false);
  bool IsPlaying() const { return playing_; }
  // True plays; false stops and leaves live quads to finish.
  void SetIsPlaying(bool value);

  // One quad from a random emission point.
  void Emit();

  void OnCreate() override;
  void OnFrame() override;

 private:
  void EmitStep();

  bool playing_ = false;
  Utils::StopWatch rateTimer_;
  Utils::StopWatch burstTimer_;
  size_t burstIndex_ = 0;
};

}  // namespace Lumora
